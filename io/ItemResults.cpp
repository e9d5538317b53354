#include "ItemResults.h"

#include "FileInput.h"
#include "ICCDetails.h"
#include "ICCReport.h"
#include "ItemSplit.h"
#include "QV_ICCCalculationUnit.h"
#include "RatingFileError.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <memory>
#include <span>
#include <string_view>
#include <thread>

namespace {

std::string CsvField(const std::string &text, char delimiter)
{
    if (delimiter == '\t') {
        std::string plain = text;
        std::replace_if(
            plain.begin(), plain.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; },
            ' ');
        return plain;
    }
    if (text.find_first_of(",\"\n\r") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

std::string CsvNumber(const TICCValue &value)
{
    return value.Defined ? ShortestNumberText(value.Value) : std::string();
}

bool SameName(std::string_view text, std::string_view name)
{
    return std::equal(text.begin(), text.end(), name.begin(), name.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == b;
    });
}

// An item column and a rater column named in the first row: a wide table never names a rater.
bool NamesItemColumn(const TFileContent &content)
{
    const TCellGrid &grid = content.Grid;
    if (grid.RowCount() == 0)
        return false;
    bool item = false;
    bool rater = false;
    for (const TCell cell : grid.Row(0)) {
        if (cell.Kind() != TCellKind::ck_Text)
            continue;
        const std::string_view text = grid.Text(cell);
        item = item || SameName(text, "item");
        rater = rater || SameName(text, "rater") || SameName(text, "bewerter") ||
                SameName(text, "beurteiler");
    }
    return item && rater;
}

} // namespace

std::string IccsUndefinedMessage(const TICCCalculation &calculation, TSelectedLang language)
{
    return std::string(language == deutschLang
                           ? "Der ICC ist f\u00fcr diese Tabelle nicht sch\u00e4tzbar: "
                           : "The ICC cannot be estimated for this table: ") +
           RemlFailureText(calculation.RemlFailure(), language) + ".";
}

TItemResult ComputeItemResult(TICCCalculation &calculation, double confidence,
                              TSelectedLang language)
{
    TItemResult result;
    result.Codings = calculation.maxcoding();
    result.Raters = calculation.maxrater();
    calculation.DoCalculation();
    if (!calculation.ICCsDefined()) {
        result.Error = IccsUndefinedMessage(calculation, language);
        return result;
    }
    result.Missing = calculation.ScoresMissing();
    result.Method = calculation.Method();
    result.Analysis = ComputeICCAnalysis(calculation, confidence);
    // A table with nothing to analyse reports zeros; as an item it names why it has no ICC.
    result.Computed = result.Analysis->Main.AnovaDefined;
    if (!result.Computed)
        result.Error = UndefinedReasonText(result.Analysis->Main.AnovaReason, language);
    return result;
}

TMeasurementError ItemMeasurementError(const TItemResult &result)
{
    return ComputeMeasurementError(result.Analysis->Main, TICCFormKind::fk_ICCA1);
}

const char *ItemMethodName(TICCMethod method)
{
    return method == TICCMethod::im_Reml ? "reml" : "anova";
}

std::string ItemsDelimitedText(const std::vector<std::string> &names,
                               const std::vector<TItemResult> &results, char delimiter)
{
    std::vector<std::string> header{"item", "codings", "raters", "scores_missing", "method"};
    for (const TICCFormKind kind : ICCFormKinds) {
        const std::string name = ICCFormName(kind);
        header.insert(header.end(), {name, name + " lower", name + " upper"});
    }
    header.insert(header.end(), {"sem", "mdc95", "error"});
    std::string text;
    const auto line = [&](const std::vector<std::string> &cells) {
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (i > 0)
                text += delimiter;
            text += CsvField(cells[i], delimiter);
        }
        text += '\n';
    };
    line(header);
    for (std::size_t i = 0; i < names.size(); ++i) {
        const TItemResult &r = results[i];
        std::vector<std::string> cells{names[i], std::to_string(r.Codings),
                                       std::to_string(r.Raters)};
        if (!r.Computed) {
            cells.resize(header.size());
            cells.back() = r.Error;
            line(cells);
            continue;
        }
        cells.push_back(std::to_string(r.Missing));
        cells.emplace_back(ItemMethodName(r.Method));
        for (const TICCFormKind kind : ICCFormKinds) {
            const TICCForm &form = r.Analysis->Main.Form(kind);
            cells.insert(cells.end(),
                         {CsvNumber(form.Estimate), CsvNumber(form.Lower), CsvNumber(form.Upper)});
        }
        const TMeasurementError error = ItemMeasurementError(r);
        cells.insert(cells.end(), {CsvNumber(error.Sem), CsvNumber(error.Mdc95), std::string()});
        line(cells);
    }
    return text;
}

void RunItemsInParallel(std::size_t count, std::size_t threads,
                        const std::function<void(std::size_t)> &work)
{
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t workers =
        std::min<std::size_t>(threads == 0 ? cores : threads, std::max<std::size_t>(count, 1));
    std::atomic<std::size_t> next{0};
    const auto loop = [&] {
        for (std::size_t i = next++; i < count; i = next++)
            work(i);
    };
    std::vector<std::jthread> pool;
    for (std::size_t w = 1; w < workers; ++w)
        pool.emplace_back(loop);
    loop();
}

std::vector<TNamedItemTable> ReadItemTables(const std::string &path,
                                            const TNumberFormat &localeFormat)
{
    const std::string name = FileDisplayName(path);
    TReadOptions options;
    options.Layout = TTableLayout::tl_Long;
    auto content = std::make_shared<TFileContent>();
    // A file that cannot be read is no file of items; the plain reader says what is wrong.
    try {
        *content = ReadFileContent(ReadFileBounded(path, name), name, options, localeFormat);
    } catch (const TRatingFileError &) {
        return {};
    }
    if (!NamesItemColumn(*content))
        return {};
    const TLongContent whole = WholeLongContent(content);
    const TItemSplit split = SplitByItem(whole, options, "item");
    std::vector<TNamedItemTable> items;
    items.reserve(split.Items.size());
    for (std::size_t i = 0; i < split.Items.size(); ++i) {
        TReadOptions arrange = options;
        const TFileContent part = ItemContent(whole, split, i, arrange);
        items.push_back({split.Items[i].Name, ArrangeTable(part, arrange)});
    }
    return items;
}
