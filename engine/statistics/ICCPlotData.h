#pragma once

#include "ICCStatistics.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class TICCCalculation;

// Past this many points a plot shows an even sample and says so; its figures still use all.
inline constexpr int32_t DefaultMaxPlotPoints = 2000;
// A profile draws one line per rater; past this many it draws an even sample of raters.
inline constexpr int32_t DefaultMaxProfileRaters = 40;

enum class TProfileOrder
{
    po_Table,
    po_Mean
};

// Every rater's scores along the codings; NaN marks a missing score.
struct TRaterProfile
{
    TProfileOrder Order = TProfileOrder::po_Mean;
    std::vector<int32_t> Codings;    // 0-based, in plot order
    std::vector<double> CodingMeans; // the mean of each shown coding's scores, NaN without any
    std::vector<int32_t> Raters;     // 0-based, the raters drawn
    std::vector<std::vector<double>> Scores; // [drawn rater][position]
    int32_t TotalCodings = 0;
    int32_t TotalRaters = 0;
    bool Sampled = false;       // fewer codings shown than there are
    bool SampledRaters = false; // fewer raters drawn than there are
};

// The coding means use every rater, drawn or not.
TRaterProfile BuildRaterProfile(const TICCCalculation &table, TProfileOrder order,
                                int32_t maxPoints = DefaultMaxPlotPoints,
                                int32_t maxRaters = DefaultMaxProfileRaters);

// The mean of the other raters' scores stands in for the second rater.
inline constexpr int32_t BlandAltmanOthers = -1;

// An estimate with its confidence interval.
struct TEstimateCI
{
    double Value = 0.0;
    double Lower = 0.0;
    double Upper = 0.0;
};

// Mean against difference (first minus second) of the codings both scored, with the bias and
// the limits of agreement and their confidence intervals after Bland and Altman (1999).
struct TBlandAltman
{
    bool Defined = false;
    TICCUndefinedReason Reason = TICCUndefinedReason::ur_TooFewCodings;
    int32_t RaterA = 0;
    int32_t RaterB = BlandAltmanOthers;
    double Confidence = DefaultConfidence;
    int32_t Pairs = 0;
    std::vector<int32_t> PointCodings; // 0-based, the shown points
    std::vector<double> Means;
    std::vector<double> Differences;
    bool Sampled = false;
    double SD = 0.0;
    double Z = 0.0; // the normal quantile of the limits, 1.96 at the 95% level
    TEstimateCI Bias;
    TEstimateCI LowerLimit;
    TEstimateCI UpperLimit;
    int32_t Outside = 0; // of all pairs, beyond the limits
};

TBlandAltman BuildBlandAltman(const TICCCalculation &table, int32_t raterA, int32_t raterB,
                              double confidence = DefaultConfidence,
                              int32_t maxPoints = DefaultMaxPlotPoints);

// One estimation's six forms, named where more than one method is shown.
struct TForestSeries
{
    std::string Method;
    std::array<TICCForm, 6> Forms;
    std::string Legend; // what the method used, for a legend; empty for a single series
};

struct TForestPlot
{
    double Confidence = DefaultConfidence;
    std::vector<TForestSeries> Series;
    // Koo and Li's band edges: poor, moderate, good, excellent between them.
    static constexpr std::array<double, 3> BandEdges{0.5, 0.75, 0.9};
};

TForestPlot BuildForestPlot(const TICCStatistics &statistics);
// Puts a second estimation beside the first, such as listwise beside a likelihood fit.
void AddForestSeries(TForestPlot &plot, std::string method, const std::array<TICCForm, 6> &forms,
                     std::string legend = {});
