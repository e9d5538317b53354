#include "FileInput.h"

#include "RatingFileError.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace {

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

std::size_t RegularFileSize(const std::string &path)
{
    std::error_code error;
    if (path == "-" || !std::filesystem::is_regular_file(path, error))
        return 0;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    return error ? 0 : static_cast<std::size_t>(size);
}

int ReadStreamBounded(std::FILE *stream, std::size_t expectedSize, std::size_t limit,
                      std::string &out)
{
    if (expectedSize > limit)
        return EFBIG;
    out.clear();
    out.reserve(expectedSize + 1);
    std::vector<char> chunk(std::size_t{1} << 16);
    for (;;) {
        errno = 0;
        const std::size_t got = std::fread(chunk.data(), 1, chunk.size(), stream);
        if (out.size() + got > limit)
            return EFBIG;
        out.append(chunk.data(), got);
        if (std::ferror(stream)) {
            if (errno == EINTR) {
                std::clearerr(stream);
                continue;
            }
            return errno != 0 ? errno : EIO;
        }
        if (std::feof(stream))
            return 0;
    }
}

std::string ReadFileBounded(const std::string &path, const std::string &displayName,
                            std::size_t limit)
{
    const bool fromStdin = path == "-";
    std::FILE *stream = fromStdin ? stdin : std::fopen(path.c_str(), "rb");
    if (stream == nullptr)
        ThrowCannotRead(displayName, errno);
    TInputStream input(stream, !fromStdin);
    std::string text;
    const int error = ReadStreamBounded(stream, RegularFileSize(path), limit, text);
    if (error == EBADF && fromStdin)
        return {};
    if (error == EFBIG)
        ThrowTooLarge(displayName, limit);
    if (error != 0)
        ThrowCannotRead(displayName, error);
    return text;
}

std::string_view DecodeText(std::string_view bytes, std::string &converted,
                            const std::string &displayName)
{
    const auto byte = [&](std::size_t at) {
        return static_cast<unsigned char>(bytes[at]);
    };
    if (bytes.size() >= 3 && byte(0) == 0xEF && byte(1) == 0xBB && byte(2) == 0xBF)
        return bytes.substr(3);
    if (bytes.size() >= 2) {
        const bool littleBom = byte(0) == 0xFF && byte(1) == 0xFE;
        const bool bigBom = byte(0) == 0xFE && byte(1) == 0xFF;
        // Text without a mark is taken for UTF-16 when its first character is ASCII in two bytes.
        const bool little = littleBom || (byte(0) != 0 && byte(1) == 0);
        const bool big = bigBom || (byte(0) == 0 && byte(1) != 0);
        if (little || big) {
            const std::size_t skip = littleBom || bigBom ? 2 : 0;
            converted = Utf16ToUtf8(bytes.substr(skip), big, displayName);
            return converted;
        }
    }
    return bytes;
}
