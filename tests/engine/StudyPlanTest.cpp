/*
 * Tests the study-plan functions that turn a planned ICC, a rater count and a confidence level
 * into the number of codings needed for a given confidence-interval width, and back again.
 * Parameterised cases compare the exact and the rounded count with published figures. Further
 * tests cover the inverse width, the refusal of out-of-range inputs, counts too large to be
 * finite, the table over two to ten raters, and the English and German report text.
 */
#include "StudyPlanDetails.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// One published case. Exact is compared at a relative tolerance of 1e-8, and Rounded must match
// exactly; in every row Rounded is the next whole number above Exact.
struct TCodingsCase
{
    double Icc;
    int32_t Raters;
    double Width;
    double Confidence;
    double Exact;   // the formula's n, correction included (R, qnorm)
    double Rounded; // what a planner reports
};

// Bonett's worked example (rho .85, k 4, w .2: n = 19.2, so 20); ICC::Nest's 101 for rho .7,
// k 2, w .2 before the 3.5 codings of the two-rater correction; 51 + 4 = 55 for rho .8, k 2.
const TCodingsCase CodingsCases[] = {
    {0.85, 4, 0.2, 0.95, 19.1544943, 20},       {0.7, 2, 0.2, 0.95, 100.9163439 + 3.5, 105},
    {0.8, 2, 0.2, 0.95, 50.78530632 + 4.0, 55}, {0.6, 2, 0.2, 0.95, 158.3461533, 159},
    {0.5, 3, 0.3, 0.90, 41.08212525, 42},       {0.99, 10, 1.0, 0.95, 1.003353443, 2},
};

class CodingsForWidthTest : public ::testing::TestWithParam<TCodingsCase>
{
};

TEST_P(CodingsForWidthTest, FollowsBonettsFormula)
{
    const TCodingsCase &c = GetParam();
    const TStudyPlanInput input{c.Icc, c.Raters, c.Confidence};
    // The exact count is checked before the rounded one, so a failure shows whether the formula or
    // the rounding is off, for example 19.154 against 20.
    EXPECT_TRUE(NearRelative(c.Exact, CodingsForWidthExact(input, c.Width), 1e-8));
    const TICCValue rounded = CodingsForWidth(input, c.Width);
    // ASSERT stops the test here, so Value of an undefined result is never compared.
    ASSERT_TRUE(rounded.Defined);
    EXPECT_EQ(c.Rounded, rounded.Value);
}

INSTANTIATE_TEST_SUITE_P(Published, CodingsForWidthTest, ::testing::ValuesIn(CodingsCases));

TEST(StudyPlanTest, WidthForCodingsInvertsTheSampleSize)
{
    // presize's figure for rho .5, k 3, n 50, and Bonett's "close to .2" for his n of 20.
    EXPECT_TRUE(NearRelative(0.3233102097, WidthForCodings({0.5, 3, 0.95}, 50).Value, 1e-9));
    EXPECT_TRUE(NearRelative(0.1954993299, WidthForCodings({0.85, 4, 0.95}, 20).Value, 1e-9));
    // The two-rater correction is taken off the codings given, not added to them.
    EXPECT_TRUE(NearRelative(0.1995701507, WidthForCodings({0.8, 2, 0.95}, 55).Value, 1e-9));
    // Round trip: the exact count for a width of 0.15 must give back 0.15 to 1e-12, so
    // WidthForCodings is the exact inverse of CodingsForWidthExact.
    const TStudyPlanInput input{0.7, 3, 0.95};
    const double exact = CodingsForWidthExact(input, 0.15);
    EXPECT_TRUE(NearRelative(0.15, WidthForCodings(input, exact).Value, 1e-12));
}

TEST(StudyPlanTest, TooFewCodingsGiveNoWidth)
{
    // With two raters and rho .8, the case table adds 4 codings for the two-rater correction, and
    // that correction is taken off first. So even 4.9 codings are too few here, while 2 codings
    // suffice for three raters.
    for (const double codings : {0.0, 1.0, 4.9}) {
        const TICCValue width = WidthForCodings({0.8, 2, 0.95}, codings);
        EXPECT_FALSE(width.Defined) << codings;
        EXPECT_EQ(TICCUndefinedReason::ur_TooFewCodings, width.Reason);
    }
    EXPECT_TRUE(WidthForCodings({0.8, 3, 0.95}, 2).Defined);
}

