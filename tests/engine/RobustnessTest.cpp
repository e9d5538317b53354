// Text no spreadsheet would produce, and text of any size: every field that is not a number
// becomes an empty cell, every other one its score, and the results follow from those cells.
#include "CaseName.h"
#include "ICCStatistics.h"
#include "TestSupport.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using TColumns = std::vector<std::vector<double>>;

// Reference mean squares; each stays 0 when its degrees of freedom would be zero.
struct TMeanSquares
{
    double Rater = 0;
    double Coding = 0;
    double Error = 0;
};

// The two-way ANOVA by its plain steps over the stored cells inside the declared size, to hold
// the engine to at sizes where the expected values cannot be written down.
TMeanSquares ReferenceMeanSquares(const TICCCalculation &table)
{
    // k and n are the declared size, which may exceed the columns and cells RaterList actually
    // stores.
    const int32_t k = table.maxrater();
    const int32_t n = table.maxcoding();
    // Gives rater r's stored cells cut to n, or an empty column when the rater has none stored;
    // cells past a column's end count as absent.
    const auto declared = [&](int32_t r) {
        if (static_cast<size_t>(r) >= table.RaterList.size())
            return std::vector<double>();
        const std::vector<double> &column = table.RaterList[static_cast<size_t>(r)];
        return std::vector<double>(column.begin(),
                                   column.begin() + std::min<ptrdiff_t>(column.size(), n));
    };
    // A rater without any present score keeps an average of 0.
    std::vector<double> raterAverages(static_cast<size_t>(k), 0.0);
    std::vector<double> codingSums(static_cast<size_t>(n), 0.0);
    double total = 0;
    for (int32_t r = 0; r < k; ++r) {
        double sum = 0;
        int64_t count = 0;
        const std::vector<double> column = declared(r);
        for (size_t i = 0; i < column.size(); ++i) {
            if (column[i] != MissingValue) {
                sum += column[i];
                ++count;
                // codingSums adds the present scores of every rater for each coding.
                codingSums[i] += column[i];
            }
        }
        if (count > 0) {
            raterAverages[static_cast<size_t>(r)] = sum / static_cast<double>(count);
            total += raterAverages[static_cast<size_t>(r)];
        }
    }
    // The mean of the rater averages over all k raters; for a complete table this is the grand
    // mean.
    const double mean = total / k;
    double raterSquares = 0;
    for (const double a : raterAverages)
        raterSquares += (a - mean) * (a - mean);
    double codingSquares = 0;
    for (const double s : codingSums)
        codingSquares += (s / k - mean) * (s / k - mean);
    double totalSquares = 0;
    for (int32_t r = 0; r < k; ++r) {
        for (const double x : declared(r)) {
            if (x != MissingValue)
                totalSquares += (x - mean) * (x - mean);
        }
    }
    // Each sum of squares is rounded to 10 digits with TICCCalculation::RoundToDigits before the
    // error sum is taken as a difference of rounded sums.
    const auto r10 = [](double x) {
        return TICCCalculation::RoundToDigits(10, x);
    };
    // For the example table both rater averages are 2.5, so qsRater = 4 * 0 = 0.
    const double qsRater = r10(n * raterSquares);
    const double qsCoding = r10(k * codingSquares);
    // The total squares of the example sum to 10, so qsError = 10 - (2 * 4 + 0) = 2 and MS.Error =
    // 2 / 3.
    const double qsError = r10(r10(totalSquares) - (qsCoding + qsRater));
    TMeanSquares ms;
    // Each division is guarded, so a single rater or coding leaves its mean squares at 0 instead
    // of dividing by zero.
    if (k > 1)
        ms.Rater = qsRater / (k - 1);
    if (n > 1)
        ms.Coding = qsCoding / (n - 1);
    if (k > 1 && n > 1)
        ms.Error = qsError / ((k - 1.0) * (n - 1.0));
    return ms;
}

