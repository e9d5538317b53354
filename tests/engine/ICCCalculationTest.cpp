/*
 * Pins down TICCCalculation: how its rating table is sized, padded and read, what the two-way
 * ANOVA gives on small hand-worked tables, when and why the ICCs are left undefined, how
 * RoundToDigits rounds, and how the required-rater counts behave beyond the integer range. Most
 * tests fill a table through FillTable with one vector per rater and a declared number of codings,
 * call DoCalculation, and only then read the mean squares, ICCs and counts.
 */
#include "CaseName.h"
#include "TestSupport.h"

#include <cmath>
#include <limits>
#include <random>
#include <span>
#include <string>

namespace {

TEST(RatingTableTest, NewTableIsEmptyAndUndeclared)
{
    TICCCalculation table;
    EXPECT_EQ(table.maxrater(), 0);
    EXPECT_EQ(table.maxcoding(), 0);
    EXPECT_EQ(table.GetEventData(0, 0), MissingValue);
    EXPECT_FALSE(table.HasEventData(0, 0));
    EXPECT_EQ(table.GetRaterName(0), "");
}

TEST(RatingTableTest, InitTableClampsToOneAndAllocatesNoCells)
{
    TICCCalculation table;
    table.SetEventData(0, 0, 5);
    // Rater count 0 and coding count -5 declare a 1 x 1 table, and the cell written before is
    // gone.
    table.InitTable(0, -5);
    EXPECT_EQ(table.maxrater(), 1);
    EXPECT_EQ(table.maxcoding(), 1);
    EXPECT_FALSE(table.HasEventData(0, 0));

    // A large empty table must not cost memory per cell, and computes to zeros.
    table.InitTable(10000, 10000);
    // Even a 10000 x 10000 declaration leaves RaterList empty, so cells exist only once they are
    // written.
    EXPECT_TRUE(table.RaterList.empty());
    EXPECT_FALSE(table.HasEventData(9999, 9999));
    // A table with no scores computes to zeros rather than throwing.
    table.DoCalculation();
    EXPECT_EQ(table.ICCNotAdjusted(), 0);
    EXPECT_EQ(table.ICCmAdjusted(), 0);
    EXPECT_EQ(table.GetAveragesPerCase(9999), 0);
}

TEST(RatingTableTest, SetEventDataPadsWithoutChangingTheDeclaredSize)
{
    TICCCalculation table;
    // Writing rater 3, coding 2 grows RaterList to four columns, but only column 3 gets cells,
    // padded with Empty up to index 2, and the declared size stays 0 x 0.
    table.SetEventData(3, 2, 7.5);
    ASSERT_EQ(table.RaterList.size(), 4u);
    EXPECT_EQ(table.RaterList[3], (std::vector<double>{Empty, Empty, 7.5}));
    EXPECT_TRUE(table.RaterList[0].empty());
    EXPECT_EQ(table.maxrater(), 0);
    EXPECT_EQ(table.maxcoding(), 0);
    EXPECT_EQ(table.GetEventData(3, 2), 7.5);
    // Reading past a column's stored cells gives MissingValue.
    EXPECT_EQ(table.GetEventData(3, 3), MissingValue);
}

TEST(RatingTableTest, AddEventDataRedeclaresRatersWhenItAddsColumns)
{
    TICCCalculation table;
    table.InitTable(3, 5);
    // AddEventData appends to the rater's column and raises the declared rater count to cover it
    // (1, then 3); the second value for rater 0 lands at coding 1.
    table.AddEventData(0, 1);
    EXPECT_EQ(table.maxrater(), 1);
    table.AddEventData(1, 2);
    table.AddEventData(2, 3);
    EXPECT_EQ(table.maxrater(), 3);
    table.AddEventData(0, 4);
    EXPECT_EQ(table.GetEventData(0, 1), 4);
    EXPECT_EQ(table.maxrater(), 3);
    // A negative rater is ignored and adds no column.
    table.AddEventData(-1, 9);
    EXPECT_EQ(table.RaterList.size(), 3u);
}

TEST(RatingTableTest, OnlyTheMissingValueMarksAnEmptyCell)
{
    TICCCalculation table;
    table.InitTable(1, 3);
    // Zero and a large value both count as scores; only MissingValue makes a cell empty.
    table.SetEventData(0, 0, 0.0);
    table.SetEventData(0, 1, MissingValue);
    table.SetEventData(0, 2, 2147483646.0);
    EXPECT_TRUE(table.HasEventData(0, 0));
    EXPECT_FALSE(table.HasEventData(0, 1));
    EXPECT_TRUE(table.HasEventData(0, 2));
}

TEST(RatingTableTest, RaterNamesAndAverageListsStayInRange)
{
    TICCCalculation table;
    table.InitTable(3, 2);
    table.SetRaterName(1, "Anna");
    // A name for a rater past the three declared ones is dropped, and reads out of range give an
    // empty name.
    table.SetRaterName(5, "Nobody");
    EXPECT_EQ(table.GetRaterName(1), "Anna");
    EXPECT_EQ(table.GetRaterName(5), "");
    EXPECT_EQ(table.GetRaterName(-1), "");

    // The non-const reader pads FAveragesPerRater to cover index 4, so its size becomes 5, and
    // returns MissingValue; SetAveragesPerCase pads with Empty in the same way.
    EXPECT_EQ(table.GetAveragesPerRater(4), MissingValue);
    EXPECT_EQ(table.FAveragesPerRater.size(), 5u);
    table.SetAveragesPerCase(2, 1.5);
    EXPECT_EQ(table.FAveragesPerCase, (std::vector<double>{Empty, Empty, 1.5}));
}

TEST(RatingTableTest, ConstReadersNeitherPadNorReachPastTheDeclaredSize)
{
    TICCCalculation table;
    // Rater 0 holds four scores, but only three codings are declared, so its fourth lies outside
    // the table.
    FillTable(table, {{1, 2, 3, 4}, {5}}, 3);
    table.SetAveragesPerRater(0, 2.0);
    const TICCCalculation &view = table;

    EXPECT_EQ(view.GetAveragesPerRater(0), 2.0);
    EXPECT_EQ(view.GetAveragesPerRater(3), MissingValue);
    EXPECT_EQ(view.GetAveragesPerRater(-1), MissingValue);
    EXPECT_EQ(view.GetAveragesPerCase(0), MissingValue);
    // The const reads above left both lists as they were: one rater average and no case averages.
    EXPECT_EQ(table.FAveragesPerRater.size(), 1u);
    EXPECT_TRUE(table.FAveragesPerCase.empty());

    const struct
    {
        int32_t Rater;
        std::vector<double> Cells;
    } columns[] = {{0, {1, 2, 3}}, {1, {5}}, {2, {}}, {-1, {}}};
    for (const auto &c : columns) {
        // Each column is cut to the declared codings and to what is stored: rater 0 loses its
        // fourth score, rater 1 keeps its one, and raters 2 and -1 give empty spans.
        const std::span<const double> column = view.DeclaredColumn(c.Rater);
        EXPECT_EQ(std::vector<double>(column.begin(), column.end()), c.Cells) << c.Rater;
    }
}

// One hand-computed analysis: the rater columns, the declared codings, the three mean squares, the
// four ICCs and the two required-rater counts.
struct TCalculationCase
{
    const char *Name;
    std::vector<std::vector<double>> Columns;
    int32_t Codings;
    double MSRater, MSCoding, MSError;
    double ICCNotAdjusted, ICCAdjusted, ICCmNotAdjusted, ICCmAdjusted;
    double RatersNotAdj, RatersAdj;
};

// ShiftedRater worked through: rater means 2 and 3 around 2.5 give 3·(0.25+0.25) = 1.5 on 1 df;
// coding means 1.5, 2.5 and 3.5 give 2·(1+0+1) = 4 on 2 df, so MSCoding is 2 and no error is left.
// The single-measure agreement ICC is then 2/(2 + (2/3)·1.5) = 2/3, and 0.8·(1 − 2/3)/((2/3)·0.2)
// = 2 raters reach the 0.8 target.
const TCalculationCase CalculationCases[] = {
    {"IdenticalRaters", {{1, 2, 3}, {1, 2, 3}}, 3, 0, 2, 0, 1, 1, 1, 1, 0, 0},
    {"ShiftedRater", {{1, 2, 3}, {2, 3, 4}}, 3, 1.5, 2, 0, 2.0 / 3, 1, 0.8, 1, 2, 0},
    // The coding sum of squares 42/9 is rounded to ten decimals before the division.
    // One rater gives no ICC: the ANOVA's 1 is never left in place (ICCReason says why).
    {"SingleRater", {{1, 2, 4}}, 3, 0, 4.6666666667 / 2, 0, 0, 0, 0, 0, 0, 0},
    {"SingleCoding", {{5}, {7}}, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0},
    {"AllScoresEqual", {{3, 3}, {3, 3}}, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {"EmptyTable", {{}, {}, {}}, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    // Coding 2 has no score: it is set aside, and the 2 x 2 rest is analysed as it stands.
    {"EmptyCodingSetAside", {{1, 2, Empty}, {2, 3, Empty}}, 3, 1, 1, 0, 0.5, 1, 2.0 / 3, 1, 4, 0},
    // A missing tail of a short column reads as empty.
    {"ShortColumn", {{1, 2}, {2, 3}}, 3, 1, 1, 0, 0.5, 1, 2.0 / 3, 1, 4, 0},
    // An empty rater is set aside like an empty coding.
    {"EmptyRaterSetAside", {{1, 2, 3}, {}, {2, 3, 4}}, 3, 1.5, 2, 0, 2.0 / 3, 1, 0.8, 1, 2, 0},
};

void PrintTo(const TCalculationCase &c, std::ostream *os)
{
    *os << c.Name;
}

class CalculationTest : public ::testing::TestWithParam<TCalculationCase>
{
};

TEST_P(CalculationTest, MatchesTheHandComputedAnalysis)
{
    const TCalculationCase &c = GetParam();
    TICCCalculation table;
    FillTable(table, c.Columns, c.Codings);
    table.DoCalculation();
    EXPECT_NEAR_REL(c.MSRater, table.MSRater());
    EXPECT_NEAR_REL(c.MSCoding, table.MSCoding());
    EXPECT_NEAR_REL(c.MSError, table.MSError());
    EXPECT_NEAR_REL(c.ICCNotAdjusted, table.ICCNotAdjusted());
    EXPECT_NEAR_REL(c.ICCAdjusted, table.ICCAdjusted());
    EXPECT_NEAR_REL(c.ICCmNotAdjusted, table.ICCmNotAdjusted());
    EXPECT_NEAR_REL(c.ICCmAdjusted, table.ICCmAdjusted());
    EXPECT_EQ(table.NumOfRequiredRatersNotAdj(), c.RatersNotAdj);
    EXPECT_EQ(table.NumOfRequiredRatersAdj(), c.RatersAdj);
    EXPECT_EQ(table.TargetICC(), 0.8);
}

INSTANTIATE_TEST_SUITE_P(Tables, CalculationTest, ::testing::ValuesIn(CalculationCases),
                         TCaseName());

TEST(CalculationDetailTest, DesignsWithoutAnICCSayWhy)
{
    using TReason = TICCUndefinedReason;
    // In {1,2},{2,1} both codings average 1.5, so the codings do not differ while the scores still
    // vary.
    const struct
    {
        std::vector<std::vector<double>> Columns;
        int32_t Codings;
        TReason Reason;
    } cases[] = {
        {{{5, 6, 7, 4}}, 4, TReason::ur_TooFewRaters},
        {{{5}, {7}}, 1, TReason::ur_TooFewCodings},
        {{{3, 3, 3}, {3, 3, 3}, {3, 3, 3}}, 3, TReason::ur_AllScoresEqual},
        {{{1, 2}, {2, 1}}, 2, TReason::ur_NoCodingVariance},
        {{{}, {}}, 3, TReason::ur_NoScores},
        // The empty rater is set aside, which leaves one.
        {{{1, 2, 4}, {}}, 3, TReason::ur_TooFewRaters},
        {{{1, 2, 4}, {2, 2, 5}}, 3, TReason::ur_None},
        // A negative estimate is a number.
        {{{1, 2, 3}, {4, 2, 1}}, 3, TReason::ur_None},
    };
    // Only ur_None goes with defined ICCs, and any undefined ICC must read exactly 0.
    for (const auto &c : cases) {
        TICCCalculation table;
        FillTable(table, c.Columns, c.Codings);
        table.DoCalculation();
        EXPECT_EQ(table.ICCReason(), c.Reason) << c.Columns.size() << " x " << c.Codings;
        EXPECT_EQ(table.ICCsDefined(), c.Reason == TReason::ur_None);
        if (!table.ICCsDefined()) {
            for (const double icc : {table.ICCNotAdjusted(), table.ICCAdjusted(),
                                     table.ICCmNotAdjusted(), table.ICCmAdjusted()})
                EXPECT_EQ(icc, 0.0);
        }
    }
    // A table that was never filled reports no scores, not too few raters or codings.
    TICCCalculation empty;
    empty.DoCalculation();
    EXPECT_EQ(empty.ICCReason(), TReason::ur_NoScores);
    // Sums that overflow throw, and what is left behind is no ICC either.
    TICCCalculation huge;
    // The squares of ±1e300 lie far beyond the largest double, so the sums overflow.
    FillTable(huge, {{1e300, -1e300}, {-1e300, 1e300}}, 2);
    EXPECT_THROW(huge.DoCalculation(), TICCError);
    EXPECT_EQ(huge.ICCReason(), TReason::ur_NotFinite);
}

TEST(CalculationDetailTest, ShiftedRaterAveragesAndSumsOfSquares)
{
    TICCCalculation table;
    FillTable(table, {{1, 2, 3}, {2, 3, 4}}, 3);
    table.DoCalculation();
    // QSTotal 5.5 is 1.5 + 4 + 0: the deviations from 2.5 square to 2.25, 0.25, 0.25, 0.25, 0.25
    // and 2.25.
    EXPECT_EQ(table.FAveragesPerRater, (std::vector<double>{2, 3}));
    EXPECT_EQ(table.FAveragesPerCase, (std::vector<double>{1.5, 2.5, 3.5}));
    EXPECT_EQ(table.OverallAverage(), 2.5);
    EXPECT_EQ(table.QSRater(), 1.5);
    EXPECT_EQ(table.QSCoding(), 4);
    EXPECT_EQ(table.QSTotal(), 5.5);
    EXPECT_EQ(table.QSErrorVariance(), 0);
}

TEST(CalculationDetailTest, RaterWithoutScoresIsSetAsideAndHasNoAverage)
{
    TICCCalculation table;
    // Raters 1 and 2 have no scores, so only rater 0 takes part: the overall average 3 is the mean
    // of 2 and 4, and the set-aside raters are listed in index order.
    FillTable(table, {{2, 4}, {}, {}}, 2);
    table.DoCalculation();
    EXPECT_EQ(table.GetAveragesPerRater(1), MissingValue);
    EXPECT_EQ(table.OverallAverage(), 3);
    EXPECT_EQ(table.SetAsideRaters(), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(table.RatersTakingPart(), 1);
    EXPECT_EQ(table.Method(), TICCMethod::im_Anova);
}

TEST(CalculationDetailTest, CellsOutsideTheDeclaredSizeTakeNoPart)
{
    TICCCalculation reference;
    FillTable(reference, {{1, 2, 3}, {2, 3, 4}}, 3);
    reference.DoCalculation();

    TICCCalculation table;
    // The score 100 lies past the three declared codings and rater 2 past the two declared raters,
    // so neither may change any figure, and the case averages stay three long.
    FillTable(table, {{1, 2, 3, 100}, {2, 3, 4}}, 3);
    table.SetEventData(2, 0, 50);
    table.DoCalculation();
    EXPECT_EQ(table.ICCNotAdjusted(), reference.ICCNotAdjusted());
    EXPECT_EQ(table.QSTotal(), reference.QSTotal());
    EXPECT_EQ(table.FAveragesPerCase.size(), 3u);
}

// The engine sums column by column for speed; the sums must be bit-identical to the plain
// coding-by-coding and rater-by-rater loops over the table.
TEST(CalculationDetailTest, ColumnWiseSumsAreBitIdenticalToIndexOrder)
{
    // A fixed seed keeps the table, and so the expected sums, the same on every run.
    std::mt19937 random(20240611);
    std::uniform_real_distribution<double> score(-50, 50);
    const int32_t k = 37;
    const int32_t n = 53;
    TICCCalculation table;
    table.InitTable(k, n);
    // Complete, with scores beyond the declared codings that must take no part.
    for (int32_t r = 0; r < k; ++r) {
        // Each column gets 0 to 4 extra scores past coding n.
        const int32_t length = n + static_cast<int32_t>(random() % 5);
        for (int32_t i = 0; i < length; ++i)
            table.SetEventData(r, i, score(random) * 1e-3);
    }
    table.DoCalculation();

    // The grand mean is the mean of the rater averages, summed in rater order, not of all the
    // cells.
    double total = 0;
    for (int32_t r = 0; r < k; ++r) {
        double sum = 0;
        int count = 0;
        for (int32_t i = 0; i < n; ++i) {
            if (table.HasEventData(r, i)) {
                sum += table.GetEventData(r, i);
                ++count;
            }
        }
        const double average = count > 0 ? sum / count : 0;
        total += count > 0 ? average : 0;
        EXPECT_EQ(table.GetAveragesPerRater(r), average) << "rater " << r;
    }
    for (int32_t i = 0; i < n; ++i) {
        double sum = 0;
        for (int32_t r = 0; r < k; ++r) {
            if (table.HasEventData(r, i))
                sum += table.GetEventData(r, i);
        }
        // The table is complete within the declared codings, so each case average divides by all k
        // raters.
        EXPECT_EQ(table.GetAveragesPerCase(i), sum / k) << "coding " << i;
    }
    const double mean = total / k;
    EXPECT_EQ(table.OverallAverage(), mean);
    double squares = 0;
    for (int32_t r = 0; r < k; ++r) {
        for (int32_t i = 0; i < n; ++i) {
            if (table.HasEventData(r, i))
                squares += (table.GetEventData(r, i) - mean) * (table.GetEventData(r, i) - mean);
        }
    }
    // The total sum of squares is compared after the same ten-digit rounding.
    EXPECT_EQ(table.QSTotal(), TICCCalculation::RoundToDigits(10, squares));
}

struct TRoundCase
{
    int Digits;
    double Value;
    double Expected;
};

TEST(RoundToDigitsTest, RoundsHalfToEvenAndLeavesUnroundableValues)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Ties go to the even neighbour (2.5 to 2, 3.5 to 4, -2.5 to -2); 1e300 at ten digits, ±9.3e18
    // at zero digits and infinity come back unchanged, and 12.3449 rounds down to 12.34.
    const TRoundCase cases[] = {
        {10, 0.123456789012345, 0.123456789},
        {0, 2.5, 2},
        {0, 3.5, 4},
        {0, -2.5, -2},
        {10, 1e300, 1e300},
        {0, 9.3e18, 9.3e18},
        {0, -9.3e18, -9.3e18},
        {10, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()},
        {2, 12.3449, 12.34},
        {10, 5.5, 5.5},
    };
    for (const TRoundCase &c : cases)
        EXPECT_EQ(TICCCalculation::RoundToDigits(c.Digits, c.Value), c.Expected) << c.Value;
    EXPECT_TRUE(std::isnan(TICCCalculation::RoundToDigits(10, nan)));
}

struct TUndefinedCase
{
    const char *Name;
    std::vector<std::vector<double>> Columns;
    int32_t Codings;
    const char *Reason;
};

// Here the coding, rater and error mean squares are 1/6, 2/3 and 7/6, so the average-measure
// agreement denominator MSC + (MSR − MSE)/n is 1/6 + (2/3 − 7/6)/3 = 0.
const TUndefinedCase UndefinedCases[] = {
    // The single-measure ICC is exactly -1 with two raters.
    {"AverageMeasureOfMinusOne", {{0, 2, 1}, {1, 0, 0}}, 3, "average-measure"},
    {"HugeScoresOverflow", {{1e200, -1e200}, {2e200, 0}}, 2, "so large"},
};

void PrintTo(const TUndefinedCase &c, std::ostream *os)
{
    *os << c.Name;
}

class UndefinedICCTest : public ::testing::TestWithParam<TUndefinedCase>
{
};

TEST_P(UndefinedICCTest, ThrowsAReasonAndLeavesNoInfinities)
{
    const TUndefinedCase &c = GetParam();
    TICCCalculation table;
    FillTable(table, c.Columns, c.Codings);
    try {
        table.DoCalculation();
        FAIL() << "no TICCError";
    } catch (const TICCError &error) {
        EXPECT_NE(std::string(error.what()).find(c.Reason), std::string::npos) << error.what();
    }
    // After the throw, every figure left behind, the rater counts too, must read 0 rather than
    // infinity or NaN.
    for (const double icc :
         {table.ICCNotAdjusted(), table.ICCAdjusted(), table.ICCmNotAdjusted(),
          table.ICCmAdjusted(), table.NumOfRequiredRatersNotAdj(), table.NumOfRequiredRatersAdj()})
        EXPECT_EQ(icc, 0);
}

INSTANTIATE_TEST_SUITE_P(Tables, UndefinedICCTest, ::testing::ValuesIn(UndefinedCases),
                         TCaseName());

// Raters 0 and 1 differ by 2d in their means while their codings cancel exactly, so the rater
// mean square is about d^2 and the not-adjusted ICC about 0.44 / d^2.
std::vector<std::vector<double>> HugeRaterSpread(double d)
{
    // The codings are (d, −d, −1) and (d, −d, 1), with means −1/3 and 1/3, so MSCoding is 2/3 for
    // every d.
    return {{d, d}, {-d, -d}, {-1, 1}};
}

TEST(RequiredRatersTest, CountBeyondTheIntegerRangeIsKeptUnrounded)
{
    TICCCalculation table;
    // With d = 2^40, d² is about 1.2e24, the ICC about 1.8e-25, and the count near 4/ICC is about
    // 2.2e25, well past 9.3e18.
    const double d = std::ldexp(1.0, 40);
    FillTable(table, HugeRaterSpread(d), 2);
    ASSERT_NO_THROW(table.DoCalculation());
    const double msCoding = 0.6666666667;
    EXPECT_TRUE(
        NearRelative(msCoding / (msCoding + 1.5 * 2 * d * d), table.ICCNotAdjusted(), 1e-9));
    EXPECT_EQ(table.ICCAdjusted(), 1);
    const double raters = table.NumOfRequiredRatersNotAdj();
    EXPECT_GT(raters, 9.3e18);
    EXPECT_TRUE(std::isfinite(raters));
    // For so small an ICC, 0.8·(1 − ρ)/(0.2·ρ) comes close to 4/ρ.
    EXPECT_TRUE(NearRelative(4 / table.ICCNotAdjusted(), raters, 1e-9));
    EXPECT_EQ(table.NumOfRequiredRatersAdj(), 0);
}

TEST(RequiredRatersTest, OverflowingCountBecomesInfinity)
{
    TICCCalculation table;
    // With d = 2^510, 3·d² is still finite at about 3.4e307, but the ICC falls to about 2e-308, so
    // 4/ICC passes the largest double.
    FillTable(table, HugeRaterSpread(std::ldexp(1.0, 510)), 2);
    ASSERT_NO_THROW(table.DoCalculation());
    EXPECT_GT(table.ICCNotAdjusted(), 0);
    EXPECT_TRUE(std::isfinite(table.ICCmNotAdjusted()));
    EXPECT_EQ(table.NumOfRequiredRatersNotAdj(), std::numeric_limits<double>::infinity());
}

} // namespace
