#include "FreshPages.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

void BackFreshPages(void *data, std::size_t bytes)
{
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    // For a page or two the faults cost no more than the call.
    constexpr std::size_t worthIt = std::size_t{8} << 10;
    if (bytes < worthIt)
        return;
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    auto *const first = static_cast<char *>(data);
    char *const begin = first - (reinterpret_cast<std::uintptr_t>(first) & (page - 1));
    // Fills in pages as a write would, contents untouched; an older kernel refuses the advice and
    // the pages then come one fault at a time, as without it.
    ::madvise(begin, static_cast<std::size_t>(first + bytes - begin), MADV_POPULATE_WRITE);
#else
    (void)data;
    (void)bytes;
#endif
}
