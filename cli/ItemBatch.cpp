#include "ItemBatch.h"

#include "CliError.h"
#include "CliInput.h"
#include "CliLocale.h"
#include "CliOutput.h"
#include "ICCDetails.h"
#include "ICCStatistics.h"
#include "ItemResults.h"
#include "ItemSplit.h"
#include "JsonWriter.h"
#include "MeasurementError.h"
#include "QV_ICCCalculationUnit.h"
#include "RatingFileError.h"
#include "RatingFileReader.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

namespace {

// One table to compute: a whole file or sheet, or one item of a long file.
struct TItemJob
{
    std::string Name;
    std::shared_ptr<const TFileContent> Content;
    std::shared_ptr<const TItemSplit> Split; // null for a whole file
    std::size_t Index = 0;
};

// The figures the window's Items tab shows too, and the JSON object of --format jsonl.
struct TCliItemResult : TItemResult
{
    std::string Json;
};

TReadOptions BatchReadOptions(const TCliOptions &options)
{
    TReadOptions read;
    read.Format = options.InputFormat.value_or(TInputFormat::if_Auto);
    read.Sheet = options.Sheet;
    read.Layout = options.Layout;
    read.Header = options.Header;
    read.Labels = options.Labels;
    read.LongColumns = options.LongColumns;
    if (options.DecimalSeparator)
        read.DecimalSeparator = options.DecimalSeparator;
    return read;
}

std::string SourceName(const std::string &path, bool several, const std::string &part)
{
    if (!several)
        return part;
    return part.empty() ? path : path + ":" + part;
}

// Reads every FILE (and sheet) once and lists its items in input order.
std::vector<TItemJob> CollectJobs(const TCliOptions &options, const TNumberFormat &format)
{
    const TReadOptions read = BatchReadOptions(options);
    const bool severalFiles = options.InputPaths.size() > 1;
    const bool everySheet = options.Sheet.NameOrNumber == "all";
    std::vector<std::string> paths = options.InputPaths;
    if (paths.empty())
        paths.emplace_back("-");
    std::vector<TItemJob> jobs;
    for (const std::string &path : paths) {
        const std::string bytes(ReadAllInput(path).View());
        TReadOptions first = read;
        if (everySheet)
            first.Sheet.NameOrNumber.clear();
        std::vector<std::shared_ptr<const TFileContent>> contents;
        std::vector<std::string> partNames;
        auto content =
            std::make_shared<const TFileContent>(ReadFileContent(bytes, path, first, format));
        if (everySheet && content->SheetNames.size() > 1) {
            for (std::size_t sheet = 0; sheet < content->SheetNames.size(); ++sheet) {
                TReadOptions one = read;
                one.Sheet.NameOrNumber = std::to_string(sheet + 1);
                contents.push_back(sheet == 0 ? content
                                              : std::make_shared<const TFileContent>(
                                                    ReadFileContent(bytes, path, one, format)));
                partNames.push_back(content->SheetNames[sheet]);
            }
        } else {
            contents.push_back(content);
            partNames.push_back(everySheet && !content->SheetNames.empty()
                                    ? content->SheetNames.front()
                                    : std::string());
        }
        const bool named = severalFiles || contents.size() > 1;
        for (std::size_t c = 0; c < contents.size(); ++c) {
            const std::string source = SourceName(path, named, partNames[c]);
            if (!options.ItemColumn) {
                jobs.push_back({source.empty() ? path : source, contents[c], nullptr, 0});
                continue;
            }
            auto split = std::make_shared<const TItemSplit>(
                SplitByItem(*contents[c], read, *options.ItemColumn));
            for (std::size_t i = 0; i < split->Items.size(); ++i) {
                const std::string &item = split->Items[i].Name;
                jobs.push_back(
                    {source.empty() ? item : source + ":" + item, contents[c], split, i});
            }
        }
    }
    return jobs;
}

TCliItemResult RunItem(const TItemJob &job, const TCliOptions &options, const TReadOptions &read)
{
    TCliItemResult result;
    TICCCalculation calculation;
    try {
        TReadOptions arrange = read;
        TImportedTable table;
        if (job.Split) {
            const TFileContent part = ItemContent(*job.Content, *job.Split, job.Index, arrange);
            table = ArrangeTable(part, arrange);
        } else {
            table = ArrangeTable(*job.Content, arrange);
        }
        StoreInCalculation(std::move(table), calculation);
        static_cast<TItemResult &>(result) =
            ComputeItemResult(calculation, options.Confidence, options.Language);
        // Whatever has ICCs has its object, as a single run of the table would print it.
        if (result.Analysis && options.Format == TOutputFormat::of_Jsonl)
            result.Json = ResultsAsJson(calculation, options.Confidence);
    } catch (const TRatingFileError &error) {
        result.Error = error.Message(options.Language);
    } catch (const std::bad_alloc &) {
        result.Error = "not enough memory to read and compute this table";
    } catch (const std::exception &error) {
        result.Error = error.what();
    }
    return result;
}

std::vector<TCliItemResult> RunJobs(const std::vector<TItemJob> &jobs, const TCliOptions &options)
{
    const TReadOptions read = BatchReadOptions(options);
    std::vector<TCliItemResult> results(jobs.size());
    // Each item is written by exactly one worker into its own slot: the order stays the input's.
    RunItemsInParallel(jobs.size(), options.Threads.value_or(0),
                       [&](std::size_t i) { results[i] = RunItem(jobs[i], options, read); });
    return results;
}

// ---- output

struct TBatchTexts
{
    const char *Columns[8];
    const char *Failed;
};

const TBatchTexts EnglishBatchTexts{
    {"Item", "Codings", "Raters", "Missing", "Method", "SEM", "MDC95", "Note"}, "not computed: "};
const TBatchTexts GermanBatchTexts{
    {"Item", "Kodierungen", "Rater", "Fehlend", "Methode", "SEM", "MDC95", "Hinweis"},
    "nicht berechnet: "};

std::string DelimitedText(const std::vector<TItemJob> &jobs,
                          const std::vector<TCliItemResult> &results, char delimiter)
{
    std::vector<std::string> names;
    names.reserve(jobs.size());
    for (const TItemJob &job : jobs)
        names.push_back(job.Name);
    return ItemsDelimitedText(names, {results.begin(), results.end()}, delimiter);
}

std::string FormCell(const TICCForm &form, const TNumberFormat &format)
{
    if (!form.Estimate.Defined)
        return "-";
    std::string cell = FormatICCValue(form.Estimate.Value, format);
    if (form.Lower.Defined && form.Upper.Defined)
        cell += " [" + FormatICCValue(form.Lower.Value, format) + "; " +
                FormatICCValue(form.Upper.Value, format) + "]";
    return cell;
}

std::string ValueCell(const TICCValue &value, const TNumberFormat &format)
{
    return value.Defined ? FormatICCValue(value.Value, format) : "-";
}

std::string SummaryText(const std::vector<TItemJob> &jobs,
                        const std::vector<TCliItemResult> &results, const TCliOptions &options,
                        const TNumberFormat &format)
{
    const TBatchTexts &texts =
        options.Language == deutschLang ? GermanBatchTexts : EnglishBatchTexts;
    TDetailsTable table;
    TDetailsRow header(texts.Columns, texts.Columns + 5);
    for (const TICCFormKind kind : ICCFormKinds)
        header.emplace_back(ICCFormName(kind));
    header.insert(header.end(), {texts.Columns[5], texts.Columns[6], texts.Columns[7]});
    table.push_back(std::move(header));
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        const TCliItemResult &r = results[i];
        TDetailsRow row{jobs[i].Name, std::to_string(r.Codings), std::to_string(r.Raters)};
        if (!r.Computed) {
            row.resize(13, "-");
            row.push_back(texts.Failed + r.Error);
            table.push_back(std::move(row));
            continue;
        }
        row.push_back(std::to_string(r.Missing));
        row.emplace_back(ItemMethodName(r.Method));
        for (const TICCFormKind kind : ICCFormKinds)
            row.push_back(FormCell(r.Analysis->Main.Form(kind), format));
        const TMeasurementError error = ItemMeasurementError(r);
        row.push_back(ValueCell(error.Sem, format));
        row.push_back(ValueCell(error.Mdc95, format));
        table.push_back(std::move(row));
    }
    return DetailsAsPlainText(table);
}

