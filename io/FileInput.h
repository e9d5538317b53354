#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

// The largest file read at all; past it a file is refused rather than read until memory runs
// out (a device such as /dev/zero never ends).
inline constexpr std::size_t MaxFileBytes = std::size_t{256} << 20;

// Reads stream to its end into out: 0, the errno of a failed read, or EFBIG past limit.
// expectedSize (a regular file's size, or 0) lets the text land in one allocation; other input
// grows by appending, never zero-filled first.
int ReadStreamBounded(std::FILE *stream, std::size_t expectedSize, std::size_t limit,
                      std::string &out);
// The size of the regular file at path, 0 for anything else.
std::size_t RegularFileSize(const std::string &path);

// All bytes of the file at path, or of standard input for "-". Throws TRatingFileError naming
// displayName when the file cannot be read or is larger than limit.
std::string ReadFileBounded(const std::string &path, const std::string &displayName,
                            std::size_t limit = MaxFileBytes);

// The file's text as UTF-8: a UTF-8 byte-order mark is skipped, UTF-16 (with a byte-order mark,
// or recognised by its zero bytes) is converted into `converted`. The view is of bytes or of
// converted; UTF-8 is never copied. Throws TRatingFileError on UTF-16 that cannot be converted.
std::string_view DecodeText(std::string_view bytes, std::string &converted,
                            const std::string &displayName);

// The name a message gives a file: its last path component, "standard input" for "-".
std::string FileDisplayName(const std::string &path);
