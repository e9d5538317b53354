/*
 * Reads a named file or standard input whole into memory and decodes text in it. ReadFileBytes
 * tries to map a regular, non-empty file read-only and keeps the mapping only once a
 * TMappedFileGuard covers it; CheckIntact then reports pages lost while the file changed. In every
 * other case the bytes are read through stdio into a malloc block that doubles as it fills.
 * TFileBytes owns either the mapping or the block, with FMapped telling which. DecodeText strips a
 * UTF-8 mark or converts UTF-16 into a string the caller owns.
 */
#include "FileInput.h"

#include "RatingFileError.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <optional>
#include <system_error>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

TBilingual Text(const char *english)
{
    return TBilingual::Text("FileInput", english);
}

} // namespace

namespace {

// Closes only a stream it opened, so standard input stays open.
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
    throw TFileReadError(FileErrorText(name, {}, Text("cannot be read (%1)").Arg({reason})),
                         TFileReadFailure::fr_System, error);
}

[[noreturn]] void ThrowTooLarge(const std::string &name, std::size_t limit)
{
    // The limit is shown in whole megabytes; for example, 268435456 bytes gives "256".
    const std::string megabytes = std::to_string(limit >> 20);
    throw TFileReadError(
        FileErrorText(name, {}, Text("is larger than %1 MB and is not read").Arg({megabytes})),
        TFileReadFailure::fr_TooLarge);
}

// Encodes one code point as UTF-8. For example, 0xE9 becomes C3 A9. Input from Utf16ToUtf8 is at
// most 0x10FFFF, so four bytes suffice.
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

// The line an error points to is the number of line breaks already converted plus one; "a\nb"
// gives 2.
uint64_t LinesBefore(std::string_view utf8)
{
    return static_cast<uint64_t>(std::count(utf8.begin(), utf8.end(), '\n')) + 1;
}

std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian, const std::string &name)
{
    // Reads the 16-bit unit at a byte offset, and bigEndian decides which byte is high. For
    // example, 41 00 read little-endian gives 0x0041.
    const auto unit = [&](std::size_t at) {
        const auto hi = static_cast<unsigned char>(bytes[at + (bigEndian ? 0 : 1)]);
        const auto lo = static_cast<unsigned char>(bytes[at + (bigEndian ? 1 : 0)]);
        return static_cast<char32_t>(hi << 8 | lo);
    };
    std::string out;
    out.reserve(bytes.size() / 2 + bytes.size() / 8);
    const TBilingual invalid = Text("the UTF-16 text is not valid");
    std::size_t at = 0;
    for (; at + 1 < bytes.size(); at += 2) {
        char32_t c = unit(at);
        // A high surrogate needs a low one in the next four bytes. For example, D83D followed by
        // DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A pair cut off at the end reads low
        // as 0 and fails.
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
    // An odd final byte leaves at one short of the size.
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
    // A path ending in a slash has an empty last part, so the whole path is shown instead; "dir/"
    // stays "dir/".
    return name.empty() ? path : name;
}

std::string_view DecodeText(std::string_view bytes, std::string &converted,
                            const std::string &displayName)
{
    const auto byte = [&](std::size_t at) {
        return static_cast<unsigned char>(bytes[at]);
    };
    // UTF-8 with a mark returns a view into bytes itself and leaves converted untouched.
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
            // The returned view points into converted, so the caller must keep it alive as long as
            // the view is used.
            converted = Utf16ToUtf8(bytes.substr(skip), big, displayName);
            return converted;
        }
    }
    return bytes;
}

