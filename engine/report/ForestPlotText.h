#pragma once

#include "ICCPlotData.h"
#include "SelectedLang.h"

// The analysis's forms; after a REML fit, its figures and the listwise ANOVA's side by side,
// named and described in the language.
TForestPlot BuildForestPlot(const TICCAnalysis &analysis, TSelectedLang language);
