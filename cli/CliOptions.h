#pragma once

#include "AgreementCoefficient.h"
#include "AgreementWeights.h"
#include "ICCMethods.h"
#include "ICCStatistics.h"
#include "RatingFileReader.h"
#include "RatingFileWriter.h"
#include "SelectedLang.h"
#include "TextInterpretation.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

enum class TOutputFormat
{
    of_Report,
    of_Data,
    of_Json,
    of_Details,
    of_Agreement,
    of_Methods,
    of_Markdown,
    of_Html,
    // One row per item.
    of_Summary,
    of_Csv,
    of_Tsv,
    of_Jsonl
};

struct TCliOptions
{
    TSelectedLang Language = defaultLang;
    TOutputFormat Format = TOutputFormat::of_Report;
    std::optional<std::string> DecimalSeparator;
    // Whether the first line names the raters and the first column the codings.
    TInterpretChoice Header = TInterpretChoice::ic_Auto;
    TInterpretChoice Labels = TInterpretChoice::ic_Auto;
    // The level of the confidence intervals of the details, strictly between 0 and 1.
    double Confidence = DefaultConfidence;
    // The form of the methods paragraph and the reports.
    TICCFormKind Form = TICCFormKind::fk_ICCA1;
    // The paragraph reports the form's measurement error as well.
    bool MeasurementError = false;
    // The agreement's chosen weights; none gives the fixed weighted figures alone.
    std::optional<TWeightKind> Weights;
    // Unset: the categories' values.
    std::optional<TWeightBasis> WeightsBy;
    // The codings the agreement's codings were sampled from; unset for an infinite population.
    std::optional<double> Population;
    // The agreement coefficient of the items' column or of the methods paragraph.
    std::optional<TAgreementCoefficient> Agreement;
    // "-" reads standard input.
    std::string InputPath = "-";
    // Every FILE given, in order; several make each file an item.
    std::vector<std::string> InputPaths;
    // The long layout's item column: one table per item.
    std::optional<std::string> ItemColumn;
    // Workers for the items; none means one per core.
    std::optional<unsigned> Threads;
    // Not given: standard input is the clipboard layout and a file is recognised.
    std::optional<TInputFormat> InputFormat;
    TSheetChoice Sheet;
    // None: the layout the input's first row names, wide where it names none.
    std::optional<TTableLayout> Layout;
    TLongColumns LongColumns;
    // Where --save writes the table it read.
    std::optional<std::string> SavePath;
    TCsvStyle CsvStyle = TCsvStyle::cs_Comma;
    // --plan: the codings a study needs instead of reading a table.
    bool Plan = false;
    std::optional<double> ExpectedIcc;
    std::optional<int32_t> PlanRaters;
    std::optional<double> CiWidth;
    std::optional<double> PlanCodings;
    bool ShowHelp = false;
    bool ShowVersion = false;
};

// Whether the options ask for one result per item: an item column, several files, every sheet
// or a format of item rows.
bool IsItemBatch(const TCliOptions &options);

// The arguments after the program name; throws TCliError naming the first bad one.
TCliOptions ParseCliOptions(std::span<const std::string_view> args);

std::string CliUsageText();
