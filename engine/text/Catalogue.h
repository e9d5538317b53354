#pragma once

#include "SelectedLang.h"

#include <cstddef>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Every text a user sees is written in English where it is used, and looked up by its context
// and that English text in the language's catalogue (translations/raterix_<code>.ts, which
// translators edit with Qt Linguist). The catalogues are compiled into the program's read-only
// data, so nothing is loaded at start-up.

struct TLanguageInfo
{
    TSelectedLang Language;
    // The catalogue's file name part and the locale prefix it serves: "de".
    const char *Code;
    // As the language calls itself: "Deutsch".
    const char *Name;
    // There for tests and translators, not offered to users.
    bool Pseudo = false;
};

// Every language, in the order of the settings' list, whose index the settings store. A new
// language is its catalogue file plus an entry here.
inline constexpr TLanguageInfo LanguageList[] = {
    {defaultLang, "en", "English"},
    {deutschLang, "de", "Deutsch"},
    {pseudoLang, "xx", "[Pseudo]", true},
};
inline constexpr std::size_t LanguageCount = std::size(LanguageList);

std::span<const TLanguageInfo> Languages();
std::size_t LanguageIndex(TSelectedLang language);
// Offered in the settings: every real language, and the pseudo one in a build made for it.
bool LanguageOffered(const TLanguageInfo &language);

// The text in the language; a text the catalogue lacks stays as written, and is noted.
const char *Translate(TSelectedLang language, const char *context, const char *source);
std::string Translate(TSelectedLang language, std::string_view context, std::string_view source);

// The texts looked up so far that a catalogue lacked, as "context: source": a test's check that
// every text shown is in the catalogue.
std::vector<std::string> MissingTexts();

namespace CatalogueDetail {

inline void TranslateField(const char *&text, TSelectedLang language, const char *context)
{
    text = Translate(language, context, text);
}

template<std::size_t N>
void TranslateField(const char *(&texts)[N], TSelectedLang language, const char *context)
{
    for (const char *&text : texts)
        text = Translate(language, context, text);
}

} // namespace CatalogueDetail

// A table of texts (a struct of const char * and arrays of them) in every language, from its
// English instance. Each field is named once; the sizes must add up, so a field left out of the
// list does not build.
template<class TTable, class... TFields>
std::vector<TTable> TranslatedTables(const TTable &english, const char *context,
                                     TFields TTable::*...fields)
{
    static_assert((sizeof(TFields) + ...) == sizeof(TTable), "every field of the table is named");
    std::vector<TTable> tables;
    for (const TLanguageInfo &language : Languages()) {
        TTable table = english;
        (CatalogueDetail::TranslateField(table.*fields, language.Language, context), ...);
        tables.push_back(table);
    }
    return tables;
}
