// Any bytes as one number text, in a '.', a ',' and a two-byte separator locale, checked
// against each other and against the C library where both accept the text.
#include "FuzzCheck.h"
#include "NumberFormat.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

const TNumberFormat Dot{".", ","};
const TNumberFormat Comma{",", "."};
// U+066B, the Arabic decimal separator: two bytes in UTF-8.
const TNumberFormat Arabic{"\xD9\xAB", "\xD9\xAC"};
// The largest double of 15 significant digits.
constexpr double LargestWrittenScore = 1.79769313486231e308;

bool SameRead(const TNumberRead &a, const TNumberRead &b)
{
    if (a.Status != b.Status)
        return false;
    return a.Status != TNumberReadStatus::nr_Number ||
           std::memcmp(&a.Value, &b.Value, sizeof a.Value) == 0;
}

std::string SwapSeparators(std::string_view text)
{
    std::string swapped(text);
    for (char &c : swapped)
        c = c == '.' ? ',' : c == ',' ? '.' : c;
    return swapped;
}

std::string DotsAsArabic(std::string_view text)
{
    std::string replaced;
    for (const char c : text)
        replaced += c == '.' ? std::string_view(Arabic.DecimalSeparator) : std::string_view(&c, 1);
    return replaced;
}

std::string_view TrimmedBlanks(std::string_view text)
{
    const size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string_view::npos)
        return {};
    return text.substr(begin, text.find_last_not_of(" \t") - begin + 1);
}

// Texts of digits, signs, points and exponent letters that strtod takes whole are numbers, and
// every number reads as strtod reads it: same bits, same overflow.
void CheckAgainstStrtod(std::string_view text, const TNumberRead &read)
{
    const std::string trimmed(TrimmedBlanks(text));
    if (trimmed.empty() || trimmed.find('\0') != std::string::npos)
        return;
    errno = 0;
    char *end = nullptr;
    const double reference = std::strtod(trimmed.c_str(), &end);
    const bool whole = end == trimmed.c_str() + trimmed.size();
    const bool plain = trimmed.find_first_not_of("0123456789+-.eE") == std::string::npos;
    if (whole && plain)
        FUZZ_CHECK(read.Status != TNumberReadStatus::nr_NotANumber);
    if (read.Status == TNumberReadStatus::nr_Number) {
        FUZZ_CHECK(whole && std::isfinite(read.Value));
        FUZZ_CHECK(std::memcmp(&reference, &read.Value, sizeof reference) == 0);
    } else if (read.Status == TNumberReadStatus::nr_Overflow) {
        FUZZ_CHECK(whole && errno == ERANGE && std::isinf(reference));
    }
}

// A number written in the general form reads back to the value it was rounded to; only the
// largest doubles round up beyond the range when cut to 15 digits.
void CheckWrittenReadsBack(const TNumberRead &read, const TNumberFormat &format)
{
    if (read.Status != TNumberReadStatus::nr_Number)
        return;
    const std::string written = FormatGeneral(read.Value, format);
    const TNumberRead again = ReadNumber(written, format);
    if (again.Status == TNumberReadStatus::nr_Overflow) {
        FUZZ_CHECK(std::fabs(read.Value) > LargestWrittenScore);
        return;
    }
    FUZZ_CHECK(again.Status == TNumberReadStatus::nr_Number);
    FUZZ_CHECK(FormatGeneral(again.Value, format) == written);
    FUZZ_CHECK(!FormatICCValue(read.Value, format).empty());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const TNumberRead dot = ReadNumber(text, Dot);
    FUZZ_CHECK(SameRead(dot, ReadNumber(SwapSeparators(text), Comma)));
    if (text.find('\xD9') == std::string_view::npos)
        FUZZ_CHECK(SameRead(dot, ReadNumber(DotsAsArabic(text), Arabic)));
    CheckAgainstStrtod(text, dot);
    CheckWrittenReadsBack(dot, Dot);
    CheckWrittenReadsBack(dot, Comma);
    return 0;
}
