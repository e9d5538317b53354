#pragma once

#include "MappedFileGuard.h"
#include "RatingFileError.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

// The largest file read at all; past it a file is refused rather than read until memory runs
// out (a device such as /dev/zero never ends).
inline constexpr std::size_t MaxFileBytes = std::size_t{256} << 20;

// Why the bytes of a file could not be had, for a caller that words it its own way.
enum class TFileReadFailure
{
    // The system refused: SystemError() says why.
    fr_System,
    fr_TooLarge,
    // A mapped file lost pages while it was read: another program cut it short.
    fr_Changed
};

class TFileReadError : public TRatingFileError
{
public:
    TFileReadError(const TBilingual &message, TFileReadFailure failure, int systemError = 0)
        : TRatingFileError(message)
        , FFailure(failure)
        , FSystemError(systemError)
    {
    }
    TFileReadFailure Failure() const { return FFailure; }
    int SystemError() const { return FSystemError; }

private:
    TFileReadFailure FFailure;
    int FSystemError;
};

// A file's bytes: a regular file is mapped whole, its pages taken from the page cache at once
// (nothing is zeroed or copied); anything else is read into memory that grows without copying.
class TFileBytes
{
public:
    TFileBytes() = default;
    // Bytes already in memory, such as those the import dialog read.
    explicit TFileBytes(std::string bytes)
        : FText(std::move(bytes))
    {
    }
    ~TFileBytes();
    TFileBytes(TFileBytes &&other) noexcept;
    TFileBytes &operator=(TFileBytes &&other) noexcept;
    TFileBytes(const TFileBytes &) = delete;
    TFileBytes &operator=(const TFileBytes &) = delete;

    // Of a mapped file that another program cuts short meanwhile, the lost pages read as zeros:
    // CheckIntact() after reading, or read through ReadIntact().
    std::string_view View() const;
    // Throws TFileReadError (fr_Changed) once pages of the mapped file were lost.
    void CheckIntact() const;
    // Gives the memory back once what was read from it is held elsewhere.
    void Release();

private:
    friend TFileBytes ReadFileBytes(const std::string &, const std::string &, std::size_t);
    std::string FText;
    char *FData = nullptr; // mapped, or allocated with malloc
    std::size_t FSize = 0;
    bool FMapped = false;
    TMappedFileGuard FGuard;
    // For the message of a file changed while it was read.
    std::string FName;
};

// All bytes of the file at path, or of standard input for "-"; a closed standard input reads as
// empty. Throws TFileReadError naming displayName when the file cannot be read or is larger
// than limit.
TFileBytes ReadFileBytes(const std::string &path, const std::string &displayName,
                         std::size_t limit = MaxFileBytes);

// As ReadFileBytes, copied into a string.
std::string ReadFileBounded(const std::string &path, const std::string &displayName,
                            std::size_t limit = MaxFileBytes);

// read(bytes.View()), then bytes.CheckIntact(), also when read throws: the zeros of a file cut
// short while it was read fail for that reason rather than for whatever the zeros gave.
template<class TRead> auto ReadIntact(const TFileBytes &bytes, TRead &&read)
{
    try {
        auto result = read(bytes.View());
        bytes.CheckIntact();
        return result;
    } catch (...) {
        bytes.CheckIntact();
        throw;
    }
}

// The file's text as UTF-8: a UTF-8 byte-order mark is skipped, UTF-16 (with a byte-order mark,
// or recognised by its zero bytes) is converted into `converted`. The view is of bytes or of
// converted; UTF-8 is never copied. Throws TRatingFileError on UTF-16 that cannot be converted.
std::string_view DecodeText(std::string_view bytes, std::string &converted,
                            const std::string &displayName);

// The name a message gives a file: its last path component, "standard input" for "-".
std::string FileDisplayName(const std::string &path);
