/*
 * Opens a zip archive held in memory through libzip and reads its entries, counting every unpacked
 * byte against a total for the whole archive and a ratio to each entry's packed size.
 * TZipEntryInflater does the counting for one open entry. TZipArchive::Stream and Read pull it on
 * the caller's thread. TZipEntryReader does the same for small entries, but for one whose stated
 * size is at least 4 MiB it runs the inflater on a worker thread that cycles four 256 KiB buffers
 * between a free and a filled queue under one mutex. A failure on the worker is kept and rethrown
 * to the reader once the filled pieces run out.
 */
#include "ZipArchive.h"

#include "RatingFileError.h"

#include <zip.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace {

TBilingual Text(const char *english)
{
    return TBilingual::Text("ZipArchive", english);
}

} // namespace

namespace {

[[noreturn]] void ThrowNotAnArchive(const std::string &file, const std::string &reason)
{
    ThrowFileError(file, {}, Text("is not a readable XLSX or ODS file (%1)").Arg({reason}));
}

[[noreturn]] void ThrowBomb(const std::string &file, const std::string &entry)
{
    ThrowFileError(
        file, {},
        Text(
            "the part '%1' unpacks to far more than its packed size; the file is refused as unsafe")
            .Arg({entry}));
}

// Pieces large enough that handing one over costs little against unpacking it.
constexpr std::size_t PieceBytes = std::size_t{1} << 18;
// An entry this large is unpacked ahead on a second thread; a smaller one is not worth a thread.
constexpr std::size_t AheadFromBytes = std::size_t{4} << 20;
// With PieceBytes, the worker and reader share at most four 256 KiB buffers, 1 MiB per reader, the
// piece being read included.
constexpr std::size_t AheadPieces = 4;

// Lets a unique_ptr close an opened entry with zip_fclose on every exit, a throw from the bounds
// check included.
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
    // With freep 0 the source does not own the bytes, so they must outlive this archive.
    zip_source_t *source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (source == nullptr) {
        const std::string reason = zip_error_strerror(&error);
        zip_error_fini(&error);
        ThrowNotAnArchive(FFileName, reason);
    }
    FArchive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (FArchive == nullptr) {
        // zip_open_from_source takes the source only on success, so on failure it is freed here.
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

// One open entry, its bytes counted against the bounds as they come.
class TZipEntryInflater
{
public:
    TZipEntryInflater(TZipArchive &archive, const std::string &entry)
        : FArchive(archive)
        , FEntry(entry)
    {
        // Flags 0: the full name is matched case-sensitively.
        const zip_int64_t index = zip_name_locate(archive.FArchive, entry.c_str(), 0);
        if (index < 0)
            ThrowNotAnArchive(archive.FFileName, "the part '" + entry + "' is missing");
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(archive.FArchive, static_cast<zip_uint64_t>(index), 0, &stat) != 0)
            ThrowNotAnArchive(archive.FFileName, zip_strerror(archive.FArchive));
        // An unknown packed size counts as 0, so such an entry is refused as soon as it passes
        // RatioFreeBytes.
        FPacked =
            (stat.valid & ZIP_STAT_COMP_SIZE) != 0 ? static_cast<std::size_t>(stat.comp_size) : 0;
        FStatedSize = (stat.valid & ZIP_STAT_SIZE) != 0 ? static_cast<std::size_t>(stat.size) : 0;
        FFile.reset(zip_fopen_index(archive.FArchive, static_cast<zip_uint64_t>(index), 0));
        if (!FFile)
            ThrowNotAnArchive(archive.FFileName, zip_strerror(archive.FArchive));
    }

    // What the archive says the entry unpacks to; only a hint, never trusted as a bound.
    std::size_t StatedSize() const { return FStatedSize; }

    // The next bytes, 0 at the end.
    std::size_t Next(char *buffer, std::size_t size)
    {
        const zip_int64_t got = zip_fread(FFile.get(), buffer, size);
        if (got < 0)
            ThrowNotAnArchive(FArchive.FFileName, zip_file_strerror(FFile.get()));
        // The sizes an archive states are not trusted: the bytes are counted as they come.
        FUnpacked += static_cast<std::size_t>(got);
        // The archive's total grows across every entry read from it through Stream, Read or a
        // reader, so the 1 GiB bound holds for the archive as a whole.
        FArchive.FUnpacked += static_cast<std::size_t>(got);
        // Dividing rather than multiplying cannot overflow. Example: a 100,000-byte packed entry
        // passes 16 MiB freely and is refused once it reaches 25,000,250 unpacked bytes.
        if (FArchive.FUnpacked > MaxUnpackedBytes ||
            (FUnpacked > RatioFreeBytes && FUnpacked / MaxUnpackRatio > FPacked))
            ThrowBomb(FArchive.FFileName, FEntry);
        return static_cast<std::size_t>(got);
    }

private:
    TZipArchive &FArchive;
    std::string FEntry;
    std::size_t FPacked = 0;
    std::size_t FStatedSize = 0;
    std::size_t FUnpacked = 0;
    std::unique_ptr<zip_file_t, TZipFileCloser> FFile;
};

void TZipArchive::Stream(const std::string &entry,
                         const std::function<void(std::string_view)> &onChunk)
{
    TZipEntryInflater inflater(*this, entry);
    // Large pieces: each costs a call into the consumer.
    std::vector<char> buffer(PieceBytes);
    // Ends when Next returns 0; a throw from Next or onChunk leaves the loop, and the inflater's
    // file is closed on the way out.
    while (const std::size_t got = inflater.Next(buffer.data(), buffer.size()))
        onChunk(std::string_view(buffer.data(), got));
}

// The pieces unpacked ahead of the reader, in a few buffers handed back and forth: the memory
// stays bounded however large the entry is.
struct TZipEntryReader::TAhead
{
    struct TPiece
    {
        std::vector<char> Bytes;
        std::size_t Size = 0;
    };

