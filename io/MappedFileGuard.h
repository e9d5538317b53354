#pragma once

#include <cstddef>
#include <optional>

// A file mapped for reading that another program cuts short faults on the pages it lost: the
// process would end with SIGBUS. While a mapping is guarded, those pages read as zeros instead
// and PagesLost() turns true, so the reader runs to its end and the caller reports the file as
// changed. Any thread may read a guarded mapping, and several may be guarded at once.
class TMappedFileGuard
{
public:
    TMappedFileGuard() = default;
    ~TMappedFileGuard();
    TMappedFileGuard(TMappedFileGuard &&other) noexcept;
    TMappedFileGuard &operator=(TMappedFileGuard &&other) noexcept;
    TMappedFileGuard(const TMappedFileGuard &) = delete;
    TMappedFileGuard &operator=(const TMappedFileGuard &) = delete;

    // Guards the size bytes mapped at address (the start of a mapping). None when no guard can
    // be had: the caller then reads the file rather than map it.
    static std::optional<TMappedFileGuard> Guard(const void *address, std::size_t size);

    bool PagesLost() const;

private:
    explicit TMappedFileGuard(int slot)
        : FSlot(slot)
    {
    }
    void Release();
    int FSlot = -1;
};
