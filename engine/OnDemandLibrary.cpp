#include "OnDemandLibrary.h"

#include <dlfcn.h>
#include <mutex>
#include <stdexcept>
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
        throw std::runtime_error(
            std::string("The library ") + FSoname + " is needed for this and cannot be loaded" +
            (reason != nullptr ? std::string(": ") + reason : std::string()) + ".");
    }
    return handle;
}

void *TOnDemandLibrary::Symbol(const char *name) const
{
    // dlsym on the library's own handle finds its definition, not the forwarding one.
    void *const symbol = ::dlsym(Handle(), name);
    if (symbol == nullptr)
        throw std::runtime_error(std::string("The library ") + FSoname + " lacks " + name + ".");
    return symbol;
}
