#pragma once

#include <stdexcept>

// A problem with the command line or its input file, as opposed to a computation error.
class TCliError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};
