#pragma once

#include "AgreementCoefficient.h"
#include "ICCStatistics.h"
#include "ItemSources.h"
#include "MeasurementError.h"
#include "RatingFileReader.h"
#include "SelectedLang.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class TICCCalculation;

// The figures of one item's table, as raterix-cli's item rows and the window's Items tab show
// them.
struct TItemResult
{
    bool Computed = false;
    std::string Error;
    int32_t Codings = 0;
    int32_t Raters = 0;
    int64_t Missing = 0;
    TICCMethod Method = TICCMethod::im_Anova;
    std::optional<TICCAnalysis> Analysis;
    // The agreement coefficient asked for beside the ICCs; it needs no ICC, so an item whose
    // ICC failed may still have it.
    std::optional<TAgreementFigure> Agreement;
};

// The sentence a single run ends with when the table has no ICC.
std::string IccsUndefinedMessage(const TICCCalculation &calculation, TSelectedLang language);

// Computes the table and names why it has no ICC where it has none; the engine's errors reach
// the caller.
TItemResult ComputeItemResult(TICCCalculation &calculation, double confidence,
                              TSelectedLang language);

// SEM and MDC95 of the item for a form.
TMeasurementError ItemMeasurementError(const TItemResult &result, TICCFormKind form);

const char *ItemMethodName(TICCMethod method);

// One line per item after a header: item, codings, raters, scores missing, method, every form
// with its bounds, SEM and MDC95 of semForm (the header names the form and the SEM's formula),
// where asked the agreement coefficient with its SE and bounds (named as --agreement names it),
// and the reason an item was not computed.
std::string ItemsDelimitedHeader(char delimiter, TICCFormKind semForm,
                                 std::optional<TAgreementCoefficient> agreement = std::nullopt);
std::string ItemDelimitedLine(const std::string &name, const TItemResult &result, char delimiter,
                              TICCFormKind semForm,
                              std::optional<TAgreementCoefficient> agreement = std::nullopt);
std::string ItemsDelimitedText(const std::vector<std::string> &names,
                               const std::vector<TItemResult> &results, char delimiter,
                               TICCFormKind semForm);

// Calls work(i) for i in [0, count) on up to `threads` threads (one per core when 0); each
// index runs exactly once, so results written by index keep the input's order.
void RunItemsInParallel(std::size_t count, std::size_t threads,
                        const std::function<void(std::size_t)> &work);