namespace {

constexpr std::size_t MinimumBuffer = std::size_t{1} << 16;

struct TReadBuffer
{
    char *Data = nullptr;
    std::size_t Size = 0;
};

// Reads until end of file into memory that is neither zeroed nor copied as it grows: realloc of
// a large block remaps its pages. The spare byte after a regular file's size lets the final read
// see the end without growing. Returns 0, the errno of the failed read, or EFBIG past limit.
int ReadToEnd(std::FILE *stream, std::size_t expectedSize, std::size_t limit, TReadBuffer &out)
{
    // A known size over the limit is refused before any allocation.
    if (expectedSize > limit)
        return EFBIG;
    std::size_t capacity = std::max(expectedSize + 1, MinimumBuffer);
    char *data = static_cast<char *>(std::malloc(capacity));
    if (data == nullptr)
        throw std::bad_alloc();
    std::size_t used = 0;
    for (;;) {
        // Capacity doubles only when full, and reading stops once the bytes already held pass the
        // limit, even when the input never ends.
        if (used == capacity) {
            // A device such as /dev/zero never ends.
            if (used > limit) {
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
        // Clears errno so a stale value is not reported; a failure that sets none is reported as
        // EIO.
        errno = 0;
        used += std::fread(data + used, 1, capacity - used, stream);
        if (std::ferror(stream)) {
            // An interrupted read clears the stream's error and tries again.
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
    // The last read can pass the limit without filling the buffer, so the limit is checked once
    // more.
    if (used > limit) {
        std::free(data);
        return EFBIG;
    }
    out = {data, used};
    return 0;
}

// A regular file's size lets the whole text land in one allocation.
std::size_t RegularFileSize(const std::string &path)
{
    std::error_code error;
    if (path == "-" || !std::filesystem::is_regular_file(path, error))
        return 0;
    // A size that cannot be read counts as 0, and ReadToEnd then starts with MinimumBuffer.
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    return error ? 0 : static_cast<std::size_t>(size);
}

} // namespace

TFileBytes::~TFileBytes()
{
    Release();
}

// The source is left with no data, no size and no mapping, so its destructor releases nothing.
TFileBytes::TFileBytes(TFileBytes &&other) noexcept
    : FText(std::move(other.FText))
    , FData(std::exchange(other.FData, nullptr))
    , FSize(std::exchange(other.FSize, 0))
    , FMapped(std::exchange(other.FMapped, false))
    , FGuard(std::move(other.FGuard))
    , FName(std::move(other.FName))
{
}

TFileBytes &TFileBytes::operator=(TFileBytes &&other) noexcept
{
    // Guards against self-move; Release frees this object's own memory before taking the other's.
    if (this != &other) {
        Release();
        FText = std::move(other.FText);
        FData = std::exchange(other.FData, nullptr);
        FSize = std::exchange(other.FSize, 0);
        FMapped = std::exchange(other.FMapped, false);
        FGuard = std::move(other.FGuard);
        FName = std::move(other.FName);
    }
    return *this;
}

// Mapped or read bytes when present, otherwise the owned string.
std::string_view TFileBytes::View() const
{
    if (FData != nullptr)
        return {FData, FSize};
    return FText;
}

void TFileBytes::CheckIntact() const
{
    if (FGuard.PagesLost())
        throw TFileReadError(FileErrorText(FName, {}, Text("changed while it was read")),
                             TFileReadFailure::fr_Changed);
}

void TFileBytes::Release()
{
    // The guard goes first: the range it names is about to be given back.
    FGuard = TMappedFileGuard();
#ifndef _WIN32
    // A mapping is unmapped, and a read block is freed.
    if (FMapped)
        ::munmap(FData, FSize);
    else
#endif
        std::free(FData);
    FData = nullptr;
    FSize = 0;
    FMapped = false;
    // Swapping with an empty string gives back its capacity, which clear would keep.
    std::string().swap(FText);
}

TFileBytes ReadFileBytes(const std::string &path, const std::string &displayName, std::size_t limit)
{
    const bool fromStdin = path == "-";
    TFileBytes bytes;
#ifndef _WIN32
    // Standard input may stand anywhere in its file, so only a named file is mapped whole.
    if (!fromStdin) {
        // O_CLOEXEC keeps the descriptor from passing to child processes.
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat info
        {
        };
        void *address = MAP_FAILED;
        std::size_t size = 0;
        // Only a non-empty regular file is mapped; every other case falls through to the stream
        // read.
        if (fd >= 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
            size = static_cast<std::size_t>(info.st_size);
            // A file over the limit is refused before it is mapped.
            if (size > limit) {
                ::close(fd);
                ThrowTooLarge(displayName, limit);
            }
            // MAP_POPULATE loads the pages up front, and the private read-only mapping never
            // writes back.
            address = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
        }
        // Closing the descriptor leaves a successful mapping in place.
        if (fd >= 0)
            ::close(fd);
        // A mapping that cannot be guarded is unmapped, and the file is then read through stdio
        // instead.
        if (address != MAP_FAILED) {
            // Guarded before a page is touched, or not mapped at all.
            if (std::optional<TMappedFileGuard> guard = TMappedFileGuard::Guard(address, size)) {
                bytes.FData = static_cast<char *>(address);
                bytes.FSize = size;
                bytes.FMapped = true;
                bytes.FGuard = std::move(*guard);
                bytes.FName = displayName;
                return bytes;
            }
            ::munmap(address, size);
        }
    }
#endif
    // Standard input, devices, pipes and files the system reports as empty are read.
#ifdef _WIN32
    // Line ends and every other byte reach the reader as they were written.
    if (fromStdin)
        _setmode(_fileno(stdin), _O_BINARY);
#endif
    std::FILE *stream = fromStdin ? stdin : std::fopen(path.c_str(), "rb");
    if (stream == nullptr)
        ThrowCannotRead(displayName, errno);
    TInputStream input(stream, !fromStdin);
    TReadBuffer read;
    // The regular file's size lets the first allocation fit the whole text.
    const int error = ReadToEnd(stream, RegularFileSize(path), limit, read);
    // Standard input that is closed yields empty bytes rather than an error.
    if (error == EBADF && fromStdin)
        return bytes;
    if (error == EFBIG)
        ThrowTooLarge(displayName, limit);
    if (error != 0)
        ThrowCannotRead(displayName, error);
    // FMapped stays false, so Release frees this block with free.
    bytes.FData = read.Data;
    bytes.FSize = read.Size;
    return bytes;
}

std::string ReadFileBounded(const std::string &path, const std::string &displayName,
                            std::size_t limit)
{
    // The view is copied while bytes still holds the data it points into.
    const TFileBytes bytes = ReadFileBytes(path, displayName, limit);
    return ReadIntact(bytes, [](std::string_view view) { return std::string(view); });
}
