#pragma once

#include "SelectedLang.h"

#include <cstdint>
#include <stdexcept>
#include <string>

// A text in both languages of the program.
struct TBilingual
{
    std::string English;
    std::string German;
};

TBilingual operator+(const TBilingual &a, const TBilingual &b);

// "line 7" / "Zeile 7".
TBilingual LinePlace(uint64_t line);
// "lines 3 and 9" / "Zeilen 3 und 9".
TBilingual LinesPlace(uint64_t first, uint64_t second);

// An error whose message exists in both languages; what() is the English one.
class TBilingualError : public std::runtime_error
{
public:
    explicit TBilingualError(const TBilingual &message)
        : std::runtime_error(message.English)
        , FGerman(message.German)
    {
    }

    std::string Message(TSelectedLang language) const
    {
        return language == deutschLang ? FGerman : std::string(what());
    }

private:
    std::string FGerman;
};
