/*
 * Computes many rating tables as one batch. CollectJobs reads each input once and lists its tables
 * as named jobs. ComputeJobs spreads the jobs over worker threads; each worker computes an item
 * with RunItem and formats it at once with ItemOutput. RunJobs then joins the pieces under a
 * header for csv and tsv, without one for jsonl, or builds an aligned summary table otherwise.
 * RunItem turns a failing item into that item's error text, so the batch goes on. Only a file that
 * cannot be read stops the whole run.
 */
#include "ItemBatch.h"

#include "AgreementDetails.h"
#include "AgreementOutput.h"
#include "Catalogue.h"
#include "CliError.h"
#include "CliInput.h"
#include "CliLocale.h"
#include "CliOutput.h"
#include "ICCDetails.h"
#include "ICCStatistics.h"
#include "ItemSources.h"
#include "JsonWriter.h"
#include "MeasurementErrorDetails.h"
#include "OnDemandLibrary.h"
#include "QV_ICCCalculationUnit.h"
#include "RatingFileError.h"
#include "RatingFileOpen.h"
#include "RatingFileReader.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

// One table to compute, named for the output.
struct TItemJob
{
    std::string Name;
    TNamedItemTable Item;
};

// Adds the jsonl object, which is formatted while the item's calculation still exists, since the
// calculation is gone once RunItem returns.
struct TCliItemResult : TItemResult
{
    // Left empty when the item failed or the format is not jsonl; JsonLine picks the error form on
    // emptiness.
    std::string Json; // --format jsonl only
};

// The agreement on the item's table where the options ask for a coefficient of it, whose figure
// goes to the result.
std::optional<TAgreementStatistics> ItemAgreement(const TICCCalculation &calculation,
                                                  const TCliOptions &options,
                                                  TCliItemResult &result)
{
    // Without a coefficient chosen, result.Agreement keeps its default.
    if (!options.Agreement)
        return std::nullopt;
    TAgreementStatistics statistics =
        ComputeAgreementStatistics(calculation, CliAgreementOptions(options, calculation));
    // Only the chosen coefficient's figure is kept in the result; the full statistics go back for
    // the jsonl object.
    result.Agreement = AgreementFigureOf(statistics, *options.Agreement);
    return statistics;
}

// An item's part of the output, formatted by the worker that computed it.
struct TItemOutput
{
    // Copied from the item's result; RunJobs counts these to decide whether the batch failed.
    bool Computed = false;
    std::string Line; // csv, tsv and jsonl
    TDetailsRow Row;  // summary
};

// A table's name in the output: the file's path where it has no name of its own within the
// file or where there are several files.
std::string JobName(const std::string &path, bool several, const std::string &name)
{
    // With path "a.csv": an unnamed table is "a.csv"; a table named "x" is "x" with one file and
    // "a.csv:x" with several.
    if (name.empty())
        return path;
    return several ? path + ":" + name : name;
}

std::size_t Threads(const TCliOptions &options)
{
    // hardware_concurrency may return 0, so the max keeps at least one thread; a value given by
    // the options wins.
    return options.Threads.value_or(std::max(1u, std::thread::hardware_concurrency()));
}

// Reads every FILE (and sheet) once and lists its tables in input order.
std::vector<TItemJob> CollectJobs(const TCliOptions &options, const TNumberFormat &format)
{
    TOpenRequest request;
    request.Options = CliReadOptions(options);
    request.Shape = TOpenShape::os_Items;
    // The layout is guessed only when no layout option was given.
    request.RecogniseLayout = !options.Layout.has_value();
    request.LocaleFormat = format;
    request.Threads = Threads(options);
    const bool severalFiles = options.InputPaths.size() > 1;
    std::vector<std::string> paths = options.InputPaths;
    // With no FILE given, standard input is read under the name "-".
    if (paths.empty())
        paths.emplace_back("-");
    std::vector<TItemJob> jobs;
    for (const std::string &path : paths) {
        TOpenedFile opened;
        try {
            // Each input is read whole and opened once. A read error becomes an input error naming
            // the path; TRatingFileError from opening passes up to RunItemBatch.
            opened = OpenRatingFile(ReadAllInput(path, options.Language), path, request);
        } catch (const TFileReadError &error) {
            throw InputError(path, error, options.Language);
        }
        for (TNamedItemTable &item : opened.Items) {
            std::string name = JobName(path, severalFiles, item.Name);
            // The tables are moved out of opened, which is dropped at the end of this iteration.
            jobs.push_back({std::move(name), std::move(item)});
        }
    }
    return jobs;
}