    std::mutex Lock;
    std::condition_variable Changed;
    std::deque<TPiece> Free;
    std::deque<TPiece> Filled;
    bool Done = false;
    bool Stop = false;
    std::exception_ptr Error;
    TPiece Current;
    std::size_t Offset = 0;
    std::thread Worker;

    // Inflates outside the lock so the reader can copy from its piece meanwhile. The piece that
    // comes back empty is dropped rather than returned, since nothing more will be filled.
    void Run(TZipEntryInflater &inflater)
    {
        try {
            for (;;) {
                TPiece piece;
                {
                    std::unique_lock<std::mutex> hold(Lock);
                    // Stop is checked first, so the destructor can end a worker that is waiting
                    // for a free buffer.
                    Changed.wait(hold, [&] { return Stop || !Free.empty(); });
                    if (Stop)
                        return;
                    piece = std::move(Free.front());
                    Free.pop_front();
                }
                piece.Size = inflater.Next(piece.Bytes.data(), piece.Bytes.size());
                const std::lock_guard<std::mutex> hold(Lock);
                if (piece.Size == 0) {
                    Done = true;
                    Changed.notify_all();
                    return;
                }
                Filled.push_back(std::move(piece));
                Changed.notify_all();
            }
        } catch (...) {
            const std::lock_guard<std::mutex> hold(Lock);
            Error = std::current_exception();
            Done = true;
            Changed.notify_all();
        }
    }

    // Moves on to the next filled piece; false at the end.
    bool Advance()
    {
        std::unique_lock<std::mutex> hold(Lock);
        // On the first call Current has no buffer, so nothing is returned to Free.
        if (!Current.Bytes.empty())
            Free.push_back(std::move(Current));
        Current = {};
        Offset = 0;
        Changed.notify_all();
        Changed.wait(hold, [&] { return Done || !Filled.empty(); });
        // Filled pieces are all handed out before a kept error is rethrown, so the bytes read
        // before the failure still arrive.
        if (Filled.empty()) {
            if (Error)
                std::rethrow_exception(Error);
            return false;
        }
        Current = std::move(Filled.front());
        Filled.pop_front();
        return true;
    }
};

TZipEntryReader::TZipEntryReader(TZipArchive &archive, const std::string &entry)
    : FInflater(std::make_unique<TZipEntryInflater>(archive, entry))
{
    // The stated size only chooses the thread; the inflater enforces the bounds either way.
    if (FInflater->StatedSize() < AheadFromBytes)
        return;
    FAhead = std::make_unique<TAhead>();
    for (std::size_t i = 0; i < AheadPieces; ++i)
        FAhead->Free.push_back({std::vector<char>(PieceBytes), 0});
    // The worker uses FAhead and FInflater through this, so the destructor must join it before
    // either member goes.
    FAhead->Worker = std::thread([this] { FAhead->Run(*FInflater); });
}

TZipEntryReader::~TZipEntryReader()
{
    if (!FAhead)
        return;
    {
        const std::lock_guard<std::mutex> hold(FAhead->Lock);
        // Set under the lock so the worker's wait cannot miss it; join then also waits out a Next
        // call already running.
        FAhead->Stop = true;
    }
    FAhead->Changed.notify_all();
    FAhead->Worker.join();
}

std::size_t TZipEntryReader::Read(char *buffer, std::size_t size)
{
    if (!FAhead)
        return FInflater->Next(buffer, size);
    // Offset and Current.Size both start at 0, so the first Read fetches a piece; after the end,
    // every later call again returns 0 or rethrows.
    if (FAhead->Offset == FAhead->Current.Size && !FAhead->Advance())
        return 0;
    const std::size_t count = std::min(size, FAhead->Current.Size - FAhead->Offset);
    std::memcpy(buffer, FAhead->Current.Bytes.data() + FAhead->Offset, count);
    FAhead->Offset += count;
    return count;
}

std::string TZipArchive::Read(const std::string &entry, std::size_t limit)
{
    std::string text;
    Stream(entry, [&](std::string_view chunk) {
        // Checked before appending: with limit 100, 90 bytes held and a 20-byte chunk, it throws.
        if (text.size() + chunk.size() > limit)
            ThrowNotAnArchive(FFileName, "the part '" + entry + "' is too large");
        text += chunk;
    });
    return text;
}
