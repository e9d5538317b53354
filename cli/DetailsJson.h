#pragma once

#include "ICCStatistics.h"
#include "JsonWriter.h"

#include <utility>
#include <vector>

// The statistics as the value of a "details" key: null for every undefined figure, with its
// reason in English under "reasons".
void WriteDetailsJson(TJsonWriter &json, const TICCStatistics &statistics);

// The analysis's main statistics as above, with "listwise" holding the listwise ANOVA's details
// where scores are missing and null otherwise.
void WriteDetailsJson(TJsonWriter &json, const TICCAnalysis &analysis);

// The reasons of one object's undefined members, written after the members themselves.
using TJsonReasons = std::vector<std::pair<const char *, TICCUndefinedReason>>;

// A "reasons" member: each undefined member's key with its reason in English.
void WriteJsonReasons(TJsonWriter &json, const TJsonReasons &reasons);

// A member that is a number, or null with its reason added to reasons.
void WriteJsonValue(TJsonWriter &json, const char *key, const TICCValue &value,
                    TJsonReasons &reasons);
