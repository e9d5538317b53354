// Backing a buffer with memory at once must leave what it holds as it was, at either end too.
#include "FreshPages.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace {

TEST(FreshPagesTest, KeepsTheContentsOfBuffersOfEverySize)
{
    for (const std::size_t count : {std::size_t{1}, std::size_t{4095}, std::size_t{1} << 20}) {
        std::vector<double> values(count);
        for (std::size_t i = 0; i < count; ++i)
            values[i] = static_cast<double>(i) + 0.5;
        values.reserve(2 * count);
        // The filled part and the reserved tail, each from an unaligned start.
        BackFreshPages(values.data() + 1, (count - 1) * sizeof(double));
        BackFreshPages(values.data() + count, count * sizeof(double));
        for (std::size_t i = 0; i < count; ++i)
            ASSERT_EQ(values[i], static_cast<double>(i) + 0.5) << "count " << count << " at " << i;
        values.resize(2 * count, -1.0);
        EXPECT_EQ(values.back(), -1.0);
    }
}

} // namespace
