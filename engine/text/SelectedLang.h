#pragma once

// The language in force; the report and the window's captions follow it.
enum TSelectedLang
{
    NULLLang = 0,
    defaultLang = 1,
    deutschLang = 2
};
