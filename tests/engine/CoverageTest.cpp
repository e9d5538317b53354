// The coverage harness's core on one cell: two raters who differ as much as their errors do and
// 200 codings, where McGraw and Wong's agreement interval holds ICC(A,1) in only about 73% of
// studies. Raterix's intervals must hold their true values in at least 90%.
#include "Coverage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace {

constexpr int32_t Studies = 400;
constexpr double LowestCoverage = 90.0;

const TCoverageCell &RaterBiasCell()
{
    static const TCoverageCell cell = [] {
        for (const TCoverageCell &candidate : DefaultCells()) {
            if (CellMatches(candidate, "icc raters=error n=200 k=2 missing=0%"))
                return candidate;
        }
        return TCoverageCell{};
    }();
    return cell;
}

TEST(CoverageTest, TheTwoWayIntervalsHoldTheirLevelWhereRatersDiffer)
{
    ASSERT_EQ(RaterBiasCell().Name(), "icc raters=error n=200 k=2 missing=0%");
    const std::vector<TCoverageResult> results = RunCell(RaterBiasCell(), Studies);
    const std::vector<std::string> reported{"ICC(A,1)",
                                            "ICC(A,k)",
                                            "ICC(C,1)",
                                            "ICC(C,k)",
                                            "Bland-Altman bias",
                                            "Bland-Altman lower limit",
                                            "Bland-Altman upper limit"};
    for (const std::string &interval : reported) {
        SCOPED_TRACE(interval);
        const auto result =
            std::find_if(results.begin(), results.end(),
                         [&interval](const TCoverageResult &r) { return r.Interval == interval; });
        ASSERT_NE(result, results.end());
        EXPECT_EQ(result->Defined, Studies);
        EXPECT_GE(result->Coverage(), LowestCoverage);
    }
}

TEST(CoverageTest, ACellGivesTheSameCountsOnAnyNumberOfThreads)
{
    const std::vector<TCoverageResult> one = RunCell(RaterBiasCell(), 40, 1);
    const std::vector<TCoverageResult> three = RunCell(RaterBiasCell(), 40, 3);
    ASSERT_EQ(one.size(), three.size());
    for (std::size_t i = 0; i < one.size(); ++i) {
        EXPECT_EQ(one[i].Interval, three[i].Interval);
        EXPECT_EQ(one[i].Held, three[i].Held) << one[i].Interval;
        EXPECT_EQ(one[i].Defined, three[i].Defined) << one[i].Interval;
    }
}

} // namespace
