// Any bytes as pasted text: read, compute, report in both languages, write back. Every
// input runs in a '.' and in a ',' locale.
#include "FuzzCheck.h"
#include "ICCDetails.h"
#include "ICCReport.h"
#include "ICCStatistics.h"
#include "QV_ICCCalculationUnit.h"
#include "ReferenceTable.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

const TNumberFormat Formats[] = {{".", ","}, {",", "."}};

// Writing the table costs k x n whatever it holds; larger declared sizes would spend the
// fuzzer's time producing tabs.
constexpr int64_t MaxWrittenCells = int64_t{1} << 16;

// A computation error is a defined outcome; the table is read all the same.
bool Paste(TICCCalculation &table, std::string_view text, const TNumberFormat &format)
{
    try {
        table.PasteDataValues(text, format);
        return true;
    } catch (const TICCError &) {
        return false;
    }
}

bool SameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Every field lands in its cell as the plain rules read it; past a line's fields cells are empty.
void CheckCellsOfReference(const TICCCalculation &table, std::string_view text,
                           const TNumberFormat &format)
{
    const TReferenceTable reference = ReadReferenceTable(text, format);
    FUZZ_CHECK(table.maxcoding() == std::max<int64_t>(std::ssize(reference.Lines), 1));
    FUZZ_CHECK(table.maxrater() == std::max<int64_t>(reference.FirstLineFields, 1));
    for (size_t i = 0; i < reference.Lines.size(); ++i) {
        const std::vector<TNumberRead> &fields = reference.Lines[i];
        const auto coding = static_cast<int32_t>(i);
        for (size_t r = 0; r < fields.size(); ++r) {
            const bool number = fields[r].Status == TNumberReadStatus::nr_Number;
            FUZZ_CHECK(SameBits(table.GetEventData(static_cast<int32_t>(r), coding),
                                number ? fields[r].Value : MissingValue));
        }
        for (auto r = static_cast<int32_t>(fields.size()); r < table.maxrater(); ++r)
            FUZZ_CHECK(!table.HasEventData(r, coding));
    }
}

void CheckResultsFinite(const TICCCalculation &table)
{
    for (const double value : {table.ICCNotAdjusted(), table.ICCAdjusted(), table.ICCmNotAdjusted(),
                               table.ICCmAdjusted(), table.OverallAverage()})
        FUZZ_CHECK(std::isfinite(value));
}

// Single-measure ICCs lie in [-1, 1]: REML's in [0, 1] as its components are never negative,
// the consistency ICC of the ANOVA in [-1/(k - 1), 1]. The ANOVA's agreement ICC keeps only its
// upper bound: with two codings it can fall far below -1 (for example 2 x 2 tables whose rater
// and coding mean squares are tiny against the error), and complete tables keep their figures.
void CheckSingleMeasureRange(const TICCCalculation &table)
{
    constexpr double slack = 1e-9; // sums of squares are rounded to ten decimals
    const double agreement = table.ICCNotAdjusted();
    const double consistency = table.ICCAdjusted();
    FUZZ_CHECK(agreement <= 1 + slack && consistency <= 1 + slack);
    FUZZ_CHECK(consistency >= -1 - slack);
    if (table.Method() == TICCMethod::im_Reml)
        FUZZ_CHECK(agreement >= 0 && consistency >= 0);
}

void CheckReports(const TICCCalculation &table, const TNumberFormat &format)
{
    const std::vector<std::string> english = BuildICCReport(table, defaultLang, format);
    const std::vector<std::string> german = BuildICCReport(table, deutschLang, format);
    FUZZ_CHECK(english.size() == german.size());
    FUZZ_CHECK(english[3] == german[3] && english[11] == german[11]);
}

void CheckStatistics(const TICCCalculation &table, const TNumberFormat &format)
{
    const TICCStatistics statistics = ComputeICCStatistics(table);
    for (const TICCForm &form : statistics.Forms) {
        for (const TICCValue &value : {form.Estimate, form.Lower, form.Upper})
            FUZZ_CHECK(!value.Defined || std::isfinite(value.Value));
    }
    const TICCAnalysis analysis = ComputeICCAnalysis(table);
    for (const TICCForm &form : analysis.Main.Forms) {
        for (const TICCValue &value : {form.Estimate, form.Lower, form.Upper})
            FUZZ_CHECK(!value.Defined || std::isfinite(value.Value));
    }
    FUZZ_CHECK(!analysis.ComponentsDefined || analysis.Method == TICCMethod::im_Anova ||
               (analysis.Components.Codings >= 0 && analysis.Components.Raters >= 0 &&
                analysis.Components.Error >= 0));
    for (const TSelectedLang language : {defaultLang, deutschLang}) {
        for (const TDetailsTable &details : {BuildICCDetails(statistics, language, format),
                                             BuildICCDetails(analysis, language, format)}) {
            FUZZ_CHECK(!DetailsAsTabText(details).empty());
            FUZZ_CHECK(!DetailsAsPlainText(details).empty());
        }
    }
}

// The cells of written text in order, lines run together.
std::vector<std::string_view> WrittenCells(std::string_view text)
{
    std::vector<std::string_view> cells;
    size_t begin = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\t' || text[i] == '\r') {
            cells.push_back(text.substr(begin, i - begin));
            i += text[i] == '\r';
            begin = i + 1;
        }
    }
    return cells;
}

// The largest doubles round up beyond the range when cut to 15 digits, so their written text
// overflows when read; any other cell must come back as it was written.
bool SameCell(std::string_view written, std::string_view rewritten, const TNumberFormat &format)
{
    return written == rewritten || (rewritten.empty() && ReadNumber(written, format).Status ==
                                                             TNumberReadStatus::nr_Overflow);
}

// What is written reads back as the same table and writes as the same text.
void CheckWrittenTextReadsBack(const TICCCalculation &table, const TNumberFormat &format)
{
    if (int64_t{table.maxrater()} * table.maxcoding() > MaxWrittenCells)
        return;
    const std::string written = table.GetDataAsClipboardFormat(format);
    TICCCalculation reread;
    Paste(reread, written, format);
    FUZZ_CHECK(reread.maxrater() == table.maxrater());
    FUZZ_CHECK(reread.maxcoding() == table.maxcoding());
    const std::string rewritten = reread.GetDataAsClipboardFormat(format);
    if (rewritten == written)
        return;
    const std::vector<std::string_view> cells = WrittenCells(written);
    const std::vector<std::string_view> recells = WrittenCells(rewritten);
    FUZZ_CHECK(cells.size() == recells.size());
    for (size_t i = 0; i < cells.size(); ++i)
        FUZZ_CHECK(SameCell(cells[i], recells[i], format));
}

void RunIn(std::string_view text, const TNumberFormat &format)
{
    TICCCalculation table;
    const bool computed = Paste(table, text, format);
    CheckCellsOfReference(table, text, format);
    if (computed) {
        CheckResultsFinite(table);
        CheckSingleMeasureRange(table);
    }
    CheckReports(table, format);
    CheckStatistics(table, format);
    CheckWrittenTextReadsBack(table, format);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    for (const TNumberFormat &format : Formats)
        RunIn(text, format);
    return 0;
}