TEST(StudyPlanTest, BadInputsAreRefused)
{
    // Each input breaks one rule: ICC below 0 or equal to 1, a single rater, confidence of 0 or 1,
    // or a NaN ICC. Both directions must throw. An ICC of 0 is accepted, as the later test shows.
    const TStudyPlanInput bad[] = {{-0.1, 2, 0.95}, {1.0, 2, 0.95}, {0.5, 1, 0.95},
                                   {0.5, 2, 0.0},   {0.5, 2, 1.0},  {std::nan(""), 2, 0.95}};
    for (const TStudyPlanInput &input : bad) {
        EXPECT_THROW(CodingsForWidth(input, 0.2), std::invalid_argument);
        EXPECT_THROW(WidthForCodings(input, 30), std::invalid_argument);
    }
    // Widths of zero, below zero, 1.5 or NaN throw, while the case table accepts a width of
    // exactly 1.0.
    for (const double width : {0.0, -0.2, 1.5, std::nan("")})
        EXPECT_THROW(CodingsForWidth({0.5, 2, 0.95}, width), std::invalid_argument);
}

TEST(StudyPlanTest, HugeCountsAreUndefined)
{
    // Near-zero width at ICC 0 needs a count that is not finite; this is reported as undefined
    // with ur_NotFinite rather than thrown.
    const TICCValue codings = CodingsForWidth({0.0, 2, 0.95}, 1e-9);
    EXPECT_FALSE(codings.Defined);
    EXPECT_EQ(TICCUndefinedReason::ur_NotFinite, codings.Reason);
}

TEST(StudyPlanTest, TableRunsOverTwoToTenRaters)
{
    // The input's 5 raters are ignored for the rows, which always run from 2 to 10 raters, giving
    // 9 rows. The first row's 159 matches the two-rater published case for rho .6.
    const auto rows = StudyPlanTable({0.6, 5, 0.95}, 0.2);
    const double expected[] = {159, 101, 82, 73, 67, 63, 61, 59, 57};
    ASSERT_EQ(9u, rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(static_cast<int32_t>(i) + 2, rows[i].Raters);
        EXPECT_EQ(expected[i], rows[i].Codings.Value);
        // Scores per row are codings times raters, for example 82 × 4 = 328.
        EXPECT_EQ(expected[i] * rows[i].Raters, rows[i].Scores.Value);
    }
}

TEST(StudyPlanTest, TextInBothLanguages)
{
    const TStudyPlanInput input{0.85, 4, 0.95};
    // Same input in both languages: the rows must line up index for index, and only wording and
    // the decimal separator differ.
    const TDetailsTable english = BuildStudyPlan(input, 0.2, 20, defaultLang, EnglishFormat);
    const TDetailsTable german = BuildStudyPlan(input, 0.2, 20, deutschLang, GermanFormat);
    ASSERT_EQ(english.size(), german.size());
    EXPECT_EQ("Codings needed for a CI width of 0.200: 20", english[2][0]);
    EXPECT_EQ("Benötigte Kodierungen für eine KI-Breite von 0,200: 20", german[2][0]);
    EXPECT_EQ("Expected CI width with 20 codings: 0.195", english[3][0]);
    EXPECT_EQ("Erwartete KI-Breite mit 20 Kodierungen: 0,195", german[3][0]);
    // Row 8 holds raters, codings and scores for this plan: 4 raters × 20 codings = 80 scores.
    const TDetailsRow row{"4", "20", "80"};
    EXPECT_EQ(row, english[8]);
    // With 1 coding the width row carries the reason text instead of a number.
    const TDetailsTable tooFew = BuildStudyPlan(input, 0.2, 1, defaultLang, EnglishFormat);
    EXPECT_EQ("Expected CI width with 1 codings: undefined: fewer than 2 complete codings",
              tooFew[3][0]);
}

} // namespace
