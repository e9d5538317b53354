#pragma once

#include "AgreementData.h"

// The measures from pairs of scores within codings, on one set of codings: Gwet's (2014)
// formulas for missing scores, which on complete codings are the usual ones. Estimates, standard
// errors, tests and Wald intervals; the bootstrap replaces the intervals afterwards. Internal to
// the agreement units.

// Percent agreement, Fleiss' kappa, Brennan-Prediger, AC1 and AC2: what the codings' profiles
// (their categories with counts) tell. correction: the set's PopulationCorrection.
void ComputeProfileMeasures(const TAgreementData &data, TCodingSet set, double confidence,
                            double correction, TAgreementMeasures &measures);

// Cohen's, Conger's and Light's kappas and the pairs of raters: what each rater's own scores tell.
void ComputeRaterMeasures(const TAgreementData &data, TCodingSet set, double confidence,
                          double correction, TAgreementMeasures &measures);
