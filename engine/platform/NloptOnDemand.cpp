// The NLopt entry points the REML fit calls, the library opened on the first of them: only a
// table with gaps needs the optimiser, and every start of raterix-cli is spared mapping and
// relocating it.
#include "OnDemandLibrary.h"

#include <nlopt.h>

namespace {

constexpr TOnDemandLibrary Nlopt(RATERIX_NLOPT_SONAME);

} // namespace

#define RATERIX_NLOPT_FORWARD(name, ...) RATERIX_ON_DEMAND_FORWARD(Nlopt, name, __VA_ARGS__)

extern "C" {

nlopt_opt nlopt_create(nlopt_algorithm algorithm, unsigned n)
{
    RATERIX_NLOPT_FORWARD(nlopt_create, algorithm, n);
}

void nlopt_destroy(nlopt_opt opt)
{
    RATERIX_NLOPT_FORWARD(nlopt_destroy, opt);
}

nlopt_result nlopt_set_lower_bounds(nlopt_opt opt, const double *lb)
{
    RATERIX_NLOPT_FORWARD(nlopt_set_lower_bounds, opt, lb);
}

nlopt_result nlopt_set_upper_bounds(nlopt_opt opt, const double *ub)
{
    RATERIX_NLOPT_FORWARD(nlopt_set_upper_bounds, opt, ub);
}

nlopt_result nlopt_set_initial_step(nlopt_opt opt, const double *dx)
{
    RATERIX_NLOPT_FORWARD(nlopt_set_initial_step, opt, dx);
}

nlopt_result nlopt_set_xtol_abs1(nlopt_opt opt, double tol)
{
    RATERIX_NLOPT_FORWARD(nlopt_set_xtol_abs1, opt, tol);
}

nlopt_result nlopt_set_xtol_rel(nlopt_opt opt, double tol)
{
    RATERIX_NLOPT_FORWARD(nlopt_set_xtol_rel, opt, tol);
}

nlopt_result nlopt_set_maxeval(nlopt_opt opt, int maxeval)
{
    RATERIX_NLOPT_FORWARD(nlopt_set_maxeval, opt, maxeval);
}

nlopt_result nlopt_set_min_objective(nlopt_opt opt, nlopt_func f, void *f_data)
{
    RATERIX_NLOPT_FORWARD(nlopt_set_min_objective, opt, f, f_data);
}

nlopt_result nlopt_optimize(nlopt_opt opt, double *x, double *opt_f)
{
    RATERIX_NLOPT_FORWARD(nlopt_optimize, opt, x, opt_f);
}
}
