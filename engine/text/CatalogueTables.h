#pragma once

#include <span>

// One translated text; a catalogue's entries are sorted by context, then source.
struct TCatalogueEntry
{
    const char *Context;
    const char *Source;
    const char *Translation;
};

// A language's catalogue, named by the code in its file name (raterix_de.ts: "de").
struct TCatalogue
{
    const char *Code;
    std::span<const TCatalogueEntry> Entries;
};

// Generated from translations/ at build time.
std::span<const TCatalogue> Catalogues();
