#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

struct zip;

// The most bytes all entries read from one archive may unpack to, and how far one entry may
// outgrow its packed size once it is past a few megabytes: spreadsheet XML packs to a tenth or
// a fiftieth, an inflation bomb to a thousandth.
inline constexpr std::size_t MaxUnpackedBytes = std::size_t{1} << 30;
inline constexpr std::size_t MaxUnpackRatio = 250;
inline constexpr std::size_t RatioFreeBytes = std::size_t{16} << 20;

// A zip archive held in memory (an XLSX or ODS file), read through libzip. Entries are looked
// up by name inside the archive only; no name from the archive ever reaches the file system.
class TZipArchive
{
public:
    // Throws TRatingFileError naming fileName when the bytes are not a zip archive.
    TZipArchive(std::string_view bytes, std::string fileName);
    ~TZipArchive();
    TZipArchive(const TZipArchive &) = delete;
    TZipArchive &operator=(const TZipArchive &) = delete;

    bool Has(const std::string &entry) const;
    // Hands the entry's bytes to onChunk piece by piece, never holding the whole of it, and
    // refuses (TRatingFileError) an entry that unpacks beyond the bounds above.
    void Stream(const std::string &entry, const std::function<void(std::string_view)> &onChunk);
    // The whole entry, for small ones such as the mimetype.
    std::string Read(const std::string &entry, std::size_t limit);

private:
    friend class TZipEntryInflater;

    std::string FFileName;
    zip *FArchive = nullptr;
    std::size_t FUnpacked = 0;
};

class TZipEntryInflater;

// One entry's bytes pulled piece by piece, within the same bounds as Stream. A large entry is
// unpacked a few pieces ahead on a second thread, so inflating overlaps with what the caller
// does with the pieces before.
class TZipEntryReader
{
public:
    // Throws TRatingFileError when the entry is missing or cannot be opened.
    TZipEntryReader(TZipArchive &archive, const std::string &entry);
    ~TZipEntryReader();
    TZipEntryReader(const TZipEntryReader &) = delete;
    TZipEntryReader &operator=(const TZipEntryReader &) = delete;

    // Up to size bytes into buffer, 0 at the end. Throws TRatingFileError as Stream does.
    std::size_t Read(char *buffer, std::size_t size);

private:
    struct TAhead;

    std::unique_ptr<TZipEntryInflater> FInflater;
    std::unique_ptr<TAhead> FAhead;
};
