#pragma once

#include "BilingualText.h"
#include "SelectedLang.h"

#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

// A library, or one of its functions, that the task at hand needs and cannot be loaded.
class TLibraryError : public TBilingualError
{
public:
    using TBilingualError::TBilingualError;
};

// The error's message in language where it has one in both, else its what().
std::string ErrorMessage(const std::exception &error, TSelectedLang language);

// A shared library opened the first time one of its functions is called, not at start: a
// program that links the engine maps only what its input needs. A file defining the library's
// functions with RATERIX_ON_DEMAND_FORWARD takes the place of linking it.
class TOnDemandLibrary
{
public:
    explicit constexpr TOnDemandLibrary(const char *soname)
        : FSoname(soname)
    {
    }
    // The library's own definition of `name`; throws TLibraryError where the library or the
    // function is missing.
    void *Symbol(const char *name) const;

private:
    void *Handle() const;

    const char *FSoname;
};

// The body of a function that forwards to the library's function of the same name, looked up
// once; the local static makes that safe from several threads.
#define RATERIX_ON_DEMAND_FORWARD(library, name, ...)                                              \
    static const auto real = reinterpret_cast<decltype(&name)>((library).Symbol(#name));           \
    return real(__VA_ARGS__)
