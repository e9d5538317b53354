#include "ZipArchive.h"

#include "RatingFileError.h"

#include <zip.h>

#include <vector>

namespace {

[[noreturn]] void ThrowNotAnArchive(const std::string &file, const std::string &reason)
{
    ThrowFileError(file, {},
                   {"is not a readable XLSX or ODS file (" + reason + ")",
                    "ist keine lesbare XLSX- oder ODS-Datei (" + reason + ")"});
}

[[noreturn]] void ThrowBomb(const std::string &file, const std::string &entry)
{
    ThrowFileError(file, {},
                   {"the part '" + entry +
                        "' unpacks to far more than its packed size; the file is refused as unsafe",
                    "der Teil '" + entry +
                        "' entpackt sich auf ein Vielfaches seiner Gr\u00f6\u00dfe; die Datei "
                        "wird als unsicher abgelehnt"});
}

struct TZipFileCloser
{
    void operator()(zip_file_t *file) const { zip_fclose(file); }
};

} // namespace

TZipArchive::TZipArchive(std::string_view bytes, std::string fileName)
    : FFileName(std::move(fileName))
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (source == nullptr) {
        const std::string reason = zip_error_strerror(&error);
        zip_error_fini(&error);
        ThrowNotAnArchive(FFileName, reason);
    }
    FArchive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (FArchive == nullptr) {
        zip_source_free(source);
        const std::string reason = zip_error_strerror(&error);
        zip_error_fini(&error);
        ThrowNotAnArchive(FFileName, reason);
    }
    zip_error_fini(&error);
}

TZipArchive::~TZipArchive()
{
    if (FArchive != nullptr)
        zip_discard(FArchive);
}

bool TZipArchive::Has(const std::string &entry) const
{
    return zip_name_locate(FArchive, entry.c_str(), 0) >= 0;
}

void TZipArchive::Stream(const std::string &entry,
                         const std::function<void(std::string_view)> &onChunk)
{
    const zip_int64_t index = zip_name_locate(FArchive, entry.c_str(), 0);
    if (index < 0)
        ThrowNotAnArchive(FFileName, "the part '" + entry + "' is missing");
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(FArchive, static_cast<zip_uint64_t>(index), 0, &stat) != 0)
        ThrowNotAnArchive(FFileName, zip_strerror(FArchive));
    const std::size_t packed =
        (stat.valid & ZIP_STAT_COMP_SIZE) != 0 ? static_cast<std::size_t>(stat.comp_size) : 0;
    // The sizes an archive states are not trusted: the bytes are counted as they come.
    std::unique_ptr<zip_file_t, TZipFileCloser> file(
        zip_fopen_index(FArchive, static_cast<zip_uint64_t>(index), 0));
    if (!file)
        ThrowNotAnArchive(FFileName, zip_strerror(FArchive));
    // Large pieces: each costs a call into the XML parser and a copy into its buffer.
    std::vector<char> buffer(std::size_t{1} << 18);
    std::size_t unpacked = 0;
    for (;;) {
        const zip_int64_t got = zip_fread(file.get(), buffer.data(), buffer.size());
        if (got < 0)
            ThrowNotAnArchive(FFileName, zip_file_strerror(file.get()));
        if (got == 0)
            break;
        unpacked += static_cast<std::size_t>(got);
        FUnpacked += static_cast<std::size_t>(got);
        if (FUnpacked > MaxUnpackedBytes ||
            (unpacked > RatioFreeBytes && unpacked / MaxUnpackRatio > packed))
            ThrowBomb(FFileName, entry);
        onChunk(std::string_view(buffer.data(), static_cast<std::size_t>(got)));
    }
}

std::string TZipArchive::Read(const std::string &entry, std::size_t limit)
{
    std::string text;
    Stream(entry, [&](std::string_view chunk) {
        if (text.size() + chunk.size() > limit)
            ThrowNotAnArchive(FFileName, "the part '" + entry + "' is too large");
        text += chunk;
    });
    return text;
}
