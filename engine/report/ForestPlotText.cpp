/*
 * Builds the forest plot of an analysis in the selected language. The main forms come from
 * BuildForestPlot, and only for a REML fit with a listwise result is the first series renamed and
 * the listwise forms added beside it.
 */
#include "ForestPlotText.h"

#include "BilingualText.h"

#include <string>

namespace {

std::string Text(TSelectedLang language, const char *english, const std::string &count = {})
{
    return TBilingual::Text("ForestPlotText", english).Arg({count}).In(language);
}

} // namespace

TForestPlot BuildForestPlot(const TICCAnalysis &analysis, TSelectedLang language)
{
    TForestPlot plot = BuildForestPlot(analysis.Main);
    if (analysis.Method != TICCMethod::im_Reml || !analysis.Listwise)
        return plot;
    TForestSeries &reml = plot.Series.front();
    reml.Method = "REML";
    reml.Legend = Text(language, "REML, %1 scores present", std::to_string(analysis.ScoresPresent));
    const int32_t complete = analysis.Listwise->Codings;
    // Picks the singular text when exactly one coding is complete.
    AddForestSeries(
        plot, Text(language, "listwise"), analysis.Listwise->Forms,
        Text(language,
             complete == 1 ? "listwise, %1 complete coding" : "listwise, %1 complete codings",
             std::to_string(complete)));
    return plot;
}
