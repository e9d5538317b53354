#pragma once

#include "SelectedLang.h"

#include <cstddef>
#include <string>
#include <string_view>

// The bytes of the input, held without a copy: a named regular file is mapped, anything else is
// read into one buffer that grows in place.
class TInputText
{
public:
    TInputText() = default;
    ~TInputText();
    TInputText(TInputText &&other) noexcept;
    TInputText &operator=(TInputText &&other) noexcept;
    TInputText(const TInputText &) = delete;
    TInputText &operator=(const TInputText &) = delete;

    static TInputText Mapped(void *address, std::size_t size);
    static TInputText Allocated(char *data, std::size_t size);

    std::string_view View() const { return {FData, FSize}; }
    // Gives the memory back once the table holds what it needs of the text.
    void Release();

private:
    char *FData = nullptr;
    std::size_t FSize = 0;
    bool FMapped = false;
};

// All bytes of the file at path, or of standard input for "-"; a closed standard input reads
// as empty text. Throws TCliError naming the file, in language, when it cannot be read or is
// larger than MaxFileBytes.
TInputText ReadAllInput(const std::string &path, TSelectedLang language = defaultLang);
