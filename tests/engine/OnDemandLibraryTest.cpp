// A library opened on first use: its functions are found and called, and a missing library or
// function is an error that names what is missing, in either language, rather than a crash.
#include "OnDemandLibrary.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

// The C maths library is on every system that runs the engine. Its Bessel function stands in for
// a library function here as NLopt's do in the engine: the forwarder takes the function's own
// name, which must not make the lookup find the forwarder again.
constexpr TOnDemandLibrary Maths("libm.so.6");

} // namespace

extern "C" double j0(double x) noexcept
{
    RATERIX_ON_DEMAND_FORWARD(Maths, j0, x);
}

namespace {

TEST(OnDemandLibraryTest, ForwardsToTheLibrarysFunctionOfTheSameName)
{
    EXPECT_EQ(j0(0.0), 1.0);
    EXPECT_NEAR(j0(2.404825557695773), 0.0, 1e-12); // its first zero
    EXPECT_NEAR(j0(1.0), 0.7651976865579666, 1e-15);
}

struct TMissingCase
{
    const char *Soname;
    const char *Function;
    const char *Named; // what the message must name
};

class MissingTest : public ::testing::TestWithParam<TMissingCase>
{
};

TEST_P(MissingTest, ThrowsNamingWhatIsMissing)
{
    const TMissingCase &c = GetParam();
    const TOnDemandLibrary library(c.Soname);
    try {
        library.Symbol(c.Function);
        FAIL() << "no error for " << c.Soname << " " << c.Function;
    } catch (const TLibraryError &error) {
        for (const TSelectedLang language : {defaultLang, deutschLang}) {
            const std::string message = ErrorMessage(error, language);
            EXPECT_NE(message.find(c.Named), std::string::npos) << message;
            // "Die Bibliothek ..." or "Der Bibliothek ... fehlt ..." against "The library ...".
            EXPECT_TRUE(message.starts_with(language == deutschLang ? "D" : "The library"))
                << message;
        }
        EXPECT_EQ(error.what(), ErrorMessage(error, defaultLang));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, MissingTest,
                         ::testing::Values(TMissingCase{"libraterix-absent.so.0", "anything",
                                                        "libraterix-absent.so.0"},
                                           TMissingCase{"libm.so.6", "raterix_no_such_function",
                                                        "raterix_no_such_function"}));

} // namespace
