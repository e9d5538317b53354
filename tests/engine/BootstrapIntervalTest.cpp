#include "BootstrapInterval.h"
#include "TestSupport.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

constexpr double NotANumber = std::numeric_limits<double>::quiet_NaN();

struct TJackknifeCase
{
    const char *Name;
    std::vector<double> Values;
    std::vector<int64_t> Weights;
    double Acceleration, Degrees;
};

// By hand: d = mean - value, a = sum w d^3 / (6 (sum w d^2)^1.5), and the degrees
// 2 (sum w d^2)^2 / sum w (d^2 - mean d^2)^2 up to codings - 1, which they are where the squares
// do not vary.
const TJackknifeCase JackknifeCases[] = {
    // Nine alike and one far: d = 1 (x 9), -9; squares 90, their spread 9 * 64 + 72^2.
    {"one coding of ten carries the variance",
     {0.0, 10.0},
     {9, 1},
     -720.0 / (6.0 * std::pow(90.0, 1.5)),
     2.0 * 90.0 * 90.0 / 5760.0},
    // d = 0.75 (x 3), -2.25: squares 6.75, spread 3 * 1.125^2 + 3.375^2 give 6 degrees. Four
    // values can show no more kurtosis than this, so codings - 1 bounds them.
    {"one of four",
     {0.0, 0.0, 0.0, 3.0},
     {1, 1, 1, 1},
     (3 * 0.421875 - 11.390625) / (6.0 * std::pow(6.75, 1.5)),
     3.0},
    {"squares alike", {-1.0, 1.0}, {5, 5}, 0.0, 9.0},
    {"one value left", {NotANumber, 0.5}, {1, 1}, 0.0, 1.0},
};

TEST(BootstrapIntervalTest, JackknifeAccelerationAndDegrees)
{
    for (const TJackknifeCase &c : JackknifeCases) {
        const TJackknife jackknife = Jackknife(c.Values, c.Weights);
        EXPECT_TRUE(NearRelative(c.Acceleration, jackknife.Acceleration, 1e-12)) << c.Name;
        EXPECT_TRUE(NearRelative(c.Degrees, jackknife.Degrees, 1e-12)) << c.Name;
    }
}

} // namespace
