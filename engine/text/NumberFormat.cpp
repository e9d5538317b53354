/*
 * Reads and writes numbers with a configurable decimal separator. ScanNumber parses a number digit
 * by digit and computes the value directly when the mantissa and the power of ten are both exact
 * doubles. Otherwise it hands the matched text to ConvertNumber, which checks it again with
 * MatchNumber, rewrites the separator to '.' and calls std::from_chars. The writers round the
 * value through ToDecimal to at most 15 significant digits and then lay the digits out in fixed or
 * scientific form.
 */
#include "NumberFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace {

constexpr int SignificantDigits = 15;
constexpr int ICCDecimals = 3;

// Below this a mantissa takes one more digit without overflowing 64 bits.
constexpr uint64_t MantissaLimit = 1844674407370955161ull;
// Every integer up to 2^53 converts to a double exactly, and 10^0 to 10^22 are all exact doubles.
// One multiplication or division of the two therefore rounds only once.
constexpr uint64_t ExactMantissaLimit = uint64_t{1} << 53;
// Exponents stop growing at 2^40, far beyond any double's range, so a very long exponent neither
// overflows int64_t nor changes the outcome.
constexpr int64_t ExponentSaturation = int64_t{1} << 40;
constexpr int64_t MaxExactPower = 22;
constexpr double PowersOfTen[MaxExactPower + 1] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                   1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                   1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

