#include "MappedFileGuard.h"

#include <atomic>
#include <cstdint>
#include <utility>

#ifndef _WIN32
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

#ifndef _WIN32
namespace {

// The handler reads the guarded ranges, so they live in lock-free atomics, never behind a lock.
struct TGuardSlot
{
    std::atomic<bool> Taken{false};
    std::atomic<std::uintptr_t> Begin{0}; // 0 while the slot guards nothing
    std::atomic<std::uintptr_t> End{0};
    std::atomic<bool> Lost{false};
};
static_assert(std::atomic<std::uintptr_t>::is_always_lock_free);
static_assert(std::atomic<bool>::is_always_lock_free);

// More files than this are not read at once; past it a file is read instead of mapped.
constexpr int SlotCount = 64;
TGuardSlot Slots[SlotCount];
std::uintptr_t PageSize = 4096;
struct sigaction PreviousAction
{
};

// Maps zeros over the rest of the guarded mapping that holds address, from its page on: the file
// was cut short, so every page past the lost one is lost too.
bool ZeroLostPages(std::uintptr_t address)
{
    for (TGuardSlot &slot : Slots) {
        const std::uintptr_t begin = slot.Begin.load();
        if (begin == 0 || address < begin)
            continue;
        const std::uintptr_t end = slot.End.load();
        if (address >= end)
            continue;
        const std::uintptr_t page = address - (address - begin) % PageSize;
        // mmap is a plain system call on the systems that have it, safe in a handler.
        // The fault hands over an address, not a pointer: it has no other form here.
        void *zeros = ::mmap(reinterpret_cast<void *>(page), // NOLINT(performance-no-int-to-ptr)
                             end - page, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
        if (zeros == MAP_FAILED)
            return false;
        slot.Lost.store(true);
        return true;
    }
    return false;
}

// Another fault, or a SIGBUS sent on purpose, is handled as if this handler were not there.
void PassOn(int signal, siginfo_t *info, void *context)
{
    if ((PreviousAction.sa_flags & SA_SIGINFO) != 0) {
        if (PreviousAction.sa_sigaction != nullptr) {
            PreviousAction.sa_sigaction(signal, info, context);
            return;
        }
    } else if (PreviousAction.sa_handler == SIG_IGN) {
        // A fault cannot be ignored: returning would only fault again.
        if (info == nullptr || info->si_code <= 0)
            return;
    } else if (PreviousAction.sa_handler != SIG_DFL) {
        PreviousAction.sa_handler(signal);
        return;
    }
    struct sigaction fallback
    {
    };
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signal, &fallback, nullptr);
    // Blocked until the handler returns; a fault would simply recur then.
    ::raise(signal);
}

void OnBusError(int signal, siginfo_t *info, void *context)
{
    if (info != nullptr && info->si_code == BUS_ADRERR &&
        ZeroLostPages(reinterpret_cast<std::uintptr_t>(info->si_addr)))
        return;
    PassOn(signal, info, context);
}

bool InstallHandler()
{
    // Once per process, whichever thread maps a file first.
    static const bool installed = [] {
        PageSize = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
        // The previous action is known before the handler can run and pass a signal on to it.
        if (::sigaction(SIGBUS, nullptr, &PreviousAction) != 0)
            return false;
        struct sigaction action
        {
        };
        action.sa_sigaction = &OnBusError;
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        return ::sigaction(SIGBUS, &action, nullptr) == 0;
    }();
    return installed;
}

} // namespace
#endif

TMappedFileGuard::~TMappedFileGuard()
{
    Release();
}

TMappedFileGuard::TMappedFileGuard(TMappedFileGuard &&other) noexcept
    : FSlot(std::exchange(other.FSlot, -1))
{
}

TMappedFileGuard &TMappedFileGuard::operator=(TMappedFileGuard &&other) noexcept
{
    if (this != &other) {
        Release();
        FSlot = std::exchange(other.FSlot, -1);
    }
    return *this;
}

std::optional<TMappedFileGuard> TMappedFileGuard::Guard(const void *address, std::size_t size)
{
#ifdef _WIN32
    (void)address;
    (void)size;
    return std::nullopt;
#else
    if (address == nullptr || size == 0 || !InstallHandler())
        return std::nullopt;
    const auto begin = reinterpret_cast<std::uintptr_t>(address);
    const std::uintptr_t end = begin + (size + PageSize - 1) / PageSize * PageSize;
    for (int i = 0; i < SlotCount; ++i) {
        TGuardSlot &slot = Slots[i];
        bool taken = false;
        if (!slot.Taken.compare_exchange_strong(taken, true))
            continue;
        slot.Lost.store(false);
        // The end first: a handler that sees the beginning sees the range whole.
        slot.End.store(end);
        slot.Begin.store(begin);
        return TMappedFileGuard(i);
    }
    return std::nullopt;
#endif
}

bool TMappedFileGuard::PagesLost() const
{
#ifdef _WIN32
    return false;
#else
    return FSlot >= 0 && Slots[FSlot].Lost.load();
#endif
}

void TMappedFileGuard::Release()
{
#ifndef _WIN32
    if (FSlot < 0)
        return;
    TGuardSlot &slot = Slots[FSlot];
    slot.Begin.store(0);
    slot.End.store(0);
    slot.Taken.store(false);
    FSlot = -1;
#endif
}
