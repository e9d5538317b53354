/*
 * Tests that delimited text is split into typed cells, that delimiters are guessed and that raw
 * bytes are decoded to UTF-8. Each case table feeds one parameterised test: TDelimitedCase sets
 * the delimiter, quoting rule and number format in TDelimitedOptions before ReadDelimited runs.
 * The resulting grid is compared through GridText, where "#" marks a number, "'" marks text and ""
 * marks an empty cell. Failures are checked through FileErrorOf, which gives the English and
 * German message of the thrown error.
 */
#include "DelimitedReader.h"
#include "CaseName.h"
#include "IoTestSupport.h"

#include <gtest/gtest.h>

namespace {

using TRows = std::vector<std::vector<std::string>>;

struct TDelimitedCase
{
    const char *Name;
    std::string Text;
    char Delimiter;
    TQuoting Quoting;
    TNumberFormat Format;
    TRows Expected;
    // Left empty when a case does not check row positions; otherwise holds one 1-based line number
    // per expected row.
    std::vector<uint64_t> Lines{}; // where each row begins
};

// Lets gtest print the case's name in failure output instead of a dump of the struct's bytes.
void PrintTo(const TDelimitedCase &c, std::ostream *os)
{
    *os << c.Name;
}

class TDelimitedTest : public ::testing::TestWithParam<TDelimitedCase>
{
};

TEST_P(TDelimitedTest, SplitsIntoCells)
{
    const TDelimitedCase &c = GetParam();
    TDelimitedOptions options;
    options.Delimiter = c.Delimiter;
    options.Quoting = c.Quoting;
    options.Format = c.Format;
    const TCellGrid grid = ReadDelimited(c.Text, options);
    EXPECT_EQ(GridText(grid), c.Expected);
    // Row positions are checked only when a case lists them; the ASSERT stops the test before
    // c.Lines could be indexed past its end.
    if (!c.Lines.empty()) {
        ASSERT_EQ(grid.RowCount(), c.Lines.size());
        for (size_t row = 0; row < grid.RowCount(); ++row)
            EXPECT_EQ(grid.RowPlace(row), c.Lines[row]) << "row " << row;
    }
}

// Short aliases that keep each case in the table on one or two lines.
constexpr TQuoting Rfc = TQuoting::qt_Rfc4180;
constexpr TQuoting Clip = TQuoting::qt_Clipboard;

// The cases show these rules. Unquoted "-3e2" becomes the number -300. Blanks around " 1 " still
// give a number, while " x " keeps its blanks as text. "1e400" lies beyond the double range and
// stays text. Under RFC 4180 quoting, text after a closing quote joins the field ("ab"). Under
// clipboard quoting, an unclosed quote ends at the line break, and text after a closing quote
// starts a field of its own.
INSTANTIATE_TEST_SUITE_P(
    Cases, TDelimitedTest,
    ::testing::Values(
        TDelimitedCase{"comma", "a,1.5\r\n2,-3e2\r\n", ',', Rfc, PointFormat,
                       TRows{{"'a", "#1.5"}, {"#2", "#-300"}}},
        TDelimitedCase{"semicolon_decimal_comma", "x;1,5;2\n", ';', Rfc, CommaFormat,
                       TRows{{"'x", "#1.5", "#2"}}},
        // A decimal comma under the point's convention stays text for the rule to read later.
        TDelimitedCase{"decimal_comma_as_text", "1,5;2\n", ';', Rfc, PointFormat,
                       TRows{{"'1,5", "#2"}}},
        TDelimitedCase{"quoted_line_breaks", "\"a\r\nb\",1\r\n\"c\"\"d\",2\n", ',', Rfc,
                       PointFormat, TRows{{"'a\r\nb", "#1"}, {"'c\"d", "#2"}},
                       std::vector<uint64_t>{1, 3}},
        TDelimitedCase{"quoted_delimiter", "\"1,5\",\"x,y\"\n", ',', Rfc, PointFormat,
                       TRows{{"'1,5", "'x,y"}}},
        // A quoted number is a number only when the number gives its text back.
        TDelimitedCase{"quoted_numbers", "\"2.5\",\"007\",\"1e5\"\n", ',', Rfc, PointFormat,
                       TRows{{"#2.5", "'007", "'1e5"}}},
        TDelimitedCase{"empty_fields_and_rows", "1,,\n\n,2\r\r\n", ',', Rfc, PointFormat,
                       TRows{{"#1", "", ""}, {}, {"", "#2"}, {}},
                       std::vector<uint64_t>{1, 2, 3, 4}},
        TDelimitedCase{"blanks_around_number", " 1 , x \n", ',', Rfc, PointFormat,
                       TRows{{"#1", "' x "}}},
        TDelimitedCase{"text_after_closing_quote", "\"a\"b,1\n", ',', Rfc, PointFormat,
                       TRows{{"'ab", "#1"}}},
        TDelimitedCase{"clipboard_quote_ends_at_line", "\"a\t1\n2\n", '\t', Clip, PointFormat,
                       TRows{{"'a\t1"}, {"#2"}}},
        TDelimitedCase{"clipboard_text_after_quote_is_a_field", "\"a\"5\t1\n", '\t', Clip,
                       PointFormat, TRows{{"'a", "#5", "#1"}}},
        TDelimitedCase{"overflow_is_text", "1e400,2\n", ',', Rfc, PointFormat,
                       TRows{{"'1e400", "#2"}}}),
    TCaseName());

TEST(DelimitedReader, UnclosedQuoteNamesTheLineItOpensOn)
{
    TDelimitedOptions options;
    options.FileName = "ratings.csv";
    const TBothTexts message =
        FileErrorOf([&] { ReadDelimited("a,1\r\nb,2\r\n\"c,3\r\n4\r\n", options); });
    EXPECT_EQ(message.English, "ratings.csv, line 3: a quoted field is not closed");
    EXPECT_EQ(message.German,
              "ratings.csv, Zeile 3: ein Feld in Anf\u00fchrungszeichen wird nicht geschlossen");
}

TEST(DelimitedReader, TooManyCellsAreRefused)
{
    TDelimitedOptions options;
    options.FileName = "wide.csv";
    options.MaxCells = 1000;
    const std::string text = "1\n" + std::string(2000, ',');
    const TBothTexts message = FileErrorOf([&] { ReadDelimited(text, options); });
    EXPECT_EQ(message.English, "wide.csv, line 2: the file holds more than 1000 cells");
}

struct TGuessCase
{
    const char *Name;
    std::string Text;
    char Delimiter;
};

void PrintTo(const TGuessCase &c, std::ostream *os)
{
    *os << c.Name;
}

class TGuessDelimiterTest : public ::testing::TestWithParam<TGuessCase>
{
};

// Each case gives the delimiter GuessDelimiter must return for its text; in single_column no
// candidate splits a line, and the tab is expected.
TEST_P(TGuessDelimiterTest, PicksTheEvenestSplit)
{
    EXPECT_EQ(GuessDelimiter(GetParam().Text), GetParam().Delimiter);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TGuessDelimiterTest,
    ::testing::Values(TGuessCase{"comma", "a,b,c\n1,2,3\n", ','},
                      TGuessCase{"semicolon_with_decimal_commas", "a;b\n1,5;2,5\n3;4,25\n", ';'},
                      TGuessCase{"tab", "1\t2,5\n3\t4\n", '\t'},
                      TGuessCase{"tab_beside_more_decimal_commas", "2,5\t3,5\n1,5\t4,5\n", '\t'},
                      TGuessCase{"quoted_commas_do_not_count", "\"a,b\";c\n1;2\n", ';'},
                      TGuessCase{"single_column", "1\n2\n", '\t'},
                      // Names holding the other candidates, quoted as our own writer quotes
                      // them: only the comma leaves every quote in place.
                      TGuessCase{"quoted_semicolons_even_in_both", "Coding,\"p;q\"\n1,\"r;s\"\n",
                                 ','},
                      TGuessCase{"quoted_semicolons_and_line_break",
                                 "Coding,\"n;a;5;2\",\"A,0\nB;c;d;e\"\r\n1,6,\r\n", ','},
                      TGuessCase{"quoted_tab", "Coding,\"a\tb\"\n1,2\n", ','}),
    TCaseName());

TEST(DecodeText, ByteOrderMarksAndUtf16)
{
    struct TCase
    {
        std::string Bytes;
        std::string Text;
    };
    using namespace std::string_literals;
    // Each case pairs raw bytes with the UTF-8 text expected. The s suffix makes a std::string
    // that keeps embedded NUL bytes, which a plain literal would cut off. Literals are split where
    // a following character would otherwise extend the escape before it: "\xBF" followed by "1"
    // would read as one longer hex escape, and "\0" followed by "1" as an octal one.
    const TCase cases[] = {
        {"\xEF\xBB\xBF"
         "1\t2",
         "1\t2"},
        {"\xFF\xFE"
         "1\0\t\0\xFC\0\r\0\n\0"s,
         "1\t\xC3\xBC\r\n"},
        {"\xFE\xFF\0"
         "1\0\t\xD8\x3D\xDE\x00"s,
         "1\t\xF0\x9F\x98\x80"},
        {"1\0\t\0"
         "2\0"s,
         "1\t2"},
        {"plain", "plain"},
    };
    for (const TCase &c : cases) {
        std::string converted;
        EXPECT_EQ(DecodeText(c.Bytes, converted, "f"), c.Text);
    }
    const std::string lone = "\xFF\xFE"
                             "a\0\n\0\x00\xD8"s;
    std::string converted;
    const TBothTexts message = FileErrorOf([&] { DecodeText(lone, converted, "u.txt"); });
    EXPECT_EQ(message.English, "u.txt, line 2: the UTF-16 text is not valid");
}

} // namespace
