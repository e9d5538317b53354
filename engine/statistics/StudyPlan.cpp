/*
 * Turns Bonett's approximation into study sizes. PlanNumerator holds the part that does not depend
 * on the width, CodingsForWidthExact divides it by w^2 and adds 1 plus the correction, and
 * WidthForCodings solves the same equation for w. CodingsForWidth rounds the exact count, and
 * StudyPlanTable repeats it for each rater count.
 */
#include "StudyPlan.h"

#include <boost/math/distributions/normal.hpp>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

// Above this a count of codings no longer has an exact double.
constexpr double LargestCount = 9007199254740992.0;

double NormalQuantile(double confidence)
{
    const boost::math::normal_distribution<double> normal;
    // The interval is two-sided, so confidence 0.95 takes the quantile at 0.975, about 1.96.
    return boost::math::quantile(normal, 1.0 - (1.0 - confidence) / 2.0);
}

// 8 z^2 (1 - rho)^2 (1 + (k - 1) rho)^2 / (k (k - 1)): n - 1 = this / w^2.
double PlanNumerator(const TStudyPlanInput &input)
{
    const double z = NormalQuantile(input.Confidence);
    const double k = input.Raters;
    const double rho = input.ExpectedICC;
    const double spread = (1.0 - rho) * (1.0 + (k - 1.0) * rho);
    return 8.0 * z * z * spread * spread / (k * (k - 1.0));
}

double Correction(const TStudyPlanInput &input)
{
    // The correction applies only for two raters at rho 0.7 or more; for example, rho 0.8 adds 4
    // codings.
    return StudyPlanCorrected(input) ? 5.0 * input.ExpectedICC : 0.0;
}

} // namespace

void CheckStudyPlanInput(const TStudyPlanInput &input)
{
    if (!(input.ExpectedICC >= 0.0 && input.ExpectedICC < 1.0))
        throw std::invalid_argument("the expected ICC must be at least 0 and below 1");
    if (input.Raters < 2)
        throw std::invalid_argument("a plan needs at least 2 raters");
    if (!(input.Confidence > 0.0 && input.Confidence < 1.0))
        throw std::invalid_argument("the confidence level must lie between 0 and 1");
}

bool StudyPlanCorrected(const TStudyPlanInput &input)
{
    return input.Raters == 2 && input.ExpectedICC >= 0.7;
}

double CodingsForWidthExact(const TStudyPlanInput &input, double width)
{
    CheckStudyPlanInput(input);
    if (!(width > 0.0 && width <= 1.0))
        throw std::invalid_argument("the width of the interval must be above 0 and at most 1");
    return PlanNumerator(input) / (width * width) + 1.0 + Correction(input);
}

TICCValue CodingsForWidth(const TStudyPlanInput &input, double width)
{
    const double exact = CodingsForWidthExact(input, width);
    // The negated test also sends NaN and infinity to undefined, not just counts above 2^53.
    if (!(exact <= LargestCount))
        return TICCValue::Undefined(TICCUndefinedReason::ur_NotFinite);
    // Any ICC needs two codings, however wide the interval may be.
    return TICCValue::Of(std::max(2.0, std::ceil(exact)));
}

TICCValue WidthForCodings(const TStudyPlanInput &input, double codings)
{
    CheckStudyPlanInput(input);
    // The correction raised n, so the formula's own n is the given one less the correction.
    const double freeCodings = codings - 1.0 - Correction(input);
    if (!(freeCodings > 0.0))
        return TICCValue::Undefined(TICCUndefinedReason::ur_TooFewCodings);
    return TICCValue::Of(std::sqrt(PlanNumerator(input) / freeCodings));
}

std::vector<TStudyPlanRow> StudyPlanTable(const TStudyPlanInput &input, double width)
{
    std::vector<TStudyPlanRow> rows;
    // Each row copies the input with only Raters changed, so a bad width or input throws and no
    // table is returned.
    for (int32_t k = PlanTableFirstRaters; k <= PlanTableLastRaters; ++k) {
        TStudyPlanInput row = input;
        row.Raters = k;
        TStudyPlanRow result;
        result.Raters = k;
        result.Codings = CodingsForWidth(row, width);
        // An undefined Codings is copied whole, so Scores keeps its reason.
        result.Scores =
            result.Codings.Defined ? TICCValue::Of(result.Codings.Value * k) : result.Codings;
        rows.push_back(result);
    }
    return rows;
}
