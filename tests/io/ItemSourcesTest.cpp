/*
 * Checks how a workbook of several sheets, or a long file with an item column, is cut into item
 * sources and how each source is arranged into a table. The tests compare that table with the one
 * a single read of the same sheet gives. `CutIntoItems` turns the sheets read by `ReadItemSheets`
 * into named sources, and `ArrangeItem` or `ArrangeItems` builds the tables. `ArrangeItem` throws
 * a file error, while `ArrangeItems` records the reason in each entry's `Failure` and keeps going.
 * Further tests cover recognising the Results sheet, finding the item column by name, running on
 * one or several threads, and cancelling.
 */
#include "ItemSources.h"
#include "IoTestSupport.h"
#include "ItemWorkbook.h"

#include "CrossedReml.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

namespace {

// Fixture that keeps the bytes of the workbook last read, so they stay alive for the rest of the
// test rather than only for one call.
class TItemSourcesTest : public TTempDirTest
{
protected:
    // Reads the file under the display name "items.xlsx" and returns its sheets. Each call
    // replaces `FBytes`, so anything from an earlier call that still refers to those bytes would
    // lose them; the tests use each result before reading again.
    std::vector<TItemSheet> Sheets(const std::string &path, const TReadOptions &options)
    {
        FBytes = ReadFileBounded(path, "items.xlsx");
        return ReadItemSheets(FBytes, "items.xlsx", options, PointFormat, 2);
    }
    std::string FBytes;
};

// Options that pick every sheet instead of one sheet by name or number.
TReadOptions EverySheet()
{
    TReadOptions options;
    options.Sheet.NameOrNumber = std::string(EverySheetChoice);
    return options;
}

// Keeps the sources' order, so the assertions check both which items come out and their order.
std::vector<std::string> Names(const std::vector<TItemSource> &sources)
{
    std::vector<std::string> names;
    for (const TItemSource &source : sources)
        names.push_back(source.Name);
    return names;
}

// Renders a table as clipboard text with point decimals, which gives a plain string to compare
// tables from different paths. The table is taken by value because `StoreInCalculation` consumes
// it.
std::string TableText(TImportedTable table)
{
    TICCCalculation calculation;
    StoreInCalculation(std::move(table), calculation);
    return calculation.GetDataAsClipboardFormat(PointFormat);
}

// Each sheet is the table reading that sheet alone gives; the Results sheet Raterix wrote, in
// either language, is no item.
TEST_F(TItemSourcesTest, EverySheetIsAnItemButTheResults)
{
    // Both languages are tried because the Results sheet's name depends on the language it was
    // saved in (`ResultsSheetName`).
    for (const TSelectedLang language : {defaultLang, deutschLang}) {
        const std::string path = PathOf("items.xlsx");
        WriteItemWorkbook(path, ItemFixtureSheets(), language);
        const TReadOptions options = EverySheet();
        // The workbook holds the three fixture sheets plus a Results sheet. Only the three fixture
        // sheets may come out, in workbook order.
        const std::vector<TItemSource> sources = CutIntoItems(Sheets(path, options), options);
        ASSERT_EQ((std::vector<std::string>{"posture", "gait", "balance"}), Names(sources));
        for (const TItemSource &source : sources) {
            TReadOptions alone;
            // Reading the sheet by its own name is the reference each item must match.
            alone.Sheet.NameOrNumber = source.Name;
            const TImportedTable table = ArrangeItem(source, options);
            EXPECT_EQ(TableText(ReadRatingFile(path, alone, PointFormat)), TableText(table))
                << source.Name;
            // The first row of each fixture sheet is a header of rater names, so the first rater
            // must be "A" and not a number.
            EXPECT_EQ("A", table.RaterNames.at(0));
        }
        // Picked by name, the Results sheet still reads: only every sheet leaves it out.
        TReadOptions results;
        results.Sheet.NameOrNumber = std::string(ResultsSheetName(language));
        // A sheet chosen by name gives exactly one sheet, even when it is the Results sheet.
        EXPECT_EQ(1u, Sheets(path, results).size());
    }
}

// A workbook Raterix saved holds one item under every sheet: its table.
TEST_F(TItemSourcesTest, SavedWorkbookIsItsDataSheet)
{
    // Three raters by two codings, each score r*2+i+0.5; for example rater 2, coding 1 holds 5.5.
    TICCCalculation saved;
    saved.InitTable(3, 2);
    for (int32_t r = 0; r < 3; ++r)
        for (int32_t i = 0; i < 2; ++i)
            saved.SetEventData(r, i, r * 2.0 + i + 0.5);
    const std::string path = PathOf("saved.xlsx");
    TSaveContent content;
    content.Results = {{"report line"}, {"ICC(1)", "0.5"}};
    SaveRatingFile(path, saved, content);
    const TReadOptions options = EverySheet();
    const std::vector<TItemSource> sources = CutIntoItems(Sheets(path, options), options);
    // The saved file has a "Data" sheet and a "Results" sheet. Reading every sheet keeps only
    // "Data", because the content of the other marks it as results.
    ASSERT_EQ((std::vector<std::string>{"Data"}), Names(sources));
    EXPECT_EQ(saved.GetDataAsClipboardFormat(PointFormat),
              TableText(ArrangeItem(sources[0], options)));
}

// Builds a grid with rows numbered from 1. An empty `std::monostate` cell becomes an empty cell,
// so later cells keep their columns.
TCellGrid GridOf(const std::vector<std::vector<TFixtureCell>> &rows)
{
    TCellGrid grid;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        grid.BeginRow(row + 1);
        for (const TFixtureCell &cell : rows[row]) {
            if (const double *number = std::get_if<double>(&cell))
                grid.AddNumber(*number);
            else if (const std::string *text = std::get_if<std::string>(&cell))
                grid.AddText(*text);
            else
                grid.AddEmpty();
        }
    }
    return grid;
}

