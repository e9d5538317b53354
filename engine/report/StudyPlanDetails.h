#pragma once

#include "ICCDetails.h"
#include "NumberFormat.h"
#include "SelectedLang.h"
#include "StudyPlan.h"

// The planner's result as text cells: the inputs, the codings needed, the width with the given
// codings where codings > 0, the table over k and the source with its correction note.
TDetailsTable BuildStudyPlan(const TStudyPlanInput &input, double width, double codings,
                             TSelectedLang language, const TNumberFormat &format);
