/*
 * Checks the agreement weight matrices against irrCAC's weights for the categories 1, 2, 4 and 7,
 * and checks that weighting by rank places the categories at 1 to q. Each case lists the six
 * off-diagonal weights in the order the nested loops visit the pairs. The test also demands an
 * exact diagonal of 1, symmetry, the right matrix sum, and that each kind's name parses back. A
 * second test compares the rank and value bases, ratio weights with a category of 0, which inputs
 * WeightsFit accepts, and unknown names.
 */
#include "AgreementWeights.h"
#include "TestSupport.h"

#include <array>
#include <string>
#include <vector>

namespace {

// One weight kind and its expected upper-triangle weights; for example, linear 1-2 is 1 - 1/6 =
// 0.8333 (a gap of 1 over the range 7 - 1), and quadratic squares that share: 1 - 1/36 = 0.9722.
struct TWeightsCase
{
    TWeightKind Kind;
    // The weights of the pairs 1-2, 1-4, 1-7, 2-4, 2-7, 4-7.
    std::array<double, 6> Pairs;
};

// irrCAC's identity.weights to bipolar.weights of the categories 1, 2, 4 and 7.
const TWeightsCase WeightsCases[] = {
    {TWeightKind::wk_Identity, {0, 0, 0, 0, 0, 0}},
    {TWeightKind::wk_Linear,
     {0.833333333333333, 0.5, 0, 0.666666666666667, 0.166666666666667, 0.5}},
    {TWeightKind::wk_Quadratic,
     {0.972222222222222, 0.75, 0, 0.888888888888889, 0.305555555555556, 0.75}},
    {TWeightKind::wk_Ordinal,
     {0.833333333333333, 0.5, 0, 0.833333333333333, 0.5, 0.833333333333333}},
    {TWeightKind::wk_Radical,
     {0.591751709536137, 0.292893218813452, 0, 0.422649730810374, 0.087129070824723,
      0.292893218813452}},
    {TWeightKind::wk_Ratio,
     {0.802469135802469, 0.36, 0, 0.802469135802469, 0.451303155006859, 0.867768595041322}},
    {TWeightKind::wk_Circular,
     {0.801937735804838, 0, 0.801937735804838, 0.35689586789221, 0.356895867892209, 0}},
    {TWeightKind::wk_Bipolar,
     {0.909090909090909, 0.666666666666667, 0, 0.875, 0.285714285714286, 0.666666666666667}},
};

bool NearWeight(double expected, double actual)
{
    // irrCAC's printed 15 digits; a weight of 0 comes out of 1 - 1.
    return std::fabs(expected - actual) <= 1e-14;
}

TEST(AgreementWeightsTest, ByValueAsIrrCAC)
{
    const std::vector<double> values{1, 2, 4, 7};
    for (const TWeightsCase &c : WeightsCases) {
        const std::string name(WeightKindName(c.Kind));
        const TWeightMatrix weights(c.Kind, TWeightBasis::wb_Value, values);
        ASSERT_EQ(weights.Categories(), 4) << name;
        // pair walks the upper triangle row by row, (0,1), (0,2), (0,3), (1,2), (1,3), (2,3),
        // which is the order of Pairs.
        std::size_t pair = 0;
        double sum = 0.0;
        for (int32_t a = 0; a < 4; ++a) {
            EXPECT_EQ(weights(a, a), 1.0) << name;
            for (int32_t b = a + 1; b < 4; ++b, ++pair) {
                EXPECT_TRUE(NearWeight(c.Pairs[pair], weights(a, b))) << name << " " << a << b;
                EXPECT_EQ(weights(a, b), weights(b, a)) << name;
                sum += 2.0 * c.Pairs[pair];
            }
        }
        // The expected sum is the four diagonal ones plus each pair twice, since the matrix is
        // symmetric; for identity weights it is 4.
        EXPECT_NEAR(weights.Sum(), 4.0 + sum, 1e-13) << name;
        // The printed name must parse back to the same kind, so the name lookups in both
        // directions stay in step.
        EXPECT_EQ(WeightKindFromName(name), c.Kind);
    }
}

// By rank the categories stand at 1 to q whatever their values: the weights of 1, 2, 4 and 7 by
// rank are those of 1, 2, 3 and 4 by value. Ordinal weights count ranks either way.
TEST(AgreementWeightsTest, ByRankTheValuesOneToQ)
{
    const std::vector<double> values{1, 2, 4, 7};
    const std::vector<double> ranks{1, 2, 3, 4};
    // For every kind, the rank basis built from 1, 2, 4, 7 must match the value basis built from
    // 1, 2, 3, 4 exactly, cell for cell.
    for (const TWeightKind kind : WeightKinds) {
        const TWeightMatrix byRank(kind, TWeightBasis::wb_Rank, values);
        const TWeightMatrix evenly(kind, TWeightBasis::wb_Value, ranks);
        for (int32_t a = 0; a < 4; ++a)
            for (int32_t b = 0; b < 4; ++b)
                EXPECT_EQ(byRank(a, b), evenly(a, b)) << WeightKindName(kind);
    }
    const TWeightMatrix ordinal(TWeightKind::wk_Ordinal, TWeightBasis::wb_Value, values);
    const TWeightMatrix ordinalByRank(TWeightKind::wk_Ordinal, TWeightBasis::wb_Rank, values);
    for (int32_t a = 0; a < 4; ++a)
        for (int32_t b = 0; b < 4; ++b)
            EXPECT_EQ(ordinal(a, b), ordinalByRank(a, b));
    // The ratio of a value to itself is 0 / 0 at 0: a category agrees with itself fully.
    const TWeightMatrix ratio(TWeightKind::wk_Ratio, TWeightBasis::wb_Value,
                              std::vector<double>{0, 1, 3});
    EXPECT_EQ(ratio(0, 0), 1.0);
    EXPECT_EQ(ratio(0, 2), 0.0);
    // Ratio weights by value reject a list holding -1, but by rank the same list fits, because
    // ranks replace the values.
    EXPECT_TRUE(WeightsFit(TWeightKind::wk_Ratio, TWeightBasis::wb_Value, values));
    EXPECT_FALSE(
        WeightsFit(TWeightKind::wk_Ratio, TWeightBasis::wb_Value, std::vector<double>{-1, 2}));
    EXPECT_TRUE(
        WeightsFit(TWeightKind::wk_Ratio, TWeightBasis::wb_Rank, std::vector<double>{-1, 2}));
    EXPECT_FALSE(WeightKindFromName("cubic").has_value());
    EXPECT_EQ(WeightBasisFromName("rank"), TWeightBasis::wb_Rank);
    EXPECT_FALSE(WeightBasisFromName("ranks").has_value());
}

} // namespace
