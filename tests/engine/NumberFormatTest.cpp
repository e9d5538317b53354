/*
 * Tests reading text into doubles under a TNumberFormat and writing doubles back out. ReadNumber
 * returns a status (number, not a number, overflow) with the value. ScoreFromText turns that
 * status into a score, an empty cell or an exception. FormatGeneral writes 15 significant digits,
 * and FormatICCValue writes three decimals with grouping. A case table fixes the reading rule, and
 * a random test holds the reader to std::from_chars. A round trip ties FormatGeneral to
 * ReadNumber.
 */
#include "TestSupport.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>

namespace {

using enum TNumberReadStatus;

const TNumberFormat ArabicFormat{"\u066b", "\u066c"}; // a two-byte decimal separator

// Value is compared only when Status is nr_Number; in the other rows it is not read.
struct TReadCase
{
    std::string Text;
    const TNumberFormat *Format;
    TNumberReadStatus Status;
    double Value;
};

// Lets gtest name a failing case; the text is cut to 40 characters because some rows are over
// 10000 characters long.
void PrintTo(const TReadCase &c, std::ostream *os)
{
    *os << '"' << c.Text.substr(0, 40) << (c.Text.size() > 40 ? "...\"" : "\"") << " in '"
        << c.Format->DecimalSeparator << "'";
}

// Blanks and tabs around a number and a leading + are allowed; nan, inf, hex and grouping are not.
// Overflow is reported for either sign, while underflow reads as 0. Digit position and exponent
// are combined before the range check: "0." + 400 zeros + "1e400" is 1e-401 * 1e400 = 0.1. An
// exponent of 10000 digits overflows, gives 0 when negative, and gives 0 on a zero mantissa. In
// German, 1e100 * 1e300 overflows.
const TReadCase ReadCases[] = {
    {"1", &EnglishFormat, nr_Number, 1},
    {" 2.5 ", &EnglishFormat, nr_Number, 2.5},
    {"\t-3\t", &EnglishFormat, nr_Number, -3},
    {"+4", &EnglishFormat, nr_Number, 4},
    {"1.", &EnglishFormat, nr_Number, 1},
    {".5", &EnglishFormat, nr_Number, 0.5},
    {"-1.5e+2", &EnglishFormat, nr_Number, -150},
    {"1E-2", &EnglishFormat, nr_Number, 0.01},
    {"007", &EnglishFormat, nr_Number, 7},
    {"4e-320", &EnglishFormat, nr_Number, 4e-320},
    {"", &EnglishFormat, nr_NotANumber, 0},
    {"   ", &EnglishFormat, nr_NotANumber, 0},
    {".", &EnglishFormat, nr_NotANumber, 0},
    {"-", &EnglishFormat, nr_NotANumber, 0},
    {"1e", &EnglishFormat, nr_NotANumber, 0},
    {"1e+", &EnglishFormat, nr_NotANumber, 0},
    {"e5", &EnglishFormat, nr_NotANumber, 0},
    {"--1", &EnglishFormat, nr_NotANumber, 0},
    {"1.2.3", &EnglishFormat, nr_NotANumber, 0},
    {"1 000", &EnglishFormat, nr_NotANumber, 0},
    {"1,000", &EnglishFormat, nr_NotANumber, 0},
    {"nan", &EnglishFormat, nr_NotANumber, 0},
    {"inf", &EnglishFormat, nr_NotANumber, 0},
    {"0x10", &EnglishFormat, nr_NotANumber, 0},
    {"12abc", &EnglishFormat, nr_NotANumber, 0},
    {"1e400", &EnglishFormat, nr_Overflow, 0},
    {"-1e400", &EnglishFormat, nr_Overflow, 0},
    {"1" + std::string(400, '0'), &EnglishFormat, nr_Overflow, 0},
    {"0." + std::string(400, '0') + "1e400", &EnglishFormat, nr_Number, 0.1},
    {"1e" + std::string(9999, '0') + "5", &EnglishFormat, nr_Number, 1e5},
    {"1e" + std::string(10000, '9'), &EnglishFormat, nr_Overflow, 0},
    {"1e-" + std::string(10000, '9'), &EnglishFormat, nr_Number, 0},
    {"0e" + std::string(10000, '9'), &EnglishFormat, nr_Number, 0},
    {"2,5", &GermanFormat, nr_Number, 2.5},
    {" -0,5e1 ", &GermanFormat, nr_Number, -5},
    {"2.5", &GermanFormat, nr_NotANumber, 0},
    {"1.000", &GermanFormat, nr_NotANumber, 0},
    {"2,5,0", &GermanFormat, nr_NotANumber, 0},
    {"1" + std::string(100, '0') + ",5e300", &GermanFormat, nr_Overflow, 0},
    {"0," + std::string(400, '0') + "1", &GermanFormat, nr_Number, 0},
    {"3\u066b25", &ArabicFormat, nr_Number, 3.25},
    {"3.25", &ArabicFormat, nr_NotANumber, 0},
};

class ReadNumberTest : public ::testing::TestWithParam<TReadCase>
{
};

TEST_P(ReadNumberTest, FollowsTheReadingRule)
{
    const TReadCase &c = GetParam();
    const TNumberRead read = ReadNumber(c.Text, *c.Format);
    EXPECT_EQ(read.Status, c.Status);
    // Equality, not a tolerance: the reader must give the correctly rounded double.
    if (c.Status == nr_Number) {
        EXPECT_EQ(read.Value, c.Value);
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, ReadNumberTest, ::testing::ValuesIn(ReadCases));

// Short numbers take a fast path of one exact multiplication or division; it must agree bit for
// bit with the correctly rounded conversion.
TEST(ReadNumberTest, FastPathAgreesWithFromChars)
{
    // A fixed seed makes every failure reproducible.
    std::mt19937_64 random(42);
    for (int n = 0; n < 20000; ++n) {
        std::string text = random() % 2 ? "-" : "";
        const int digits = 1 + static_cast<int>(random() % 19);
        // A point lands before digit d only for 0 < point < digits, so point 0 or digits gives an
        // integer mantissa of 1 to 19 digits.
        const int point = static_cast<int>(random() % (digits + 1));
        for (int d = 0; d < digits; ++d) {
            if (d == point && d > 0)
                text += '.';
            text += static_cast<char>('0' + random() % 10);
        }
        if (random() % 2)
            text += "e" + std::to_string(static_cast<int>(random() % 61) - 30);
        double expected = 0;
        // std::from_chars with its default general format gives the correctly rounded reference
        // value; the text never starts with '+', which it would refuse.
        std::from_chars(text.data(), text.data() + text.size(), expected);
        const TNumberRead read = ReadNumber(text, EnglishFormat);
        ASSERT_EQ(read.Status, nr_Number) << text;
        ASSERT_EQ(read.Value, expected) << text;
        // The same digits with a comma must read to the same double under GermanFormat.
        std::replace(text.begin(), text.end(), '.', ',');
        ASSERT_EQ(ReadNumber(text, GermanFormat).Value, expected) << text;
    }
}

// 1e-400 lies below the smallest subnormal double, so it reads as a zero that keeps the sign of
// the text.
TEST(ReadNumberTest, UnderflowKeepsTheSign)
{
    const TNumberRead positive = ReadNumber("1e-400", EnglishFormat);
    const TNumberRead negative = ReadNumber("-1e-400", EnglishFormat);
    ASSERT_EQ(positive.Status, nr_Number);
    ASSERT_EQ(negative.Status, nr_Number);
    EXPECT_EQ(positive.Value, 0);
    EXPECT_FALSE(std::signbit(positive.Value));
    EXPECT_EQ(negative.Value, 0);
    EXPECT_TRUE(std::signbit(negative.Value));
}

// An unreadable or empty text becomes MissingValue, but an overflow throws TScoreOverflowError
// instead of becoming an empty cell.
TEST(ScoreFromTextTest, MapsTextToScoresEmptyCellsOrAnOverflow)
{
    EXPECT_EQ(ScoreFromText("2,5", GermanFormat), 2.5);
    EXPECT_EQ(ScoreFromText("abc", EnglishFormat), MissingValue);
    EXPECT_EQ(ScoreFromText("", EnglishFormat), MissingValue);
    EXPECT_THROW(ScoreFromText("1e400", EnglishFormat), TScoreOverflowError);
}

struct TFormatCase
{
    double Value;
    const char *English;
    const char *German;
};

// Trailing zeros are dropped, -0.0 loses its sign and no thousands separator is written. The 'E'
// form takes over below 1E-4 and from 1E15. 999999999999999.9 rounds to 15 digits and carries to
// 1E15. 0.1 + 0.2, stored as 0.30000000000000004, writes as 0.3. NaN and infinities ignore the
// format.
TEST(FormatGeneralTest, WritesFifteenSignificantDigits)
{
    const double inf = std::numeric_limits<double>::infinity();
    const TFormatCase cases[] = {
        {0, "0", "0"},
        {-0.0, "0", "0"},
        {1, "1", "1"},
        {-2.5, "-2.5", "-2,5"},
        {1234.5, "1234.5", "1234,5"},
        {0.1 + 0.2, "0.3", "0,3"},
        {2.0 / 3, "0.666666666666667", "0,666666666666667"},
        {0.0001, "0.0001", "0,0001"},
        {0.00012, "0.00012", "0,00012"},
        {0.00001, "1E-5", "1E-5"},
        {-2.5e-7, "-2.5E-7", "-2,5E-7"},
        {123456789012345, "123456789012345", "123456789012345"},
        {1e15, "1E15", "1E15"},
        {999999999999999.9, "1E15", "1E15"},
        {1.5e20, "1.5E20", "1,5E20"},
        {1e100, "1E100", "1E100"},
        {std::numeric_limits<double>::max(), "1.79769313486232E308", "1,79769313486232E308"},
        {5e-324, "4.94065645841247E-324", "4,94065645841247E-324"},
        {std::numeric_limits<double>::quiet_NaN(), "NAN", "NAN"},
        {inf, "INF", "INF"},
        {-inf, "-INF", "-INF"},
    };
    for (const TFormatCase &c : cases) {
        EXPECT_EQ(FormatGeneral(c.Value, EnglishFormat), c.English);
        EXPECT_EQ(FormatGeneral(c.Value, GermanFormat), c.German);
    }
}

// -0.0001 rounds to zero and is written without a sign, and 0.9996 carries to 1.000. From 1E15 the
// 'E' form is used as in FormatGeneral, and NaN and infinities are written the same way.
TEST(FormatICCValueTest, WritesThreeDecimalsWithThousandsSeparators)
{
    const TFormatCase cases[] = {
        {0, "0.000", "0,000"},
        {2.0 / 3, "0.667", "0,667"},
        {-0.25, "-0.250", "-0,250"},
        {-0.0001, "0.000", "0,000"},
        {0.9996, "1.000", "1,000"},
        {1234.5, "1,234.500", "1.234,500"},
        {-1234567.891, "-1,234,567.891", "-1.234.567,891"},
        {123456789012.3456, "123,456,789,012.346", "123.456.789.012,346"},
        // Past 15 significant digits only zeros follow.
        {1234567890123.4567, "1,234,567,890,123.460", "1.234.567.890.123,460"},
        {999999999999999.9, "1E15", "1E15"},
        {2e20, "2E20", "2E20"},
        {std::numeric_limits<double>::quiet_NaN(), "NAN", "NAN"},
        {-std::numeric_limits<double>::infinity(), "-INF", "-INF"},
    };
    for (const TFormatCase &c : cases) {
        EXPECT_EQ(FormatICCValue(c.Value, EnglishFormat), c.English);
        EXPECT_EQ(FormatICCValue(c.Value, GermanFormat), c.German);
    }
}

TEST(FormatGeneralTest, ReadsBackTheSameValue)
{
    // Every value has at most 15 significant digits, so the 15 digits FormatGeneral writes must
    // read back to the identical double in both formats.
    for (const double value : {0.1, -123.456, 98765.4321e-9, 3.14159265358979e200, 1e-300}) {
        for (const TNumberFormat *format : {&EnglishFormat, &GermanFormat}) {
            const TNumberRead read = ReadNumber(FormatGeneral(value, *format), *format);
            ASSERT_EQ(read.Status, nr_Number);
            EXPECT_EQ(read.Value, value);
        }
    }
}

} // namespace