// The same scores with every empty coding and rater taken out: a table that large must give the
// figures of its compact form, whatever way (ANOVA or REML) they are found.
void ExpectResultsOfReference(const TICCCalculation &table)
{
    const int32_t n = table.maxcoding();
    // Only the present cells are visited and copied: the declared tables here are huge.
    std::vector<int32_t> codingIndex(static_cast<size_t>(n), -1);
    std::vector<std::vector<std::pair<int32_t, double>>> columns;
    // Stops at the declared rater count or the stored columns, whichever ends first.
    for (int32_t r = 0; r < table.maxrater() && static_cast<size_t>(r) < table.RaterList.size();
         ++r) {
        const std::vector<double> &stored = table.RaterList[static_cast<size_t>(r)];
        std::vector<std::pair<int32_t, double>> column;
        for (size_t i = 0; i < std::min(stored.size(), static_cast<size_t>(n)); ++i) {
            if (stored[i] != MissingValue) {
                column.emplace_back(static_cast<int32_t>(i), stored[i]);
                codingIndex[i] = 0;
            }
        }
        // Raters without a present score are dropped, so the compact table's rater count is that
        // of the non-empty columns.
        if (!column.empty())
            columns.push_back(std::move(column));
    }
    int32_t codings = 0;
    // Scored codings are numbered in order, e.g. the marks -1, 0, -1, 0 become -1, 0, -1, 1,
    // giving codings = 2.
    for (int32_t &index : codingIndex)
        if (index == 0)
            index = codings++;
    TICCCalculation compact;
    // The compact table is sized to the kept raters and codings only, a fraction of the declared
    // size.
    compact.InitTable(static_cast<int32_t>(columns.size()), codings);
    for (size_t r = 0; r < columns.size(); ++r)
        for (const auto &[coding, score] : columns[r])
            compact.SetEventData(static_cast<int32_t>(r), codingIndex[static_cast<size_t>(coding)],
                                 score);
    compact.DoCalculation();
    // Besides the figures, the choice between ANOVA and REML, any REML failure and the count of
    // scores must match.
    EXPECT_EQ(table.Method(), compact.Method());
    EXPECT_EQ(table.RemlFailure(), compact.RemlFailure());
    EXPECT_EQ(table.ScoresPresent(), compact.ScoresPresent());
    EXPECT_TRUE(NearRelative(compact.MSRater(), table.MSRater(), 1e-9));
    EXPECT_TRUE(NearRelative(compact.MSCoding(), table.MSCoding(), 1e-9));
    EXPECT_TRUE(NearRelative(compact.MSError(), table.MSError(), 1e-9));
    EXPECT_TRUE(NearRelative(compact.ICCAdjusted(), table.ICCAdjusted(), 1e-9));
    EXPECT_TRUE(NearRelative(compact.ICCNotAdjusted(), table.ICCNotAdjusted(), 1e-9));
    // Whatever the method, neither ICC may leave the range -1 to 1.
    for (const double icc : {table.ICCAdjusted(), table.ICCNotAdjusted()}) {
        EXPECT_LE(icc, 1.0);
        EXPECT_GE(icc, -1.0);
    }
    // An incomplete table is held only to its compact form, because ReferenceMeanSquares divides
    // coding sums by k as though every cell were present.
    if (table.IsIncomplete())
        return;
    // A complete table keeps the ANOVA of its plain steps.
    const TMeanSquares ms = ReferenceMeanSquares(table);
    EXPECT_TRUE(NearRelative(ms.Rater, table.MSRater(), 1e-9));
    EXPECT_TRUE(NearRelative(ms.Coding, table.MSCoding(), 1e-9));
    EXPECT_TRUE(NearRelative(ms.Error, table.MSError(), 1e-9));
}

