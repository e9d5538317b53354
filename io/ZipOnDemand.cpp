// The libzip functions the workbook readers and writers call, the library opened on the first of
// them: only a workbook needs it, and libzip brings compression and crypto libraries along that
// every start of raterix-cli would otherwise map and relocate.
#include "OnDemandLibrary.h"

#include <zip.h>

namespace {

// Constant-initialised at compile time, so a wrapper below may run even during another file's
// static initialisation without depending on initialisation order. The anonymous namespace keeps
// this handle private to this file.
constexpr TOnDemandLibrary Zip(RATERIX_LIBZIP_SONAME);

} // namespace

// Fixes the library to Zip, so each wrapper below names only the libzip function and passes its
// own parameters on in the order zip.h declares them.
#define RATERIX_ZIP_FORWARD(name, ...) RATERIX_ON_DEMAND_FORWARD(Zip, name, __VA_ARGS__)

extern "C" {

// Each definition repeats its zip.h declaration with C linkage, so the compiler rejects any
// signature that drifts from the header. The body has no return statement of its own; for the
// non-void wrappers, the forwarded result has to come from the macro's expansion.
int zip_close(zip_t *archive)
{
    RATERIX_ZIP_FORWARD(zip_close, archive);
}

// Frees the archive without writing pending changes, unlike zip_close.
void zip_discard(zip_t *archive)
{
    RATERIX_ZIP_FORWARD(zip_discard, archive);
}

void zip_error_fini(zip_error_t *error)
{
    RATERIX_ZIP_FORWARD(zip_error_fini, error);
}

void zip_error_init(zip_error_t *error)
{
    RATERIX_ZIP_FORWARD(zip_error_init, error);
}

void zip_error_init_with_code(zip_error_t *error, int code)
{
    RATERIX_ZIP_FORWARD(zip_error_init_with_code, error, code);
}

const char *zip_error_strerror(zip_error_t *error)
{
    RATERIX_ZIP_FORWARD(zip_error_strerror, error);
}

int zip_fclose(zip_file_t *file)
{
    RATERIX_ZIP_FORWARD(zip_fclose, file);
}

// On success the archive owns source; on failure the caller still owns it and must release it with
// zip_source_free.
zip_int64_t zip_file_add(zip_t *archive, const char *name, zip_source_t *source, zip_flags_t flags)
{
    RATERIX_ZIP_FORWARD(zip_file_add, archive, name, source, flags);
}

const char *zip_file_strerror(zip_file_t *file)
{
    RATERIX_ZIP_FORWARD(zip_file_strerror, file);
}

zip_file_t *zip_fopen_index(zip_t *archive, zip_uint64_t index, zip_flags_t flags)
{
    RATERIX_ZIP_FORWARD(zip_fopen_index, archive, index, flags);
}

zip_int64_t zip_fread(zip_file_t *file, void *buffer, zip_uint64_t size)
{
    RATERIX_ZIP_FORWARD(zip_fread, file, buffer, size);
}

zip_int64_t zip_name_locate(zip_t *archive, const char *name, zip_flags_t flags)
{
    RATERIX_ZIP_FORWARD(zip_name_locate, archive, name, flags);
}

zip_t *zip_open(const char *path, int flags, int *error)
{
    RATERIX_ZIP_FORWARD(zip_open, path, flags, error);
}

zip_t *zip_open_from_source(zip_source_t *source, int flags, zip_error_t *error)
{
    RATERIX_ZIP_FORWARD(zip_open_from_source, source, flags, error);
}

// When freeData is nonzero, libzip frees data together with the source, so the caller must not
// free it a second time.
zip_source_t *zip_source_buffer(zip_t *archive, const void *data, zip_uint64_t size, int freeData)
{
    RATERIX_ZIP_FORWARD(zip_source_buffer, archive, data, size, freeData);
}

zip_source_t *zip_source_buffer_create(const void *data, zip_uint64_t size, int freeData,
                                       zip_error_t *error)
{
    RATERIX_ZIP_FORWARD(zip_source_buffer_create, data, size, freeData, error);
}

void zip_source_free(zip_source_t *source)
{
    RATERIX_ZIP_FORWARD(zip_source_free, source);
}

int zip_stat_index(zip_t *archive, zip_uint64_t index, zip_flags_t flags, zip_stat_t *stat)
{
    RATERIX_ZIP_FORWARD(zip_stat_index, archive, index, flags, stat);
}

void zip_stat_init(zip_stat_t *stat)
{
    RATERIX_ZIP_FORWARD(zip_stat_init, stat);
}

const char *zip_strerror(zip_t *archive)
{
    RATERIX_ZIP_FORWARD(zip_strerror, archive);
}
}