// One sheet name with its rows, and whether `IsResultsSheet` must take it for the results.
struct TResultsCase
{
    const char *Sheet;
    std::vector<std::vector<TFixtureCell>> Rows;
    bool Results;
};

// A sheet counts as results only if its name matches a language's Results name exactly and its
// rows look like a report. A "Results" sheet of scores, report text under another name, and a
// lower-case "results" all fail.
TEST(ItemSources, ResultsSheetIsKnownByNameAndText)
{
    using R = std::vector<TFixtureCell>;
    const TResultsCase cases[] = {
        {"Results", {R{"ICC report"}, R{"ICC(1)", "0.81"}}, true},
        {"Ergebnisse", {R{"ICC-Bericht"}, R{}, R{"ICC(1)", "0,81"}}, true},
        // A user's own sheet of that name holds scores: it is data.
        {"Results", {R{"A", "B"}, R{1.0, 2.0}}, false},
        {"Summary", {R{"ICC report"}}, false},
        {"results", {R{"ICC report"}}, false},
    };
    for (const TResultsCase &c : cases) {
        TFileContent content;
        content.SheetNames = {"Data", c.Sheet};
        // Sheet 1 selects the second entry of `SheetNames`, the name under test.
        content.Sheet = 1;
        content.Grid = GridOf(c.Rows);
        EXPECT_EQ(c.Results, IsResultsSheet(content)) << c.Sheet;
    }
    // Content without sheet names, as a text file gives, is never a results sheet, whatever its
    // text.
    TFileContent text;
    text.Grid = GridOf({{std::string("ICC report")}});
    EXPECT_FALSE(IsResultsSheet(text));
}

