#pragma once

#include <gtest/gtest.h>

#include <string>

// Names each case of a parameterised test after its Name field, so that a failure says which.
struct TCaseName
{
    template<class TCase> std::string operator()(const ::testing::TestParamInfo<TCase> &test) const
    {
        return std::string(test.param.Name);
    }
};