TCliItemResult RunItem(TItemJob &job, const TCliOptions &options)
{
    TCliItemResult result;
    // A table the reader could not build carries only its failure. The error text is in the chosen
    // language, and Computed stays false.
    if (const std::optional<TBilingual> &failure = job.Item.Failure) {
        result.Error = failure->In(options.Language);
        return result;
    }
    TICCCalculation calculation;
    try {
        // The table is moved out of the job, so a job can be run only once.
        StoreInCalculation(std::move(job.Item.Table), calculation);
        result.Codings = calculation.maxcoding();
        result.Raters = calculation.maxrater();
        // Before the ICC, which the agreement does not need.
        const std::optional<TAgreementStatistics> agreement =
            ItemAgreement(calculation, options, result);
        calculation.DoCalculation();
        // The message a single run of this table ends with.
        if (!calculation.ICCsDefined())
            throw TICCError(IccsUndefinedMessage(calculation, options.Language));
        result.Missing = calculation.ScoresMissing();
        result.Method = calculation.Method();
        // Built only for jsonl and here, while the calculation lives; the agreement already
        // computed is reused rather than computed again.
        if (options.Format == TOutputFormat::of_Jsonl)
            result.Json = agreement ? ResultsAsJson(calculation, options, *agreement)
                                    : ResultsAsJson(calculation, options);
        // Reached only when nothing above threw, so an item that failed earlier has no analysis
        // and Computed stays false.
        result.Analysis = ComputeICCAnalysis(calculation, options.Confidence);
        // A table with nothing to analyse reports zeros; as an item it names why it has no ICC.
        result.Computed = result.Analysis->Main.AnovaDefined;
        if (!result.Computed)
            result.Error = UndefinedReasonText(result.Analysis->Main.AnovaReason, options.Language);
    } catch (const std::bad_alloc &) {
        result.Error = NotEnoughMemoryText(options.Language);
    } catch (const std::exception &error) {
        result.Error = ErrorMessage(error, options.Language);
    }
    return result;
}

// ---- output

struct TBatchTexts
{
    // Eight labels: the first five header cells, the SEM and MDC95 labels (which get the form name
    // appended), and the note column.
    const char *Columns[8];
    const char *Failed;
    const char *Mdc;
    const char *AgreementError;
};

// The English texts are the base that TranslatedTables translates per language; their order must
// follow the member pointers passed there.
const TBatchTexts EnglishBatchTexts{
    {"Item", "Codings", "Raters", "Missing", "Method", "SEM", "MDC95", "Note"},
    "not computed: ",
    "1.96 x sqrt(2)",
    "SE"};

