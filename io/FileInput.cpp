#include "FileInput.h"

#include "RatingFileError.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class TFileDescriptor
{
public:
    TFileDescriptor(int fd, bool owned)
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

[[noreturn]] void ThrowCannotRead(const std::string &name, int error)
{
    const std::string reason = std::strerror(error);
    ThrowFileError(
        name, {},
        {"cannot be read (" + reason + ")", "kann nicht gelesen werden (" + reason + ")"});
}

[[noreturn]] void ThrowTooLarge(const std::string &name, std::size_t limit)
{
    const std::string megabytes = std::to_string(limit >> 20);
    ThrowFileError(name, {},
                   {"is larger than " + megabytes + " MB and is not read",
                    "ist gr\u00f6\u00dfer als " + megabytes + " MB und wird nicht gelesen"});
}

std::size_t RegularFileSize(int fd)
{
    struct stat info
    {
    };
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
        return static_cast<std::size_t>(info.st_size);
    return 0;
}

void AppendUtf8(std::string &out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

uint64_t LinesBefore(std::string_view utf8)
{
    return static_cast<uint64_t>(std::count(utf8.begin(), utf8.end(), '\n')) + 1;
}

std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian, const std::string &name)
{
    const auto unit = [&](std::size_t at) {
        const auto hi = static_cast<unsigned char>(bytes[at + (bigEndian ? 0 : 1)]);
        const auto lo = static_cast<unsigned char>(bytes[at + (bigEndian ? 1 : 0)]);
        return static_cast<char32_t>(hi << 8 | lo);
    };
    std::string out;
    out.reserve(bytes.size() / 2 + bytes.size() / 8);
    const TBilingual invalid{"the UTF-16 text is not valid", "der UTF-16-Text ist ung\u00fcltig"};
    std::size_t at = 0;
    for (; at + 1 < bytes.size(); at += 2) {
        char32_t c = unit(at);
        if (c >= 0xD800 && c <= 0xDBFF) {
            const char32_t low = at + 3 < bytes.size() ? unit(at + 2) : 0;
            if (low < 0xDC00 || low > 0xDFFF)
                ThrowFileError(name, LinePlace(LinesBefore(out)), invalid);
            c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
            at += 2;
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            ThrowFileError(name, LinePlace(LinesBefore(out)), invalid);
        }
        AppendUtf8(out, c);
    }
    if (at != bytes.size())
        ThrowFileError(name, LinePlace(LinesBefore(out)), invalid);
    return out;
}

} // namespace

std::string FileDisplayName(const std::string &path)
{
    if (path == "-")
        return "standard input";
    const std::size_t slash = path.find_last_of('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return name.empty() ? path : name;
}

namespace {

struct TFreeDeleter
{
    void operator()(char *p) const { std::free(p); }
};

// Growing a std::string fills every new byte with zeros first; realloc may move whole pages.
int ReadUnknownSize(int fd, std::size_t limit, std::string &out)
{
    std::size_t capacity = std::size_t{1} << 16;
    std::unique_ptr<char, TFreeDeleter> buffer(static_cast<char *>(std::malloc(capacity)));
    if (!buffer)
        throw std::bad_alloc();
    std::size_t used = 0;
    for (;;) {
        if (used == capacity) {
            if (used > limit)
                return EFBIG;
            capacity = std::min(capacity * 2, limit + 1);
            char *grown = static_cast<char *>(std::realloc(buffer.get(), capacity));
            if (grown == nullptr)
                throw std::bad_alloc();
            buffer.release();
            buffer.reset(grown);
        }
        const ssize_t got = ::read(fd, buffer.get() + used, capacity - used);
        if (got == 0)
            break;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        used += static_cast<std::size_t>(got);
    }
    if (used > limit)
        return EFBIG;
    out.assign(buffer.get(), used);
    return 0;
}

} // namespace

int ReadAllBounded(int fd, std::size_t limit, std::string &out)
{
    const std::size_t expected = RegularFileSize(fd);
    if (expected > limit)
        return EFBIG;
    if (expected == 0)
        return ReadUnknownSize(fd, limit, out);
    // The spare byte lets the final read see the end; a file that grew meanwhile reads on.
    out.resize(expected + 1);
    std::size_t used = 0;
    for (;;) {
        if (used == out.size()) {
            std::string rest;
            const int error = ReadUnknownSize(fd, limit - std::min(limit, used), rest);
            if (error != 0)
                return error;
            out.resize(used);
            out += rest;
            return 0;
        }
        const ssize_t got = ::read(fd, out.data() + used, out.size() - used);
        if (got == 0)
            break;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        used += static_cast<std::size_t>(got);
    }
    out.resize(used);
    return 0;
}

std::string ReadFileBounded(const std::string &path, const std::string &displayName,
                            std::size_t limit)
{
    const bool fromStdin = path == "-";
    const int fd = fromStdin ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        ThrowCannotRead(displayName, errno);
    TFileDescriptor file(fd, !fromStdin);
    std::string text;
    const int error = ReadAllBounded(fd, limit, text);
    if (error == EBADF && fromStdin)
        return {};
    if (error == EFBIG)
        ThrowTooLarge(displayName, limit);
    if (error != 0)
        ThrowCannotRead(displayName, error);
    return text;
}

std::string_view DecodeText(std::string &bytes, const std::string &displayName)
{
    const auto byte = [&](std::size_t at) {
        return static_cast<unsigned char>(bytes[at]);
    };
    if (bytes.size() >= 3 && byte(0) == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF)
        return std::string_view(bytes).substr(3);
    if (bytes.size() >= 2) {
        const bool littleBom = byte(0) == 0xFF && byte(1) == 0xFE;
        const bool bigBom = byte(0) == 0xFE && byte(1) == 0xFF;
        // Text without a mark is taken for UTF-16 when its first character is ASCII in two bytes.
        const bool little = littleBom || (byte(0) != 0 && byte(1) == 0);
        const bool big = bigBom || (byte(0) == 0 && byte(1) != 0);
        if (little || big) {
            const std::size_t skip = littleBom || bigBom ? 2 : 0;
            bytes = Utf16ToUtf8(std::string_view(bytes).substr(skip), big, displayName);
        }
    }
    return bytes;
}