// A sheet that cannot be read keeps its place and its reason, the first one too; the others
// are items as ever.
TEST_F(TItemSourcesTest, UnreadableSheetKeepsItsReason)
{
    // Its cell element is never closed, so the XML is not well-formed and the sheet cannot be
    // read.
    const TFixtureSheet broken{
        "broken", {}, "<worksheet><sheetData><row><c r=\"A1\"><v>1</v></row>"};
    // Position 1 puts the broken sheet between others; position 0 makes it the first sheet.
    for (const std::size_t at : {std::size_t{1}, std::size_t{0}}) {
        std::vector<TFixtureSheet> sheets = ItemFixtureSheets();
        sheets.insert(sheets.begin() + static_cast<std::ptrdiff_t>(at), broken);
        const std::string path = PathOf("items.xlsx");
        WriteItemWorkbook(path, sheets, defaultLang);
        const TReadOptions options = EverySheet();
        const std::vector<TItemSource> sources = CutIntoItems(Sheets(path, options), options);
        std::vector<std::string> names{"posture", "gait", "balance"};
        names.insert(names.begin() + static_cast<std::ptrdiff_t>(at), "broken");
        ASSERT_EQ(names, Names(sources));
        // `ArrangeItem` throws for the broken source; `FileErrorOf` captures both language texts
        // of that error.
        const TBothTexts reason = FileErrorOf([&] { ArrangeItem(sources[at], options); });
        EXPECT_NE(std::string::npos, reason.English.find("not well-formed")) << reason.English;
        EXPECT_NE(reason.English, reason.German);
        // `ArrangeItems` does not throw; it keeps one entry per source and stores the failure in
        // that entry.
        const std::vector<TNamedItemTable> tables = ArrangeItems(sources, options);
        ASSERT_EQ(4u, tables.size());
        EXPECT_EQ(reason.German, tables[at].Failure.value().In(deutschLang));
        // Index 2 is "gait" in both layouts (posture, broken, gait or broken, posture, gait), so
        // it must arrange with its 3 raters.
        EXPECT_FALSE(tables[2].Failure);
        EXPECT_EQ(3, tables[2].Table.Raters);
    }
}

// Every sheet cut by its item column: "sheet:item"; a sheet without the column names why,
// while a file read alone without it is refused.
TEST_F(TItemSourcesTest, EverySheetCutByItemColumn)
{
    using R = std::vector<TFixtureCell>;
    const std::vector<TFixtureSheet> sheets{
        {"day 1",
         {R{"muscle", "coding", "rater", "score"}, R{"biceps", 1.0, "x", 3.0},
          R{"biceps", 1.0, "y", 4.0}, R{"deltoid", 1.0, "x", 5.0}, R{"biceps", 2.0, "x", 6.0}},
         {}},
        {"notes", {R{"coding", "rater", "score"}, R{1.0, "x", 2.0}}, {}},
        {"day 2", {R{"muscle", "coding", "rater", "score"}, R{"deltoid", 1.0, "x", 7.0}}, {}},
    };
    const std::string path = PathOf("items.xlsx");
    WriteItemWorkbook(path, sheets, deutschLang);
    TReadOptions options = EverySheet();
    // The long layout with item column "Muscle" matches the header "muscle", so the case of the
    // name does not matter.
    options.Layout = TTableLayout::tl_Long;
    options.ItemColumn = "Muscle";
    const std::vector<TItemSource> sources = CutIntoItems(Sheets(path, options), options);
    // Each item of a sheet is named "sheet:item". "notes" lacks the column and stays one source
    // under its own name.
    ASSERT_EQ((std::vector<std::string>{"day 1:biceps", "day 1:deltoid", "notes", "day 2:deltoid"}),
              Names(sources));
    // Biceps of "day 1" gives coding 1 with x=3, y=4 and coding 2 with x=6 only. That makes rows
    // of codings and columns of raters, with an empty cell where y gave no score.
    EXPECT_EQ("3\t4\r\n6\t\r\n", TableText(ArrangeItem(sources[0], options)));
    // The notes source fails only when it is arranged, with a message naming the missing column.
    EXPECT_NE(std::string::npos,
              FileErrorOf([&] { ArrangeItem(sources[2], options); }).English.find("'Muscle'"));

    TReadOptions alone = options;
    alone.Sheet.NameOrNumber = "notes";
    // Read alone, a sheet without the item column makes `CutIntoItems` throw instead of keeping a
    // named failure.
    const std::vector<TItemSheet> notes = Sheets(path, alone);
    EXPECT_THROW(CutIntoItems(notes, alone), TRatingFileError);
    // The wide layout ignores an item column.
    alone.Layout = TTableLayout::tl_Wide;
    EXPECT_FALSE(ReadsItems(alone));
    EXPECT_EQ(1u, CutIntoItems(Sheets(path, alone), alone).size());
}