std::string FormCell(const TICCForm &form, const TNumberFormat &format)
{
    // The cell shape is "estimate [lower; upper]". An undefined estimate gives "-", and a missing
    // bound drops the bracket but keeps the estimate.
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

// The percent agreements read as percentages, as the details show them.
bool IsPercentAgreement(TAgreementCoefficient coefficient)
{
    return coefficient == TAgreementCoefficient::ac_PercentAgreement ||
           coefficient == TAgreementCoefficient::ac_PairwisePercentAgreement;
}

// The coefficient's cells, as an ICC form's: the estimate with its interval, then its SE.
void AddAgreementCells(TDetailsRow &row, const std::optional<TAgreementFigure> &figure,
                       const TCliOptions &options, const TNumberFormat &format)
{
    if (!options.Agreement)
        return;
    // For the percent coefficients a value of 0.85 is shown as FormatICCValue of 85 followed by
    // "%"; other coefficients show the value as it is.
    const bool percent = IsPercentAgreement(*options.Agreement);
    const auto text = [&](const TAgreementValue &value) {
        if (!value.Defined)
            return std::string("-");
        return percent ? FormatICCValue(100.0 * value.Value, format) + "%"
                       : FormatICCValue(value.Value, format);
    };
    // An item that has no figure still gets a default one, so its row keeps the agreement columns
    // the header promises.
    const TAgreementFigure shown = figure.value_or(TAgreementFigure{});
    std::string cell = text(shown.Estimate);
    if (shown.Estimate.Defined && shown.Lower.Defined && shown.Upper.Defined)
        cell += " [" + text(shown.Lower) + "; " + text(shown.Upper) + "]";
    row.push_back(std::move(cell));
    // The SE cell appears only for coefficients with a standard error, matching the header column
    // SummaryText adds under the same test.
    if (HasStandardError(*options.Agreement))
        row.push_back(text(shown.SE));
}

const TBatchTexts &BatchTexts(const TCliOptions &options)
{
    // Built once, on first use. Workers call this concurrently, and C++ initialises a
    // function-local static only once even across threads.
    static const std::vector<TBatchTexts> tables =
        TranslatedTables(EnglishBatchTexts, "ItemBatch", &TBatchTexts::Columns,
                         &TBatchTexts::Failed, &TBatchTexts::Mdc, &TBatchTexts::AgreementError);
    return tables[LanguageIndex(options.Language)];
}

TDetailsRow SummaryRow(const std::string &name, const TCliItemResult &r, const TCliOptions &options,
                       const TNumberFormat &format)
{
    // A failed row is padded with "-" to 13 cells, the width a computed row has before its
    // agreement cells. Changing the number of ICC forms or columns means changing this count.
    TDetailsRow row{name, std::to_string(r.Codings), std::to_string(r.Raters)};
    if (!r.Computed) {
        row.resize(13, "-");
        AddAgreementCells(row, r.Agreement, options, format);
        // The note goes last, after the agreement cells, as in the header.
        row.push_back(BatchTexts(options).Failed + r.Error);
        return row;
    }
    row.push_back(std::to_string(r.Missing));
    row.emplace_back(ItemMethodName(r.Method));
    for (const TICCFormKind kind : ICCFormKinds)
        row.push_back(FormCell(r.Analysis->Main.Form(kind), format));
    // The SEM and MDC95 columns are for the form chosen by the options, not one per form.
    const TMeasurementError error = ItemMeasurementError(r, options.Form);
    row.push_back(ValueCell(error.Sem, format));
    row.push_back(ValueCell(error.Mdc95, format));
    AddAgreementCells(row, r.Agreement, options, format);
    return row;
}

std::string JsonString(const std::string &text)
{
    TJsonWriter json;
    json.String(text);
    return json.TakeText();
}

std::string JsonLine(const std::string &name, const TCliItemResult &r, const TCliOptions &options)
{
    // For item "a.csv:x" the line starts {"item":"a.csv:x"; the agreement member follows when a
    // coefficient was chosen.
    std::string text = "{\"item\":" + JsonString(name);
    if (options.Agreement)
        text += "," + ChosenAgreementJsonMember(*options.Agreement,
                                                r.Agreement.value_or(TAgreementFigure{}));
    // A failed item gets an "error" member instead of the results.
    if (r.Json.empty())
        return text + ",\"error\":" + JsonString(r.Error) + "}\n";
    // The object of --format json for the item's table, with the item's name in front.
    text += ',';
    // Skipping the first character drops the item object's opening brace, so its members follow
    // the item's. For example, {"a":1} ending in LF becomes {"item":"x","a":1} ending in LF.
    text.append(r.Json, 1);
    return text;
}

TItemOutput ItemOutput(const std::string &name, const TCliItemResult &r, const TCliOptions &options,
                       const TNumberFormat &format)
{
    TItemOutput output;
    output.Computed = r.Computed;
    switch (options.Format) {
    case TOutputFormat::of_Csv:
        output.Line = ItemDelimitedLine(name, r, ',', options.Form, options.Agreement);
        break;
    case TOutputFormat::of_Tsv:
        output.Line = ItemDelimitedLine(name, r, '\t', options.Form, options.Agreement);
        break;
    case TOutputFormat::of_Jsonl:
        output.Line = JsonLine(name, r, options);
        break;
    // The summary and any other format produce a table row instead of a line.
    default:
        output.Row = SummaryRow(name, r, options, format);
        break;
    }
    return output;
}

std::vector<TItemOutput> ComputeJobs(std::vector<TItemJob> &jobs, const TCliOptions &options,
                                     const TNumberFormat &format)
{
    std::vector<TItemOutput> outputs(jobs.size());
    // There are never more workers than jobs and never fewer than one. For example, 8 threads and
    // 3 jobs give 3 workers, and 0 jobs give 1.
    const std::size_t workers =
        std::min<std::size_t>(Threads(options), std::max<std::size_t>(jobs.size(), 1));
    // Each post-increment hands out one index, so every job is taken by one worker only.
    std::atomic<std::size_t> next{0};
    // Each item is written by exactly one worker into its own slot: the order stays the input's.
    const auto work = [&] {
        // The outputs vector is sized before the threads start, so concurrent writes to distinct
        // slots never reallocate it.
        for (std::size_t i = next++; i < jobs.size(); i = next++)
            outputs[i] = ItemOutput(jobs[i].Name, RunItem(jobs[i], options), options, format);
    };
    std::vector<std::jthread> pool;
    for (std::size_t w = 1; w < workers; ++w)
        pool.emplace_back(work);
    // The calling thread is one of the workers, so the pool holds workers minus one threads.
    work();
    // Clearing joins every jthread, so all slots are written before outputs is returned.
    pool.clear();
    return outputs;
}

std::string JoinedLines(const std::vector<TItemOutput> &outputs, std::string first)
{
    // The total size is known, so the text is reserved once before appending.
    std::size_t size = first.size();
    for (const TItemOutput &output : outputs)
        size += output.Line.size();
    first.reserve(size);
    for (const TItemOutput &output : outputs)
        first += output.Line;
    return first;
}

std::string SummaryText(std::vector<TItemOutput> &outputs, const TCliOptions &options)
{
    const TBatchTexts &texts = BatchTexts(options);
    TDetailsTable table;
    table.reserve(outputs.size() + 1);
    // The first five labels come before the form columns. The SEM and MDC95 labels follow with the
    // chosen form's name appended.
    TDetailsRow header(texts.Columns, texts.Columns + 5);
    for (const TICCFormKind kind : ICCFormKinds)
        header.emplace_back(ICCFormName(kind));
    // The SEM is the chosen form's, which the columns and a closing line name.
    const std::string form = ICCFormName(options.Form);
    header.insert(header.end(), {texts.Columns[5] + (" " + form), texts.Columns[6] + (" " + form)});
    if (options.Agreement) {
        header.push_back(
            AgreementCoefficientText(*options.Agreement, options.Weights, options.Language));
        if (HasStandardError(*options.Agreement))
            header.emplace_back(texts.AgreementError);
    }
    header.emplace_back(texts.Columns[7]);
    table.push_back(std::move(header));
    // The rows are moved out, so outputs holds empty rows afterwards.
    for (TItemOutput &output : outputs)
        table.push_back(std::move(output.Row));
    // The closing line names the SEM formula of the chosen form, and MDC95 as the factor times
    // SEM.
    return DetailsAsPlainText(table) + texts.Columns[5] + (" " + form) + " = " +
           SemFormulaText(options.Form, options.Language) + "; MDC95 = " + texts.Mdc + " x SEM\n";
}

TItemBatchOutput RunJobs(std::vector<TItemJob> &jobs, const TCliOptions &options,
                         const TNumberFormat &format)
{
    std::vector<TItemOutput> outputs = ComputeJobs(jobs, options, format);
    TItemBatchOutput output;
    output.Items = jobs.size();
    // This count is what BatchFailureText and the exit status rest on; Items counts every job,
    // failed or not.
    output.Computed = static_cast<std::size_t>(std::count_if(
        outputs.begin(), outputs.end(), [](const TItemOutput &o) { return o.Computed; }));
    switch (options.Format) {
    case TOutputFormat::of_Csv:
        output.Text =
            JoinedLines(outputs, ItemsDelimitedHeader(',', options.Form, options.Agreement));
        break;
    case TOutputFormat::of_Tsv:
        output.Text =
            JoinedLines(outputs, ItemsDelimitedHeader('\t', options.Form, options.Agreement));
        break;
    case TOutputFormat::of_Jsonl:
        // jsonl has no header line, only one object per item.
        output.Text = JoinedLines(outputs, std::string());
        break;
    default:
        output.Text = SummaryText(outputs, options);
        break;
    }
    return output;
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
    return RunJobs(jobs, options, format);
}

TItemBatchOutput RunItemBatch(const TCliOptions &options, const std::string &path,
                              std::vector<TNamedItemTable> items)
{
    std::vector<TItemJob> jobs;
    for (TNamedItemTable &item : items) {
        // several is false here, so named items keep their bare names and only unnamed ones take
        // the path.
        std::string name = JobName(path, false, item.Name);
        jobs.push_back({std::move(name), std::move(item)});
    }
    return RunJobs(jobs, options, CliNumberFormat(options.DecimalSeparator));
}

std::string BatchFailureText(const TItemBatchOutput &batch, TSelectedLang language)
{
    // Items being 0 separates an empty input from one where every item failed.
    return Translate(language, "ItemBatch",
                     batch.Items == 0 ? "the input holds no item" : "no item could be computed");
}
