#pragma once

#include "Catalogue.h"
#include "SelectedLang.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

// A text in every language of the program, for messages made before the language is known
// (errors thrown deep in reading a file). Each piece comes from the catalogue.
class TBilingual
{
public:
    TBilingual() = default;

    // The catalogue's text in every language.
    static TBilingual Text(const char *context, const char *english);
    // The same characters in every language: a file name, a number, punctuation.
    static TBilingual Verbatim(const std::string &text);

    const std::string &In(TSelectedLang language) const { return FTexts[LanguageIndex(language)]; }
    bool Empty() const { return FTexts[0].empty(); }

    // The markers "%1" to "%9" replaced by the values, in every language.
    TBilingual Arg(std::initializer_list<std::string_view> values) const;

    TBilingual &operator+=(const TBilingual &other);
    friend TBilingual operator+(TBilingual a, const TBilingual &b) { return a += b; }

private:
    std::array<std::string, LanguageCount> FTexts;
};

// "line 7" / "Zeile 7".
TBilingual LinePlace(uint64_t line);
// "lines 3 and 9" / "Zeilen 3 und 9".
TBilingual LinesPlace(uint64_t first, uint64_t second);

// An error whose message exists in every language; what() is the English one.
class TBilingualError : public std::runtime_error
{
public:
    explicit TBilingualError(const TBilingual &message)
        : std::runtime_error(message.In(defaultLang))
        , FMessage(message)
    {
    }

    const std::string &Message(TSelectedLang language) const { return FMessage.In(language); }
    const TBilingual &Text() const { return FMessage; }

private:
    TBilingual FMessage;
};