bool IsDigit(char c)
{
    return static_cast<unsigned char>(c - '0') < 10;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view TrimBlanks(std::string_view text)
{
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

bool IsSeparatorAt(const char *p, const char *end, const std::string &separator)
{
    if (separator.empty() || *p != separator[0])
        return false;
    return separator.size() == 1 || (static_cast<size_t>(end - p) >= separator.size() &&
                                     std::string_view(p, separator.size()) == separator);
}

// Where the parts of a validated number lie inside the trimmed text.
struct TNumberShape
{
    bool Negative = false;
    size_t MantissaBegin = 0; // just after the sign
    size_t Separator = std::string_view::npos;
    size_t MantissaEnd = 0; // the exponent letter, or the end
};

// Accepts an optional sign, then digits with at most one separator among them, at least one digit
// in all: "1", "1." and ".5" pass, "." fails. An exponent letter may follow, with an optional sign
// and at least one digit. The match must reach the end of t, so a second separator fails it.
bool MatchNumber(std::string_view t, std::string_view separator, TNumberShape &shape)
{
    const size_t n = t.size();
    size_t i = 0;
    if (i < n && (t[i] == '+' || t[i] == '-')) {
        shape.Negative = t[i] == '-';
        ++i;
    }
    shape.MantissaBegin = i;
    size_t digits = 0;
    while (i < n) {
        if (IsDigit(t[i])) {
            ++digits;
            ++i;
        } else if (shape.Separator == std::string_view::npos && !separator.empty() &&
                   t[i] == separator[0] && t.substr(i, separator.size()) == separator) {
            shape.Separator = i;
            i += separator.size();
        } else {
            break;
        }
    }
    if (digits == 0)
        return false;
    shape.MantissaEnd = i;
    if (i < n && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < n && (t[i] == '+' || t[i] == '-'))
            ++i;
        const size_t exponentDigits = i;
        while (i < n && IsDigit(t[i]))
            ++i;
        if (i == exponentDigits)
            return false;
    }
    return i == n;
}

// The decimal exponent of the first nonzero digit, saturated far beyond any double's range; the
// sign of the result tells an overflow from an underflow when the conversion is out of range.
int64_t DecimalExponent(std::string_view t, const TNumberShape &shape, size_t separatorSize)
{
    int64_t exponent = 0;
    size_t i = shape.MantissaEnd;
    if (i < t.size()) {
        ++i;
        const bool negative = t[i] == '-';
        if (t[i] == '+' || t[i] == '-')
            ++i;
        for (; i < t.size() && exponent < ExponentSaturation; ++i)
            exponent = exponent * 10 + (t[i] - '0');
        if (negative)
            exponent = -exponent;
    }
    // In "12.5e3" the first nonzero digit stands two places before the separator, giving 3 + 1 =
    // 4, as 12.5e3 is 1.25e4. In "0.005" it is the third digit after it, giving -3.
    int64_t position = 0; // of the current digit, counted from the separator
    const size_t integerEnd =
        shape.Separator == std::string_view::npos ? shape.MantissaEnd : shape.Separator;
    for (size_t j = shape.MantissaBegin; j < integerEnd; ++j) {
        if (t[j] != '0')
            return exponent + static_cast<int64_t>(integerEnd - j) - 1;
    }
    if (shape.Separator != std::string_view::npos) {
        for (size_t j = shape.Separator + separatorSize; j < shape.MantissaEnd; ++j) {
            --position;
            if (t[j] != '0')
                return exponent + position;
        }
    }
    return exponent;
}

// The validated number with the locale's separator replaced by '.', for std::from_chars; short
// numbers go to the caller's stack buffer, long ones to the heap.
template<size_t StackSize>
std::string_view NormaliseNumber(std::string_view t, const TNumberShape &shape,
                                 size_t separatorSize, char (&stack)[StackSize], std::string &heap)
{
    // Called only when the text holds a separator. rest keeps the fraction and any exponent, so
    // "-1,5e3" with "," becomes "-1.5e3"; a '+' sign is dropped.
    const std::string_view integerPart =
        t.substr(shape.MantissaBegin, shape.Separator - shape.MantissaBegin);
    const std::string_view rest = t.substr(shape.Separator + separatorSize);
    const size_t size = (shape.Negative ? 1 : 0) + integerPart.size() + 1 + rest.size();
    char *out = stack;
    if (size > StackSize) {
        heap.resize(size);
        out = heap.data();
    }
    char *p = out;
    if (shape.Negative)
        *p++ = '-';
    p = std::copy(integerPart.begin(), integerPart.end(), p);
    *p++ = '.';
    std::copy(rest.begin(), rest.end(), p);
    return {out, size};
}

// The value correctly rounded to 15 significant digits, trailing zeros dropped.
struct TDecimal
{
    bool Negative = false;
    char Digits[SignificantDigits] = {};
    int Count = 0;
    int Exponent = 0; // of the first digit
};

// Callers pass only finite values. A zero comes out as the single digit '0' with exponent 0.
TDecimal ToDecimal(double value)
{
    char text[40];
    // Scientific form with 14 digits after the point gives 15 correctly rounded significant
    // digits. 1234.5 writes "1.23450000000000e+03", which is read as the digits "123450000000000"
    // and exponent 3 and then cut to "12345".
    const auto written = std::to_chars(text, text + sizeof text, value,
                                       std::chars_format::scientific, SignificantDigits - 1);
    const char *p = text;
    TDecimal decimal;
    if (*p == '-') {
        decimal.Negative = true;
        ++p;
    }
    for (; p < written.ptr && *p != 'e'; ++p) {
        if (IsDigit(*p))
            decimal.Digits[decimal.Count++] = *p;
    }
    ++p;
    const bool negativeExponent = *p == '-';
    ++p;
    int exponent = 0;
    for (; p < written.ptr; ++p)
        exponent = exponent * 10 + (*p - '0');
    decimal.Exponent = negativeExponent ? -exponent : exponent;
    while (decimal.Count > 1 && decimal.Digits[decimal.Count - 1] == '0')
        --decimal.Count;
    return decimal;
}

char DigitAt(const TDecimal &decimal, int index)
{
    return index < decimal.Count ? decimal.Digits[index] : '0';
}

void AppendFixed(std::string &out, const TDecimal &decimal, const std::string &separator)
{
    // 0.00125 has the digits "125" and exponent -3, so it writes "0", the separator, two zeros,
    // then "125".
    if (decimal.Exponent < 0) {
        out += '0';
        out += separator;
        out.append(static_cast<size_t>(-decimal.Exponent - 1), '0');
        out.append(decimal.Digits, static_cast<size_t>(decimal.Count));
        return;
    }
    // DigitAt pads past Count with '0': 1.2e5 with the digits "12" writes "120000" and no
    // separator, as no digit is left for a fraction.
    for (int i = 0; i <= decimal.Exponent; ++i)
        out += DigitAt(decimal, i);
    if (decimal.Count > decimal.Exponent + 1) {
        out += separator;
        out.append(decimal.Digits + decimal.Exponent + 1,
                   static_cast<size_t>(decimal.Count - decimal.Exponent - 1));
    }
}

void AppendScientific(std::string &out, const TDecimal &decimal, const std::string &separator)
{
    out += decimal.Digits[0];
    if (decimal.Count > 1) {
        out += separator;
        out.append(decimal.Digits + 1, static_cast<size_t>(decimal.Count - 1));
    }
    // The exponent is written after 'E' with a '-' only when negative, and with no '+' or leading
    // zeros: 1.5e20 with "," becomes "1,5E20".
    out += 'E';
    if (decimal.Exponent < 0)
        out += '-';
    char exponent[8];
    const auto written = std::to_chars(exponent, exponent + sizeof exponent,
                                       decimal.Exponent < 0 ? -decimal.Exponent : decimal.Exponent);
    out.append(exponent, written.ptr);
}

bool AppendNonFinite(std::string &out, double value)
{
    if (std::isnan(value))
        out += "NAN";
    else if (std::isinf(value))
        out += value < 0 ? "-INF" : "INF";
    else
        return false;
    return true;
}

std::string GroupThousands(std::string_view digits, const std::string &separator)
{
    std::string grouped;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A separator goes before each digit that starts a group of three, counted from the right:
        // "1234567" with "," gives "1,234,567". An empty separator leaves the digits as they are.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += separator;
        grouped += digits[i];
    }
    return grouped;
}

