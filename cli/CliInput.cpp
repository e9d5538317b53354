#include "CliInput.h"

#include "CliError.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t MinimumBuffer = std::size_t{1} << 16;

class TFileDescriptor
{
public:
    explicit TFileDescriptor(int fd, bool owned)
        : FFd(fd)
        , FOwned(owned)
    {
    }
    ~TFileDescriptor()
    {
        if (FOwned && FFd >= 0)
            ::close(FFd);
    }
    TFileDescriptor(const TFileDescriptor &) = delete;
    TFileDescriptor &operator=(const TFileDescriptor &) = delete;

    int Fd() const { return FFd; }

private:
    int FFd;
    bool FOwned;
};

[[noreturn]] void ThrowCannotRead(const std::string &path, int error)
{
    const std::string name = path == "-" ? "standard input" : "'" + path + "'";
    throw TCliError("cannot read " + name + ": " + std::strerror(error));
}

// A regular file's size lets the whole text land in one allocation.
std::size_t ExpectedSize(int fd)
{
    struct stat info
    {
    };
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
        return static_cast<std::size_t>(info.st_size);
    return 0;
}

// Reads until end of file; returns 0 or the errno of the failed read. The spare byte after a
// regular file's size lets the final read see the end without growing the text.
int ReadToEnd(int fd, std::string &text)
{
    text.resize(std::max(ExpectedSize(fd) + 1, MinimumBuffer));
    std::size_t used = 0;
    for (;;) {
        if (used == text.size())
            text.resize(text.size() * 2);
        const ssize_t got = ::read(fd, text.data() + used, text.size() - used);
        if (got == 0)
            break;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        used += static_cast<std::size_t>(got);
    }
    text.resize(used);
    return 0;
}

} // namespace

std::string ReadAllInput(const std::string &path)
{
    const bool fromStdin = path == "-";
    const int fd = fromStdin ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        ThrowCannotRead(path, errno);
    TFileDescriptor file(fd, !fromStdin);

    std::string text;
    const int error = ReadToEnd(file.Fd(), text);
    if (error == EBADF && fromStdin)
        return {};
    if (error != 0)
        ThrowCannotRead(path, error);
    return text;
}
