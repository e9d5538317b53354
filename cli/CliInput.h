#pragma once

#include "FileInput.h"
#include "SelectedLang.h"

#include <string>

class TCliError;

// All bytes of the file at path, or of standard input for "-"; a closed standard input reads
// as empty text. Throws TCliError naming the file, in language, when it cannot be read or is
// larger than MaxFileBytes.
TFileBytes ReadAllInput(const std::string &path, TSelectedLang language = defaultLang);

// raterix-cli's words for a file whose bytes could not be had: "cannot read 'PATH': why".
TCliError InputError(const std::string &path, const TFileReadError &error, TSelectedLang language);