// Builds count one-digit fields joined by tabs, field r holding (r * multiplier) % 10; with
// multiplier 7 the fields run 0, 7, 4, 1, 8.
std::string DigitFields(int32_t count, int32_t multiplier)
{
    std::string text;
    for (int32_t r = 0; r < count; ++r) {
        if (r > 0)
            text += '\t';
        text += static_cast<char>('0' + r * multiplier % 10);
    }
    return text;
}

TEST(HugeTextTest, FirstLineOfAMillionFieldsDeclaresAMillionRaters)
{
    constexpr int32_t fields = 1000000;
    // A first line of a million fields, then lines of 2, 1 and 3 fields; CRLF and LF breaks are
    // mixed, and the four lines give four codings.
    const std::string text = DigitFields(fields, 7) + "\r\n1\t2\r\n3\n4\t5\t6\r\n";
    TICCCalculation table;
    table.PasteDataValues(text, EnglishFormat);
    ASSERT_EQ(table.maxrater(), fields);
    ASSERT_EQ(table.maxcoding(), 4);
    // The last field of the first line is 999999 * 7 % 10 = 3.
    EXPECT_EQ(table.GetEventData(fields - 1, 0), (fields - 1) * 7 % 10);
    EXPECT_EQ(table.GetEventData(1, 1), 2);
    EXPECT_EQ(table.GetEventData(0, 2), 3);
    EXPECT_EQ(table.GetEventData(2, 3), 6);
    // The second line has only two fields, so rater 2 has no score there.
    EXPECT_FALSE(table.HasEventData(2, 1));
    // Only the first line reaches the last rater.
    EXPECT_FALSE(table.HasEventData(fields - 1, 3));
    ExpectResultsOfReference(table);
}

// 10^8 cells declared, 101,000 present: the results come from the present ones.
TEST(HugeTextTest, HundredThousandLinesUnderAThousandFieldFirstLine)
{
    // The first line declares 1000 raters; each of the 99,999 further lines holds a single digit,
    // giving 100,000 codings.
    std::string text = DigitFields(1000, 3) + "\n";
    for (int32_t i = 1; i < 100000; ++i) {
        text += static_cast<char>('0' + i * 7 % 10);
        text += '\n';
    }
    TICCCalculation table;
    table.PasteDataValues(text, EnglishFormat);
    ASSERT_EQ(table.maxrater(), 1000);
    ASSERT_EQ(table.maxcoding(), 100000);
    // The last field of the first line is 999 * 3 % 10 = 7.
    EXPECT_EQ(table.GetEventData(999, 0), 999 * 3 % 10);
    EXPECT_EQ(table.GetEventData(0, 99999), 99999 * 7 % 10);
    // Later lines fill only rater 0.
    EXPECT_FALSE(table.HasEventData(1, 1));
    ExpectResultsOfReference(table);

    const TICCStatistics statistics = ComputeICCStatistics(table);
    // Only coding 0 holds more than one score, and the statistics count 1000 raters but a single
    // coding.
    EXPECT_EQ(statistics.Raters, 1000);
    EXPECT_EQ(statistics.Codings, 1);
}

// Megabytes of spreadsheet scores, written as the engine writes them, come back byte for byte.
TEST(HugeTextTest, MegabytesOfScoresWriteBackAsTheyCame)
{
    constexpr int32_t raters = 10;
    constexpr int32_t codings = 200000;
    for (const TNumberFormat *format : {&EnglishFormat, &GermanFormat}) {
        std::string text;
        // A xorshift generator with shifts 13, 7 and 17; the fixed start value reproduces the same
        // text on every run.
        uint64_t state = 88172645463325252ull;
        for (int32_t i = 0; i < codings; ++i) {
            for (int32_t r = 0; r < raters; ++r) {
                state ^= state << 13;
                state ^= state >> 7;
                state ^= state << 17;
                if (r > 0)
                    text += '\t';
                // A field is left empty when state % 17 == 0. Otherwise it gets a score from 0 to
                // 19.99 in steps of 0.01, written by FormatGeneral so it matches what the writer
                // produces.
                if (state % 17 != 0)
                    text += FormatGeneral(static_cast<double>(state % 2000) / 100.0, *format);
            }
            text += "\r\n";
        }
        TICCCalculation table;
        table.PasteDataValues(text, *format);
        ASSERT_EQ(table.maxrater(), raters);
        ASSERT_EQ(table.maxcoding(), codings);
        // Compared with EXPECT_TRUE so a failure does not print two strings of megabytes.
        EXPECT_TRUE(table.GetDataAsClipboardFormat(*format) == text);
        ExpectResultsOfReference(table);
    }
}

