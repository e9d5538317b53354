/*
 * Builds each message once per language from the catalogue and then edits every language in step,
 * so that a message made before the language is chosen can still be shown in any of them.
 */
#include "BilingualText.h"

TBilingual TBilingual::Text(const char *context, const char *english)
{
    TBilingual text;
    // English has no catalogue, so its slot receives the English text itself through Translate's
    // fallback.
    for (const TLanguageInfo &info : Languages())
        text.FTexts[LanguageIndex(info.Language)] = Translate(info.Language, context, english);
    return text;
}

TBilingual TBilingual::Verbatim(const std::string &text)
{
    TBilingual verbatim;
    verbatim.FTexts.fill(text);
    return verbatim;
}

namespace {

// One pass, so a value that holds "%2" (a file's coding name) is never replaced in turn.
std::string Substituted(const std::string &text, std::initializer_list<std::string_view> values)
{
    std::string result;
    for (size_t at = 0; at < text.size(); ++at) {
        // A marker is '%' followed by a digit from 1 up to the number of values. Anything else
        // maps to values.size() and is copied as written: "%0", "%3" when two values are given, or
        // a '%' at the very end.
        const size_t marker =
            text[at] == '%' && at + 1 < text.size() ? size_t(text[at + 1] - '1') : values.size();
        if (marker < values.size()) {
            result += *(values.begin() + marker);
            ++at;
        } else {
            result += text[at];
        }
    }
    return result;
}

} // namespace

TBilingual TBilingual::Arg(std::initializer_list<std::string_view> values) const
{
    TBilingual result;
    for (size_t i = 0; i < FTexts.size(); ++i)
        result.FTexts[i] = Substituted(FTexts[i], values);
    return result;
}

TBilingual &TBilingual::operator+=(const TBilingual &other)
{
    for (size_t i = 0; i < FTexts.size(); ++i)
        FTexts[i] += other.FTexts[i];
    return *this;
}

TBilingual LinePlace(uint64_t line)
{
    return TBilingual::Text("Places", "line %1").Arg({std::to_string(line)});
}

TBilingual LinesPlace(uint64_t first, uint64_t second)
{
    return TBilingual::Text("Places", "lines %1 and %2")
        .Arg({std::to_string(first), std::to_string(second)});
}
