#include "OnDemandLibrary.h"

#include <dlfcn.h>
#include <mutex>
#include <string>

void *TOnDemandLibrary::Handle() const
{
    // dlopen counts its references and returns the same handle for the same library, so
    // asking again is cheap; the lock keeps dlerror's message with the call that failed.
    static std::mutex lock;
    const std::lock_guard<std::mutex> guard(lock);
    void *const handle = ::dlopen(FSoname, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char *const reason = ::dlerror();
        const std::string why = reason != nullptr ? std::string(": ") + reason : std::string();
        throw TLibraryError(
            TBilingual::Text("OnDemandLibrary",
                             "The library %1 is needed for this and cannot be loaded%2.")
                .Arg({FSoname, why}));
    }
    return handle;
}

void *TOnDemandLibrary::Symbol(const char *name) const
{
    // dlsym on the library's own handle finds its definition, not the forwarding one.
    void *const symbol = ::dlsym(Handle(), name);
    if (symbol == nullptr)
        throw TLibraryError(
            TBilingual::Text("OnDemandLibrary", "The library %1 lacks %2.").Arg({FSoname, name}));
    return symbol;
}

std::string ErrorMessage(const std::exception &error, TSelectedLang language)
{
    if (const auto *bilingual = dynamic_cast<const TBilingualError *>(&error))
        return bilingual->Message(language);
    return error.what();
}