std::string JsonString(const std::string &text)
{
    TJsonWriter json;
    json.String(text);
    return json.TakeText();
}

std::string JsonLinesText(const std::vector<TItemJob> &jobs,
                          const std::vector<TCliItemResult> &results)
{
    std::string text;
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        const TCliItemResult &r = results[i];
        text += "{\"item\":" + JsonString(jobs[i].Name);
        if (r.Json.empty()) {
            text += ",\"error\":" + JsonString(r.Error) + "}\n";
            continue;
        }
        // The object of --format json for the item's table, with the item's name in front.
        text += ',';
        text.append(r.Json, 1);
    }
    return text;
}

} // namespace

TItemBatchOutput RunItemBatch(const TCliOptions &options)
{
    const TNumberFormat format = CliNumberFormat(options.DecimalSeparator);
    std::vector<TItemJob> jobs;
    try {
        jobs = CollectJobs(options, format);
    } catch (const TRatingFileError &error) {
        throw TCliError(error.Message(options.Language));
    }
    const std::vector<TCliItemResult> results = RunJobs(jobs, options);
    TItemBatchOutput output;
    output.Items = jobs.size();
    output.Computed = static_cast<std::size_t>(std::count_if(
        results.begin(), results.end(), [](const TCliItemResult &r) { return r.Computed; }));
    switch (options.Format) {
    case TOutputFormat::of_Csv:
        output.Text = DelimitedText(jobs, results, ',');
        break;
    case TOutputFormat::of_Tsv:
        output.Text = DelimitedText(jobs, results, '\t');
        break;
    case TOutputFormat::of_Jsonl:
        output.Text = JsonLinesText(jobs, results);
        break;
    default:
        output.Text = SummaryText(jobs, results, options, format);
        break;
    }
    return output;
}
