#pragma once

#include "AgreementStatistics.h"
#include "ICCMethods.h"
#include "ICCStatistics.h"
#include "NumberFormat.h"
#include "SelectedLang.h"

#include <cstdint>
#include <string>
#include <vector>

class TICCCalculation;

// A plot drawn by the window, as a self-contained SVG document.
struct TReportPlot
{
    std::string Title;
    std::string Svg;
};

struct TReportSummary
{
    int32_t Codings = 0;
    int32_t Raters = 0;
    int64_t MissingScores = 0; // empty cells of the declared table
    int32_t SetAsideCodings = 0;
    std::vector<int32_t> EmptyRaters; // 1-based
    std::string FileName;             // empty when the table came from no file
    bool Reml = false;                // the figures come from a REML fit, not the ANOVA
};

TReportSummary SummaryOf(const TICCCalculation &table, const TICCStatistics &statistics);
// Under REML only the codings and raters without any score count as set aside.
TReportSummary SummaryOf(const TICCCalculation &table, const TICCAnalysis &analysis);

// Everything a written report holds; Calculation has been computed (DoCalculation).
struct TReportInput
{
    const TICCCalculation *Calculation = nullptr;
    const TICCAnalysis *Analysis = nullptr; // for the same table and confidence
    TICCFormChoice Choice;
    TSelectedLang Language = defaultLang;
    TNumberFormat Format;
    std::string FileName;
    // The paragraph closes with the form's SEM and MDC95.
    bool MeasurementError = false;
    std::vector<TReportPlot> Plots;
    // The agreement on the scores as categories, at the choices the user made; none leaves the
    // section out.
    const TAgreementStatistics *Agreement = nullptr;
};

// The paragraph's runs of text, each marked where it is a statistical symbol that a journal sets
// in italics (F, p).
struct TTextRun
{
    std::string Text;
    bool Symbol = false;
};
std::vector<TTextRun> SymbolRuns(const std::string &paragraph);

// The methods paragraph of the report, with the measurement error where asked for.
std::string ReportParagraph(const TReportInput &input);

// "Inter-rater reliability report" or its German title.
std::string ReportTitle(TSelectedLang language);

// The report as Markdown; plots are left out, they have no text form.
std::string BuildReportMarkdown(const TReportInput &input);
// One self-contained HTML file; the plots go in as inline SVG.
std::string BuildReportHtml(const TReportInput &input);

std::string EscapeHtml(const std::string &text);
