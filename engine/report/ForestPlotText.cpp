#include "ForestPlotText.h"

#include <string>

TForestPlot BuildForestPlot(const TICCAnalysis &analysis, TSelectedLang language)
{
    TForestPlot plot = BuildForestPlot(analysis.Main);
    if (analysis.Method != TICCMethod::im_Reml || !analysis.Listwise)
        return plot;
    const bool german = language == deutschLang;
    TForestSeries &reml = plot.Series.front();
    reml.Method = "REML";
    reml.Legend = "REML, " + std::to_string(analysis.ScoresPresent) +
                  (german ? " vorhandene Werte" : " scores present");
    const int32_t complete = analysis.Listwise->Codings;
    const char *codings = complete == 1
                              ? (german ? " vollständige Kodierung" : " complete coding")
                              : (german ? " vollständige Kodierungen" : " complete codings");
    AddForestSeries(plot, german ? "listenweise" : "listwise", analysis.Listwise->Forms,
                    (german ? "listenweise, " : "listwise, ") + std::to_string(complete) + codings);
    return plot;
}