// A quote that never closes ends with its line, however long the line is.
TEST(HugeTextTest, UnclosedQuoteOverAMillionFieldsEndsWithItsLine)
{
    // The opening quote never closes, so the whole first line is one field that is not a number.
    // That line declares one rater and leaves its cell empty.
    const std::string text = "\"" + DigitFields(1000000, 1) + "\n1\t2\n3\t\"4\n";
    TICCCalculation table;
    table.PasteDataValues(text, EnglishFormat);
    ASSERT_EQ(table.maxrater(), 1);
    ASSERT_EQ(table.maxcoding(), 3);
    EXPECT_FALSE(table.HasEventData(0, 0));
    // Fields beyond the declared width of later lines are still stored and can be read back.
    EXPECT_EQ(table.GetEventData(0, 1), 1);
    EXPECT_EQ(table.GetEventData(1, 1), 2);
    // The unclosed quote before 4 ends with its line and the field still reads as 4.
    EXPECT_EQ(table.GetEventData(1, 2), 4);
}

// One text and the table it must give: Cells holds one column per rater, with Empty where no score
// may be read.
struct TOddCase
{
    const char *Name;
    std::string Text;
    const TNumberFormat *Format;
    int32_t Raters;
    int32_t Codings;
    TColumns Cells;
};

// Prints only the case name, since some texts run to over 10000 characters.
void PrintTo(const TOddCase &c, std::ostream *os)
{
    *os << c.Name;
}

using namespace std::string_literals;

