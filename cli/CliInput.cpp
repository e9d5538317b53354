#include "CliInput.h"

#include "CliError.h"
#include "FileInput.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <system_error>
#include <utility>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#endif

namespace {

// "cannot read NAME: why" in language; the system's own reasons stay as the system words them.
std::string CannotReadLine(const std::string &path, const std::string &why, TSelectedLang language)
{
    if (language == deutschLang)
        return (path == "-" ? "kann die Standardeingabe nicht lesen"
                            : "kann '" + path + "' nicht lesen") +
               ": " + why;
    return "cannot read " + (path == "-" ? std::string("standard input") : "'" + path + "'") +
           ": " + why;
}

} // namespace

#ifndef _WIN32
namespace {

// A mapped file that another program cuts short while it is read faults on its lost pages. The
// run then ends as for any file that cannot be read, with one line and status 2, not with a
// crash. One file is mapped at a time, and its line is ready before its pages are touched.
char MappedFaultLine[1024];
std::atomic<std::size_t> MappedFaultLineSize{0};

void OnMappedFileFault(int signal)
{
    const std::size_t size = MappedFaultLineSize.load();
    if (size == 0) {
        // Not a mapped file's fault: the default action, as if nobody handled it.
        ::signal(signal, SIG_DFL);
        ::raise(signal);
        return;
    }
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, MappedFaultLine, size);
    ::_exit(2);
}

void GuardMapping(const std::string &path, TSelectedLang language)
{
    static const bool installed = [] {
        struct sigaction action
        {
        };
        action.sa_handler = &OnMappedFileFault;
        sigemptyset(&action.sa_mask);
        return ::sigaction(SIGBUS, &action, nullptr) == 0;
    }();
    if (!installed)
        return;
    std::string line =
        CannotReadLine(path,
                       language == deutschLang ? "die Datei hat sich beim Lesen ge\u00e4ndert"
                                               : "the file changed while it was read",
                       language);
    std::replace_if(
        line.begin(), line.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    line = "raterix-cli: " + line.substr(0, sizeof MappedFaultLine - 15) + "\n";
    std::memcpy(MappedFaultLine, line.data(), line.size());
    MappedFaultLineSize = line.size();
}

} // namespace
#endif

TInputText::~TInputText()
{
    Release();
}

TInputText::TInputText(TInputText &&other) noexcept
    : FData(std::exchange(other.FData, nullptr))
    , FSize(std::exchange(other.FSize, 0))
    , FMapped(std::exchange(other.FMapped, false))
{
}

TInputText &TInputText::operator=(TInputText &&other) noexcept
{
    if (this != &other) {
        Release();
        FData = std::exchange(other.FData, nullptr);
        FSize = std::exchange(other.FSize, 0);
        FMapped = std::exchange(other.FMapped, false);
    }
    return *this;
}

TInputText TInputText::Mapped(void *address, std::size_t size)
{
    TInputText text;
    text.FData = static_cast<char *>(address);
    text.FSize = size;
    text.FMapped = true;
    return text;
}

TInputText TInputText::Allocated(char *data, std::size_t size)
{
    TInputText text;
    text.FData = data;
    text.FSize = size;
    return text;
}

void TInputText::Release()
{
#ifndef _WIN32
    if (FMapped) {
        ::munmap(FData, FSize);
        MappedFaultLineSize = 0;
    } else
#endif
        std::free(FData);
    FData = nullptr;
    FSize = 0;
    FMapped = false;
}

namespace {

constexpr std::size_t MinimumBuffer = std::size_t{1} << 16;

class TInputStream
{
public:
    TInputStream(std::FILE *stream, bool owned)
        : FStream(stream)
        , FOwned(owned)
    {
    }
    ~TInputStream()
    {
        if (FOwned && FStream)
            std::fclose(FStream);
    }
    TInputStream(const TInputStream &) = delete;
    TInputStream &operator=(const TInputStream &) = delete;

