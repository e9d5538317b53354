#include "Catalogue.h"

#include "CatalogueTables.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <mutex>
#include <set>
#include <tuple>

namespace {

constexpr std::array<TLanguageInfo, LanguageCount> LanguageList{{
    {defaultLang, "en", "English", true},
    {deutschLang, "de", "Deutsch", true},
#ifdef RATERIX_PSEUDO_LANGUAGE
    {pseudoLang, "xx", "[Pseudo]", true},
#else
    {pseudoLang, "xx", "[Pseudo]", false},
#endif
}};

std::span<const TCatalogueEntry> CatalogueOf(TSelectedLang language)
{
    switch (language) {
    case deutschLang:
        return GermanCatalogue;
    case pseudoLang:
        return PseudoCatalogue;
    default:
        return {};
    }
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
        std::find_if(LanguageList.begin(), LanguageList.end(),
                     [language](const TLanguageInfo &info) { return info.Language == language; });
    return found == LanguageList.end() ? 0 : std::size_t(found - LanguageList.begin());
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
