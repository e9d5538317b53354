#pragma once

#include "ICCStatistics.h"
#include "JsonWriter.h"

// The statistics as the value of a "details" key: null for every undefined figure, with its
// reason in English under "reasons".
void WriteDetailsJson(TJsonWriter &json, const TICCStatistics &statistics);