    std::FILE *Stream() const { return FStream; }

private:
    std::FILE *FStream;
    bool FOwned;
};

[[noreturn]] void ThrowCannotRead(const std::string &path, int error, TSelectedLang language)
{
    if (error != EFBIG)
        throw TCliError(CannotReadLine(path, std::strerror(error), language));
    const std::string limit = std::to_string(MaxFileBytes >> 20);
    throw TCliError(
        CannotReadLine(path,
                       language == deutschLang
                           ? "gr\u00f6\u00dfer als " + limit + " MB, mehr als raterix-cli liest"
                           : "larger than " + limit + " MB, the most raterix-cli reads",
                       language));
}

// A regular file's size lets the whole text land in one allocation.
std::size_t ExpectedSize(const std::string &path)
{
    std::error_code error;
    if (path == "-" || !std::filesystem::is_regular_file(path, error))
        return 0;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    return error ? 0 : static_cast<std::size_t>(size);
}

// Reads until end of file into memory that is neither zeroed nor copied as it grows: realloc of
// a large block remaps its pages. The spare byte after a regular file's size lets the final read
// see the end without growing. Returns 0 or the errno of the failed read.
int ReadToEnd(std::FILE *stream, std::size_t expectedSize, TInputText &text)
{
    if (expectedSize > MaxFileBytes)
        return EFBIG;
    std::size_t capacity = expectedSize + 1 > MinimumBuffer ? expectedSize + 1 : MinimumBuffer;
    char *data = static_cast<char *>(std::malloc(capacity));
    if (data == nullptr)
        throw std::bad_alloc();
    std::size_t used = 0;
    for (;;) {
        if (used == capacity) {
            // A device such as /dev/zero never ends.
            if (used > MaxFileBytes) {
                std::free(data);
                return EFBIG;
            }
            char *grown = static_cast<char *>(std::realloc(data, capacity * 2));
            if (grown == nullptr) {
                std::free(data);
                throw std::bad_alloc();
            }
            data = grown;
            capacity *= 2;
        }
        errno = 0;
        used += std::fread(data + used, 1, capacity - used, stream);
        if (std::ferror(stream)) {
            if (errno == EINTR) {
                std::clearerr(stream);
                continue;
            }
            const int error = errno != 0 ? errno : EIO;
            std::free(data);
            return error;
        }
        if (std::feof(stream))
            break;
    }
    text = TInputText::Allocated(data, used);
    return 0;
}

// A named regular file in one mapping whose pages are filled at once from the page cache:
// nothing is zeroed or copied. Empty where it cannot be mapped; the reader then takes over and
// reports what is wrong.
TInputText MapFile(const std::string &path, TSelectedLang language)
{
#ifdef _WIN32
    (void)path;
    return {};
#else
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    struct stat info
    {
    };
    void *address = MAP_FAILED;
    std::size_t size = 0;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
        size = static_cast<std::size_t>(info.st_size);
        if (size > MaxFileBytes) {
            ::close(fd);
            ThrowCannotRead(path, EFBIG, language);
        }
        GuardMapping(path, language);
        address = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    }
    ::close(fd);
    if (address == MAP_FAILED) {
        MappedFaultLineSize = 0;
        return {};
    }
    return TInputText::Mapped(address, size);
#endif
}

} // namespace

TInputText ReadAllInput(const std::string &path, TSelectedLang language)
{
    const bool fromStdin = path == "-";
    // Standard input may stand anywhere in its file, so only a named file is mapped whole.
    if (!fromStdin) {
        TInputText mapped = MapFile(path, language);
        if (!mapped.View().empty())
            return mapped;
    }
#ifdef _WIN32
    // Line ends and every other byte reach the engine as they were written.
    if (fromStdin)
        _setmode(_fileno(stdin), _O_BINARY);
#endif
    std::FILE *stream = fromStdin ? stdin : std::fopen(path.c_str(), "rb");
    if (!stream)
        ThrowCannotRead(path, errno, language);
    TInputStream input(stream, !fromStdin);

    TInputText text;
    const int error = ReadToEnd(input.Stream(), ExpectedSize(path), text);
    if (error == EBADF && fromStdin)
        return {};
    if (error != 0)
        ThrowCannotRead(path, error, language);
    if (text.View().size() > MaxFileBytes)
        ThrowCannotRead(path, EFBIG, language);
    return text;
}