// A NUL, a byte-order mark, invalid UTF-8, a non-ASCII digit or space, or a control character
// anywhere in a field leaves it empty. CR, LF and CRLF each end a line, "\r\r\n" gives an empty
// line between, and a final break adds no coding. Overflow gives an empty cell here, while
// underflow gives 0. 2147483647 is read as an empty cell and 2147483646 as a score.
const TOddCase OddCases[] = {
    {"NulInsideAndAroundFields",
     "1\0\t2\r\n\0\t\0"
     "3\r\n"s,
     &EnglishFormat,
     2,
     2,
     {{Empty, Empty}, {2, Empty}}},
    {"NulAsALine", "\0\n5"s, &EnglishFormat, 1, 2, {{Empty, 5}}},
    {"InvalidUtf8",
     "\xff"
     "1\t2\xc3\n\xc3\x28\t4\n\xed\xa0\x80\t-1",
     &EnglishFormat,
     2,
     3,
     {{Empty, Empty, Empty}, {Empty, 4, -1}}},
    {"ByteOrderMarkIsNoBlank",
     "\xef\xbb\xbf"
     "1\t2",
     &EnglishFormat,
     2,
     1,
     {{Empty}, {2}}},
    {"OtherDigitsAndSpaces",
     "\xd9\xa3\t\xc2\xa0"
     "1\t1\xe2\x80\x89"
     "000\t\xef\xbc\x91",
     &EnglishFormat,
     4,
     1,
     {{Empty}, {Empty}, {Empty}, {Empty}}},
    {"ControlCharacters",
     "\x0b"
     "1\t1\x0c\t\x1b\t\x7f",
     &EnglishFormat,
     4,
     1,
     {{Empty}, {Empty}, {Empty}, {Empty}}},
    {"CrOnly", "1\t2\r3\t4\r5\t6\r", &EnglishFormat, 2, 3, {{1, 3, 5}, {2, 4, 6}}},
    {"LfOnly", "1\t2\n3\t4\n5\t6\n", &EnglishFormat, 2, 3, {{1, 3, 5}, {2, 4, 6}}},
    {"MixedBreaks", "1\t2\r\n3\t4\r5\t6\n", &EnglishFormat, 2, 3, {{1, 3, 5}, {2, 4, 6}}},
    {"CrBeforeCrLfIsAnEmptyLine",
     "1\t2\r\r\n5\t6",
     &EnglishFormat,
     2,
     3,
     {{1, Empty, 5}, {2, Empty, 6}}},
    {"UnclosedQuoteTakesTheRestOfItsLine", "\"1\t2\r\n3\t4", &EnglishFormat, 1, 2, {{Empty, 3}}},
    {"UnclosedQuoteAroundANumber", "5\t\"7", &EnglishFormat, 2, 1, {{5}, {7}}},
    {"LoneQuote", "\"", &EnglishFormat, 1, 1, {{Empty}}},
    {"OutOfRangeNumbers",
     "1e400\t-1e400\t1e-400\t-1e-400",
     &EnglishFormat,
     4,
     1,
     {{Empty}, {Empty}, {0}, {0}}},
    {"NoNumbersInDotLocale",
     "nan\tinf\t0x10\t1,000\r\nNaN\t-INF\tInfinity\t1 000\r\n",
     &EnglishFormat,
     4,
     2,
     {{Empty, Empty}, {Empty, Empty}, {Empty, Empty}, {Empty, Empty}}},
    {"IncompleteNumbers",
     "1e\te5\t.\t+\t-\t1e+\t1..2\t1.2.3",
     &EnglishFormat,
     8,
     1,
     {{Empty}, {Empty}, {Empty}, {Empty}, {Empty}, {Empty}, {Empty}, {Empty}}},
    {"CommaLocaleReadsTheThousandsLookalike",
     "1,000\t1.000\t0x10",
     &GermanFormat,
     3,
     1,
     {{1}, {Empty}, {Empty}}},
    {"TheEmptyCellsNumberIsAnEmptyCell",
     "2147483647\t2147483646",
     &EnglishFormat,
     2,
     1,
     {{Empty}, {2147483646}}},
    {"ExponentsOfTenThousandDigits",
     "1e" + std::string(10000, '1') + "\t1e-" + std::string(10000, '1') + "\t1e" +
         std::string(10000, '0') + "\t0e" + std::string(10000, '9') + "\t0.5e" +
         std::string(9999, '0') + "1",
     &EnglishFormat,
     5,
     1,
     {{Empty}, {0}, {1}, {0}, {5}}},
    {"MantissaOfTenThousandDigits",
     std::string(10000, '9') + "\t0." + std::string(10000, '0') + "25e10001\t" +
         std::string(400, '9') + "e-400",
     &EnglishFormat,
     3,
     1,
     {{Empty}, {2.5}, {1}}},
};

class OddTextTest : public ::testing::TestWithParam<TOddCase>
{
};

TEST_P(OddTextTest, TextThatIsNoNumberIsAnEmptyCell)
{
    const TOddCase &c = GetParam();
    TICCCalculation table;
    try {
        table.PasteDataValues(c.Text, *c.Format);
    } catch (const TICCError &) {
        // An undefined ICC is a result too; the table is read all the same.
    }
    // The expected rater count is the field count of the first line and the coding count is the
    // number of lines.
    ASSERT_EQ(table.maxrater(), c.Raters);
    ASSERT_EQ(table.maxcoding(), c.Codings);
    for (int32_t r = 0; r < c.Raters; ++r) {
        for (int32_t i = 0; i < c.Codings; ++i)
            EXPECT_EQ(table.GetEventData(r, i), c.Cells[r][i]) << "rater " << r << " coding " << i;
    }
}

