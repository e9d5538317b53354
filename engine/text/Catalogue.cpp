/*
 * Looks up a text by its context and English source in the chosen language's catalogue, falls back
 * to the source, and records every miss for the tests. A catalogue is found by its language code
 * and searched by binary search over its sorted entries. The misses go to one process-wide set
 * guarded by a mutex.
 */
#include "Catalogue.h"

#include "CatalogueTables.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <mutex>
#include <set>
#include <tuple>

namespace {

std::span<const TCatalogueEntry> CatalogueOf(TSelectedLang language)
{
    // English is the language the texts are written in, so it has no catalogue.
    const char *code = LanguageList[LanguageIndex(language)].Code;
    // A language whose code has no catalogue, English among them, gets an empty span, so every
    // lookup for it misses and returns the source.
    for (const TCatalogue &catalogue : Catalogues()) {
        if (std::strcmp(catalogue.Code, code) == 0)
            return catalogue.Entries;
    }
    return {};
}

struct TMissing
{
    std::mutex Lock;
    std::set<std::string> Texts;
};

TMissing &Missing()
{
    static TMissing missing;
    return missing;
}

const TCatalogueEntry *Find(TSelectedLang language, std::string_view context,
                            std::string_view source)
{
    const std::span<const TCatalogueEntry> catalogue = CatalogueOf(language);
    const auto key = std::make_tuple(context, source);
    // Binary search by the pair (context, source), compared bytewise. The generated entries must
    // be sorted in that same order, or texts that exist are reported missing.
    const auto found = std::lower_bound(
        catalogue.begin(), catalogue.end(), key, [](const TCatalogueEntry &entry, const auto &k) {
            return std::make_tuple(std::string_view(entry.Context),
                                   std::string_view(entry.Source)) < k;
        });
    if (found != catalogue.end() && context == found->Context && source == found->Source)
        return &*found;
    // English needs no catalogue; an empty text needs no translation.
    if (language != defaultLang && language != NULLLang && !source.empty()) {
        TMissing &missing = Missing();
        const std::scoped_lock lock(missing.Lock);
        // The set keeps each "context: source" once, however often it is looked up, and
        // MissingTexts hands them out in sorted order.
        missing.Texts.insert(std::string(context) + ": " + std::string(source));
    }
    return nullptr;
}

} // namespace

std::span<const TLanguageInfo> Languages()
{
    return LanguageList;
}

std::size_t LanguageIndex(TSelectedLang language)
{
    const auto found =
        std::find_if(std::begin(LanguageList), std::end(LanguageList),
                     [language](const TLanguageInfo &info) { return info.Language == language; });
    // A language not in the list falls back to index 0, the English entry.
    return found == std::end(LanguageList) ? 0 : std::size_t(found - std::begin(LanguageList));
}

bool LanguageOffered([[maybe_unused]] const TLanguageInfo &language)
{
#ifdef RATERIX_PSEUDO_LANGUAGE
    return true;
#else
    return !language.Pseudo;
#endif
}

const char *Translate(TSelectedLang language, const char *context, const char *source)
{
    const TCatalogueEntry *entry = Find(language, context, source);
    return entry ? entry->Translation : source;
}

std::string Translate(TSelectedLang language, std::string_view context, std::string_view source)
{
    const TCatalogueEntry *entry = Find(language, context, source);
    return entry ? std::string(entry->Translation) : std::string(source);
}

std::vector<std::string> MissingTexts()
{
    TMissing &missing = Missing();
    const std::scoped_lock lock(missing.Lock);
    return {missing.Texts.begin(), missing.Texts.end()};
}
