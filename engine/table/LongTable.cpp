/*
 * Reads the long layout: header names are matched to the coding, rater, score and item columns,
 * and rows are added one at a time, each coding and rater text mapped to a dense index in order of
 * first appearance. Take() then turns the stored entries into one score column per rater, each
 * cell missing unless a row gives it, and stops at the first coding-rater pair given twice. Add
 * comes before Take, which moves the names out and empties the entries, so each TLongTable yields
 * one table.
 */
#include "LongTable.h"

#include "FreshPages.h"
#include "QV_ICCCalculationUnit.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <stdexcept>

namespace {

// Wraps an English message under the "LongTable" context for the messages of this file.
TBilingual Text(const char *english)
{
    return TBilingual::Text("LongTable", english);
}

} // namespace

namespace {

struct TColumnName
{
    std::string_view Name;
    TLongColumn Column;
};

// Lower case; what a long file of another program calls its columns, in English and German.
constexpr TColumnName ColumnNames[] = {
    {"coding", TLongColumn::lc_Coding},    {"kodierung", TLongColumn::lc_Coding},
    {"case", TLongColumn::lc_Coding},      {"fall", TLongColumn::lc_Coding},
    {"rater", TLongColumn::lc_Rater},      {"bewerter", TLongColumn::lc_Rater},
    {"beurteiler", TLongColumn::lc_Rater}, {"score", TLongColumn::lc_Score},
    {"wert", TLongColumn::lc_Score},       {"rating", TLongColumn::lc_Score},
    {"bewertung", TLongColumn::lc_Score},  {"item", TLongColumn::lc_Item},
};

// Equality with case aside: each character of text is lowered before comparison, so lowerName must
// already be lower case; the four-iterator std::equal also compares lengths, so a prefix never
// matches.
bool SameName(std::string_view text, std::string_view lowerName)
{
    return std::equal(
        text.begin(), text.end(), lowerName.begin(), lowerName.end(),
        [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

} // namespace

// Trims spaces and tabs at both ends, then tries each known name; for "  Rater\t" the trimmed
// "Rater" matches "rater" and gives lc_Rater. A blank or unknown name gives lc_None.
TLongColumn LongColumnNamed(std::string_view name)
{
    const size_t first = name.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return TLongColumn::lc_None;
    // find_last_not_of cannot be npos here, since a non-blank character was already found at
    // first.
    name = name.substr(first, name.find_last_not_of(" \t") + 1 - first);
    for (const TColumnName &known : ColumnNames) {
        if (SameName(name, known.Name))
            return known.Column;
    }
    return TLongColumn::lc_None;
}

// The first column bearing a name wins: a later column of the same kind is ignored, and so is an
// unknown name.
void TLongHeader::Add(size_t column, std::string_view name)
{
    const TLongColumn which = LongColumnNamed(name);
    if (which != TLongColumn::lc_None && !Names(which))
        FColumns[static_cast<size_t>(which)] = column;
}

bool TLongHeader::NamesLong() const
{
    return Names(TLongColumn::lc_Coding) && Names(TLongColumn::lc_Rater) &&
           Names(TLongColumn::lc_Score);
}

bool TLongHeader::NamesItems() const
{
    return Names(TLongColumn::lc_Item) && Names(TLongColumn::lc_Rater);
}

TBilingual MissingPairText()
{
    return Text("the coding or the rater of this score is missing");
}

TBilingual RepeatedPairText(const std::string &coding, const std::string &rater)
{
    return Text("both give a score for coding '%1' and rater '%2'").Arg({coding, rater});
}

// Returns the index a key already has, or appends the key with the next index, so indices are
// dense and in order of first appearance.
uint32_t TLongTable::TKeyIndex::IndexOf(std::string_view key)
{
    if (const auto known = Index.find(key); known != Index.end())
        return known->second;
    // Keeps the next index within uint32_t.
    if (Names.size() >= std::numeric_limits<uint32_t>::max())
        throw std::length_error("The table has more rows or columns than a table can hold.");
    const auto index = static_cast<uint32_t>(Names.size());
    Index.emplace(std::string(key), index);
    Names.emplace_back(key);
    return index;
}

void TLongTable::Add(std::string_view coding, std::string_view rater, double score, uint64_t row)
{
    // Take() numbers the entries in 32 bits.
    if (FEntries.size() >= std::numeric_limits<uint32_t>::max())
        throw std::length_error("The table has more rows or columns than a table can hold.");
    // Both keys are indexed before the entry is stored, so every entry's indices stay below
    // Codings() and Raters(), which Take relies on.
    FEntries.push_back({FCodings.IndexOf(coding), FRaters.IndexOf(rater), row, score});
}

// Builds Raters() x Codings() columns filled with MissingValue, then writes the entries in order;
// given records, per cell, the entry that filled it plus one, so a second entry for the same cell
// is caught and reported with both rows. On a repeat the columns are cleared and the names and
// entries stay as they were.
TLongTable::TTable TLongTable::Take()
{
    TTable table;
    const size_t raters = Raters();
    const size_t codings = Codings();
    // Every cell is about to be written: backed by memory at once.
    table.Columns.resize(raters);
    for (std::vector<double> &column : table.Columns) {
        column.reserve(codings);
        BackFreshPages(column.data(), codings * sizeof(double));
        column.assign(codings, MissingValue);
    }
    // The entry that gave each pair, plus one; 0 where none has yet.
    std::vector<std::vector<uint32_t>> given(raters, std::vector<uint32_t>(codings, 0));
    for (size_t e = 0; e < FEntries.size(); ++e) {
        const TEntry &entry = FEntries[e];
        uint32_t &seen = given[entry.Rater][entry.Coding];
        if (seen != 0) {
            // FirstRow comes from the entry recorded in the cell, SecondRow from the current one:
            // entries 2 and 5 for one pair leave seen at 3 and report FEntries[2].Row and
            // FEntries[5].Row.
            table.Repeat = TRepeat{FEntries[seen - 1].Row, entry.Row, FCodings.Names[entry.Coding],
                                   FRaters.Names[entry.Rater]};
            table.Columns.clear();
            return table;
        }
        seen = static_cast<uint32_t>(e + 1);
        table.Columns[entry.Rater][entry.Coding] = entry.Score;
        // An entry whose score is MissingValue still claims its pair but is not counted.
        table.Scores += entry.Score != MissingValue;
    }
    table.RaterNames = std::move(FRaters.Names);
    table.CodingNames = std::move(FCodings.Names);
    FEntries.clear();
    return table;
}