// The exact conversion of text that ScanNumber matched, for what its fast path cannot take:
// long mantissas, large exponents, overflow and underflow. Kept out of line so that the fast path
// stays light.
[[gnu::noinline]] TNumberRead ConvertNumber(std::string_view t, const TNumberFormat &format)
{
    const std::string &separator = format.DecimalSeparator;
    TNumberShape shape;
    if (!MatchNumber(t, separator, shape))
        return {};

    // from_chars takes a '-' but no '+', so the slice starts at the '-' of a negative number and
    // after a '+' otherwise.
    std::string_view digits =
        t.substr(shape.Negative ? shape.MantissaBegin - 1 : shape.MantissaBegin);
    char stack[64];
    std::string heap;
    if (shape.Separator != std::string_view::npos && separator != ".")
        digits = NormaliseNumber(t, shape, separator.size(), stack, heap);

    TNumberRead result;
    const auto converted =
        std::from_chars(digits.data(), digits.data() + digits.size(), result.Value);
    // from_chars reports both overflow and underflow as result_out_of_range, so DecimalExponent
    // decides between them. "1e400" gives 400 and is an overflow; "1e-400" gives -400 and becomes
    // a zero with the number's sign.
    if (converted.ec == std::errc::result_out_of_range) {
        if (DecimalExponent(t, shape, separator.size()) >= 0)
            return {TNumberReadStatus::nr_Overflow, 0.0};
        result.Value = shape.Negative ? -0.0 : 0.0;
    } else if (converted.ec != std::errc() || converted.ptr != digits.data() + digits.size()) {
        return {};
    }
    result.Status = TNumberReadStatus::nr_Number;
    return result;
}

} // namespace

// Reads only as far as a number reaches and returns where it stopped, so the caller decides
// whether any trailing characters matter; ReadNumber demands the whole field.
TNumberScan ScanNumber(const char *begin, const char *end, const TNumberFormat &format)
{
    const std::string &separator = format.DecimalSeparator;
    const char *p = begin;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    uint64_t mantissa = 0;
    bool exact = true;
    // Two tight loops, before and after the separator: this runs for every score of a table.
    const auto takeDigits = [&] {
        const char *first = p;
        for (; p < end; ++p) {
            const unsigned digit = static_cast<unsigned char>(*p) - static_cast<unsigned>('0');
            if (digit >= 10)
                break;
            // Once the mantissa reaches MantissaLimit, later digits are still counted but no
            // longer added. The value is marked inexact, so the slow path converts it.
            if (mantissa < MantissaLimit)
                mantissa = mantissa * 10 + digit;
            else
                exact = false;
        }
        return static_cast<int64_t>(p - first);
    };
    int64_t digits = takeDigits();
    int64_t fractionDigits = 0;
    const bool separatorTaken = p < end && IsSeparatorAt(p, end, separator);
    if (separatorTaken) {
        p += separator.size();
        fractionDigits = takeDigits();
        digits += fractionDigits;
    }
    if (digits == 0)
        return {{}, p};
    int64_t exponent = 0;
    if (p < end && (*p == 'e' || *p == 'E')) {
        const char *q = p + 1;
        const bool negativeExponent = q < end && *q == '-';
        if (q < end && (*q == '+' || *q == '-'))
            ++q;
        const char *exponentDigits = q;
        for (; q < end && IsDigit(*q); ++q) {
            if (exponent < ExponentSaturation)
                exponent = exponent * 10 + (*q - '0');
        }
        // An exponent letter without digits, as in "1e" or "1e+", makes the field not a number at
        // all rather than reading it as "1".
        if (q == exponentDigits)
            return {{}, q};
        exponent = negativeExponent ? -exponent : exponent;
        p = q;
    }
    // Both factors exact, one rounding: the correctly rounded value, as std::from_chars gives it.
    const int64_t scale = exponent - fractionDigits;
    if (exact && mantissa <= ExactMantissaLimit && scale >= -MaxExactPower &&
        scale <= MaxExactPower) {
        double value = static_cast<double>(mantissa);
        value = scale < 0 ? value / PowersOfTen[-scale] : value * PowersOfTen[scale];
        return {{TNumberReadStatus::nr_Number, negative ? -value : value}, p, separatorTaken};
    }
    return {ConvertNumber(std::string_view(begin, static_cast<size_t>(p - begin)), format), p,
            separatorTaken};
}

