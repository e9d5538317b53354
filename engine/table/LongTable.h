#pragma once

#include "BilingualText.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The long layout: one row per score, with a coding, a rater and a score column, and an item
// column where the rows hold several tables. Pasted text and files find the columns by the same
// header names and gather the rows into a table the same way.

enum class TLongColumn
{
    lc_Coding,
    lc_Rater,
    lc_Score,
    lc_Item,
    lc_None
};

// The column a header name stands for, case aside, in English or German.
TLongColumn LongColumnNamed(std::string_view name);

// The columns the names of a first line give, each the first so named.
class TLongHeader
{
public:
    static constexpr size_t NoColumn = SIZE_MAX;

    void Add(size_t column, std::string_view name);
    size_t Column(TLongColumn which) const { return FColumns[static_cast<size_t>(which)]; }
    bool Names(TLongColumn which) const { return Column(which) != NoColumn; }
    // A coding, a rater and a score column: a wide table never names all three.
    bool NamesLong() const;
    // An item and a rater column: a wide table never names a rater.
    bool NamesItems() const;

private:
    std::array<size_t, 4> FColumns{NoColumn, NoColumn, NoColumn, NoColumn};
};

// "the coding or the rater of this score is missing".
TBilingual MissingPairText();
// "both give a score for coding 'c' and rater 'r'".
TBilingual RepeatedPairText(const std::string &coding, const std::string &rater);

// Rows of the long layout gathered into a table, codings and raters in order of first
// appearance; a coding-rater pair no row gives is a missing score.
class TLongTable
{
public:
    // row is the caller's number for the row, for the message of a repeated pair.
    void Add(std::string_view coding, std::string_view rater, double score, uint64_t row);

    size_t Raters() const { return FRaters.Names.size(); }
    size_t Codings() const { return FCodings.Names.size(); }

    // The rows of a pair given twice: the first such pair in row order.
    struct TRepeat
    {
        uint64_t FirstRow = 0;
        uint64_t SecondRow = 0;
        std::string Coding;
        std::string Rater;
    };
    struct TTable
    {
        std::vector<std::vector<double>> Columns;
        std::vector<std::string> RaterNames;
        std::vector<std::string> CodingNames;
        // Scores present.
        size_t Scores = 0;
        std::optional<TRepeat> Repeat; // then nothing else is filled
    };
    // The table, once; the rows are gone after it.
    TTable Take();

private:
    // Hashes std::string and std::string_view alike, so a known key costs no copy.
    struct TKeyHash
    {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    class TKeyIndex
    {
    public:
        uint32_t IndexOf(std::string_view key);
        std::unordered_map<std::string, uint32_t, TKeyHash, std::equal_to<>> Index;
        std::vector<std::string> Names;
    };
    struct TEntry
    {
        uint32_t Coding;
        uint32_t Rater;
        uint64_t Row;
        double Score;
    };

    TKeyIndex FCodings;
    TKeyIndex FRaters;
    std::vector<TEntry> FEntries;
};
