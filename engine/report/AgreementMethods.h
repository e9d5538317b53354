#pragma once

#include "AgreementBenchmark.h"
#include "AgreementCoefficient.h"
#include "NumberFormat.h"
#include "SelectedLang.h"

#include <string>

// A methods paragraph in APA style on one agreement coefficient of the statistics, in English or
// German (deutschLang): what it was computed on, its weights, the codings and raters left out,
// how missing scores were taken, the finite population correction, the estimate with its SE and
// interval and Gwet's (2014) benchmarking on the scale. A coefficient without an estimate names
// why instead of the figures.
std::string BuildAgreementMethodsParagraph(const TAgreementStatistics &statistics,
                                           TAgreementCoefficient coefficient,
                                           TSelectedLang language, const TNumberFormat &format,
                                           TBenchmarkScale scale = TBenchmarkScale::bs_LandisKoch);