// TCaseName names each instance after its case's Name.
INSTANTIATE_TEST_SUITE_P(Texts, OddTextTest, ::testing::ValuesIn(OddCases), TCaseName());

// The extremes of the range, written with 15 digits, come back as they were written. (A double
// that needs more digits within 5E-15 of the largest rounds up past the range when written, so
// its copied text no longer reads as a number.)
TEST(OddTextTest, ExtremeScoresOfFifteenDigitsWriteBackAsTheyCame)
{
    // Each value is within the double range when written with 15 digits: near the largest, the
    // smallest subnormal and near the smallest normal double, with both signs on the first line.
    const std::string text = "1.79769313486231E308\t-1.79769313486231E308\r\n"
                             "4.94065645841247E-324\t2.2250738585072E-308\r\n";
    for (const TNumberFormat *format : {&EnglishFormat, &GermanFormat}) {
        std::string localised = text;
        // The German text is the same with every '.' made a decimal comma.
        if (format == &GermanFormat)
            std::replace(localised.begin(), localised.end(), '.', ',');
        TICCCalculation table;
        try {
            table.PasteDataValues(localised, *format);
        } catch (const TICCError &) {
        }
        // Must return every byte, CRLF breaks included, whether or not the ICC could be computed.
        EXPECT_EQ(table.GetDataAsClipboardFormat(*format), localised);
    }
}

// Reproducible bytes; from an alphabet near numbers when one is given.
std::string RandomBytes(size_t size, uint64_t seed, std::string_view alphabet = {})
{
    // The same xorshift as above. Without an alphabet the top byte of the state becomes the
    // character; otherwise it is alphabet[state % size].
    std::string bytes(size, '\0');
    for (char &b : bytes) {
        seed ^= seed << 13;
        seed ^= seed >> 7;
        seed ^= seed << 17;
        // The alphabet may hold a NUL byte, as the string_view keeps its length.
        b = alphabet.empty() ? static_cast<char>(seed >> 56) : alphabet[seed % alphabet.size()];
    }
    return bytes;
}

// Whatever the bytes, the table holds numbers or empty cells and its text reads back the same.
TEST(OddTextTest, RandomBytesGiveATableWhoseTextReadsBack)
{
    // Tabs appear three times so that field separators are more frequent. The s suffix keeps the
    // embedded NUL, where a plain character pointer would end the string there.
    const std::string nearNumbers("0123456789..,,eE+-\t\t\t\r\n\" \0x"s);
    // A mebibyte of raw bytes, a mebibyte near numbers, and 64 KiB of only digit one, tab, CR, LF
    // and quote.
    const std::string texts[] = {RandomBytes(1 << 20, 1), RandomBytes(1 << 20, 2, nearNumbers),
                                 RandomBytes(1 << 16, 3, "1\t\r\n\"")};
    for (const std::string &text : texts) {
        for (const TNumberFormat *format : {&EnglishFormat, &GermanFormat}) {
            TICCCalculation table;
            try {
                table.PasteDataValues(text, *format);
            } catch (const TICCError &) {
            }
            // Even random bytes give at least one rater and one coding.
            ASSERT_GE(table.maxrater(), 1);
            ASSERT_GE(table.maxcoding(), 1);
            // The first text written may differ from the input; from it on, reading and writing
            // must reach a fixed point.
            const std::string written = table.GetDataAsClipboardFormat(*format);
            TICCCalculation reread;
            try {
                reread.PasteDataValues(written, *format);
            } catch (const TICCError &) {
            }
            EXPECT_EQ(reread.maxrater(), table.maxrater());
            EXPECT_EQ(reread.maxcoding(), table.maxcoding());
            // Rewritten from the reread table, the text must be identical to what was written the
            // first time.
            EXPECT_TRUE(reread.GetDataAsClipboardFormat(*format) == written);
        }
    }
}

} // namespace