// `ItemColumnNamed` returns the column's 1-based number as text, or "" when no header names an
// item. `NamesItemColumn` also needs a rater column.
TEST(ItemSources, ItemColumnByName)
{
    using R = std::vector<TFixtureCell>;
    TFileContent content;
    content.Grid = GridOf({R{"Coding", "ITEM", "Rater", "Score"}, R{1.0, "a", "x", 2.0}});
    // "ITEM" is the second header, so "2".
    EXPECT_EQ("2", ItemColumnNamed(content));
    EXPECT_TRUE(NamesItemColumn(content));
    content.Grid = GridOf({R{"Coding", "muscle", "Rater", "Score"}});
    EXPECT_EQ("", ItemColumnNamed(content));
    EXPECT_FALSE(NamesItemColumn(content));
    // A wide table naming an item but no rater column is no file of items.
    content.Grid = GridOf({R{"item", "Ann", "Ben"}});
    EXPECT_FALSE(NamesItemColumn(content));
    EXPECT_EQ("1", ItemColumnNamed(content));
}

// A long file of many items, some of which repeat a coding-rater pair.
std::string ManyItems(int items)
{
    // Each item has 3 codings by 2 raters, 6 rows in all, with score (item+coding)%7; for example
    // item 2, coding 3 scores 5.
    std::string text = "item,coding,rater,score\r\n";
    for (int item = 0; item < items; ++item) {
        for (int coding = 1; coding <= 3; ++coding) {
            for (const char *rater : {"x", "y"})
                text += "q" + std::to_string(item) + "," + std::to_string(coding) + "," + rater +
                        "," + std::to_string((item + coding) % 7) + "\r\n";
        }
        // Items 0, 9, 18 and so on get a second score for coding 1, rater x. This duplicate makes
        // that item fail to arrange.
        if (item % 9 == 0)
            text += "q" + std::to_string(item) + ",1,x,5\r\n";
    }
    return text;
}

// Long-layout options that cut by the "item" column.
TReadOptions ByItem()
{
    TReadOptions options;
    options.Layout = TTableLayout::tl_Long;
    options.ItemColumn = "item";
    return options;
}

// Arranged on several threads, the items are those one thread gives, in the same order.
TEST(ItemSources, ArrangedOnThreadsAsOnOne)
{
    const std::string text = ManyItems(40);
    const TReadOptions options = ByItem();
    const std::vector<TItemSource> sources =
        CutIntoItems(ReadItemSheets(text, "items.csv", options, PointFormat, 1), options);
    // The same sources are arranged on 1 and on 3 threads; every result must match in order,
    // failure and table.
    const std::vector<TNamedItemTable> one = ArrangeItems(sources, options, 1);
    const std::vector<TNamedItemTable> three = ArrangeItems(sources, options, 3);
    ASSERT_EQ(40u, one.size());
    ASSERT_EQ(one.size(), three.size());
    for (std::size_t i = 0; i < one.size(); ++i) {
        EXPECT_EQ(one[i].Name, three[i].Name);
        // Of 40 items, numbers 0, 9, 18, 27 and 36 repeat a pair and must fail; no other item may.
        EXPECT_EQ(i % 9 == 0, one[i].Failure.has_value()) << one[i].Name;
        EXPECT_EQ(one[i].Failure.has_value(), three[i].Failure.has_value()) << one[i].Name;
        if (!one[i].Failure) {
            EXPECT_EQ(TableText(one[i].Table), TableText(three[i].Table)) << one[i].Name;
        }
    }
}

// A raised cancel flag stops the pieces of a long file read on threads, and the arranging.
TEST(ItemSources, CancelStopsReadingAndArranging)
{
    // Large enough to be read in pieces.
    const std::string text = ManyItems(3000);
    const TReadOptions options = ByItem();
    // The flag is already raised, so no stage may finish.
    const std::atomic<bool> cancel{true};
    EXPECT_THROW(ReadItemSheets(text, "items.csv", options, PointFormat, 2, &cancel),
                 TCalculationCancelled);
    // Read again without the flag, the sources are ready for the arranging to be cancelled on its
    // own.
    const std::vector<TItemSource> sources =
        CutIntoItems(ReadItemSheets(text, "items.csv", options, PointFormat, 2), options);
    EXPECT_THROW(ArrangeItems(sources, options, 2, &cancel), TCalculationCancelled);
}

} // namespace
