#pragma once

#include "AgreementCoefficient.h"
#include "AgreementStatistics.h"
#include "CliOptions.h"
#include "JsonWriter.h"
#include "NumberFormat.h"
#include "SelectedLang.h"

#include <string>

class TICCCalculation;

// What the options ask of the agreement on this table: the level, the chosen weights, the
// population. Throws TCliError, in the options' language, for a population smaller than the
// table's codings with a score.
TAgreementOptions CliAgreementOptions(const TCliOptions &options,
                                      const TICCCalculation &calculation);

// The agreement on the table's categories as aligned text for a terminal.
std::string AgreementText(const TICCCalculation &calculation, const TAgreementOptions &options,
                          TSelectedLang language, const TNumberFormat &format);

// Writes the "agreement" member of the object being written: the measures, or null with the
// reason in English under "agreementReason" when the scores are no categories. Undefined
// figures are null with their reason under the "reasons" of their object.
void WriteAgreementJson(TJsonWriter &json, const TAgreementStatistics &statistics);

// The methods paragraph on one coefficient of the agreement on the table, ended by LF.
std::string AgreementMethodsText(const TICCCalculation &calculation,
                                 const TAgreementOptions &options,
                                 TAgreementCoefficient coefficient, TSelectedLang language,
                                 const TNumberFormat &format);

// The member "chosenAgreement" an item's JSON line carries for --agreement: the coefficient's
// name, estimate and, where it has them, SE and bounds; undefined ones null with their reason.
std::string ChosenAgreementJsonMember(TAgreementCoefficient coefficient,
                                      const TAgreementFigure &figure);
