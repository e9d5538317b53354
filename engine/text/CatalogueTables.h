#pragma once

#include <span>

// One translated text; the tables are sorted by context, then source.
struct TCatalogueEntry
{
    const char *Context;
    const char *Source;
    const char *Translation;
};

// Generated from translations/ at build time.
extern const std::span<const TCatalogueEntry> GermanCatalogue;
extern const std::span<const TCatalogueEntry> PseudoCatalogue;