TNumberRead ReadNumber(std::string_view text, const TNumberFormat &format)
{
    // Spaces and tabs around a field are ignored, but anything else after the number, as in "12
    // kg", gives the default TNumberRead.
    const std::string_view t = TrimBlanks(text);
    const char *end = t.data() + t.size();
    const TNumberScan scan = ScanNumber(t.data(), end, format);
    return scan.Stop == end ? scan.Read : TNumberRead{};
}

void AppendGeneral(std::string &out, double value, const TNumberFormat &format)
{
    if (AppendNonFinite(out, value))
        return;
    if (value == 0) {
        out += '0';
        return;
    }
    const TDecimal decimal = ToDecimal(value);
    if (decimal.Negative)
        out += '-';
    // Fixed notation is used for first-digit exponents from -4 to 14 and scientific notation
    // outside them: 0.0001 stays "0.0001", 0.00001 becomes "1E-5" and 1e15 becomes "1E15".
    if (decimal.Exponent >= -4 && decimal.Exponent < SignificantDigits)
        AppendFixed(out, decimal, format.DecimalSeparator);
    else
        AppendScientific(out, decimal, format.DecimalSeparator);
}

std::string FormatGeneral(double value, const TNumberFormat &format)
{
    std::string text;
    AppendGeneral(text, value, format);
    return text;
}

std::string FormatICCValue(double value, const TNumberFormat &format)
{
    std::string text;
    if (AppendNonFinite(text, value))
        return text;
    const TDecimal decimal = ToDecimal(value);
    if (value != 0 && decimal.Exponent >= SignificantDigits)
        return FormatGeneral(value, format);

    // Rounded to three decimals, or to 15 significant digits where that is coarser.
    std::string integerDigits;
    std::string decimals;
    // With 13 to 15 integer digits, three decimals would go past 15 significant digits, so the
    // decimals come from the rounded digits, padded with zeros. 1234567890123.456 rounds to
    // "123456789012346" at exponent 12, giving "1234567890123" and "460".
    if (value != 0 && decimal.Exponent >= SignificantDigits - ICCDecimals) {
        for (int i = 0; i <= decimal.Exponent; ++i)
            integerDigits += DigitAt(decimal, i);
        for (int i = 1; i <= ICCDecimals; ++i)
            decimals += DigitAt(decimal, decimal.Exponent + i);
    } else {
        // Otherwise to_chars rounds the magnitude to exactly three decimals, as 0.81274 gives
        // "0.813".
        char fixed[32];
        const auto written = std::to_chars(fixed, fixed + sizeof fixed, std::fabs(value),
                                           std::chars_format::fixed, ICCDecimals);
        const std::string_view all(fixed, static_cast<size_t>(written.ptr - fixed));
        const size_t point = all.find('.');
        integerDigits = all.substr(0, point);
        decimals = all.substr(point + 1);
    }
    // A negative value that rounds to all zeros, such as -0.0004, is written as "0.000" without a
    // minus sign.
    const bool isZero = integerDigits.find_first_not_of('0') == std::string::npos &&
                        decimals.find_first_not_of('0') == std::string::npos;
    if (value < 0 && !isZero)
        text += '-';
    text += GroupThousands(integerDigits, format.ThousandsSeparator);
    text += format.DecimalSeparator;
    text += decimals;
    return text;
}

TNumberFormat DistinctSeparators(std::string decimalSeparator, std::string thousandsSeparator)
{
    // An empty decimal separator becomes ".". A thousands separator equal to the decimal one
    // becomes the other of '.' and ',', so ("," , ",") gives "," and ".". Only a clash is changed,
    // so an empty thousands separator stays empty.
    if (decimalSeparator.empty())
        decimalSeparator = ".";
    if (thousandsSeparator == decimalSeparator)
        thousandsSeparator.assign(1, decimalSeparator == "." ? ',' : '.');
    return TNumberFormat{std::move(decimalSeparator), std::move(thousandsSeparator)};
}
