// The NLopt entry points the REML fit calls, each opening the library the first time it is
// called. Only a table with gaps needs the optimiser; a complete table, and every start of
// raterix-cli, is spared mapping and relocating the library. These definitions take the place of
// linking it, and dlsym on the library's own handle finds the real ones.
#include <nlopt.h>

#include <dlfcn.h>
#include <stdexcept>
#include <string>

namespace {

void *Library()
{
    static void *const handle = ::dlopen(RATERIX_NLOPT_SONAME, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
        throw std::runtime_error("The REML fit needs the library " RATERIX_NLOPT_SONAME
                                 ", which cannot be loaded.");
    return handle;
}

template<class TFunction> TFunction Entry(const char *name)
{
    void *const symbol = ::dlsym(Library(), name);
    if (symbol == nullptr)
        throw std::runtime_error(std::string("The library " RATERIX_NLOPT_SONAME " lacks ") + name +
                                 ".");
    return reinterpret_cast<TFunction>(symbol);
}

} // namespace

// Looked up once per function; the local static makes that safe from several threads.
#define RATERIX_NLOPT_FORWARD(name, ...)                                                           \
    static const auto real = Entry<decltype(&name)>(#name);                                        \
    return real(__VA_ARGS__)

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
