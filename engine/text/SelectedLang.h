#pragma once

// The language in force; the report and the window's captions follow it. The number is what the
// settings store. A language is a catalogue in translations/ plus an entry in Languages(). The
// fixed type makes any stored number a valid value, which then reads as English.
enum TSelectedLang : int
{
    NULLLang = 0,
    defaultLang = 1,
    deutschLang = 2,
    // Every text bracketed: shows at a glance which texts bypass the catalogue.
    pseudoLang = 3
};
