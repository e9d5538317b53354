#pragma once

#include "NumberFormat.h"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <vector>

// Pasted text by the plain rules, one step at a time: the text into lines, each line into fields,
// each field read on its own. The engine reads in one fused pass; both must give the same cells.
struct TReferenceTable
{
    size_t FirstLineFields = 0;
    std::vector<std::vector<TNumberRead>> Lines; // the fields of each line, read
};

namespace ReferenceTableDetail {

// Each CR LF, lone CR or lone LF ends a line; a break at the very end starts no further line.
inline std::vector<std::string_view> SplitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    size_t begin = 0;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '\r' && text[i] != '\n') {
            ++i;
            continue;
        }
        lines.push_back(text.substr(begin, i - begin));
        i += text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
        begin = i;
    }
    if (begin < text.size())
        lines.push_back(text.substr(begin));
    return lines;
}

// Fields end at a tab; a tab at the end leaves a final empty field; an empty line has none. A
// field opening with a quote runs to the closing quote (two in a row stand for one and are kept
// doubled, as no number holds a quote), and what follows that quote up to the next tab is a
// further field.
inline std::vector<std::string_view> SplitFields(std::string_view line)
{
    std::vector<std::string_view> fields;
    size_t i = 0;
    while (i < line.size()) {
        if (line[i] == '"') {
            size_t close = i + 1;
            while (close < line.size() &&
                   !(line[close] == '"' && !(close + 1 < line.size() && line[close + 1] == '"')))
                close += line[close] == '"' ? 2 : 1;
            fields.push_back(line.substr(i + 1, std::min(close, line.size()) - i - 1));
            i = std::min(close + 1, line.size());
        } else {
            const size_t tab = std::min(line.find('\t', i), line.size());
            fields.push_back(line.substr(i, tab - i));
            i = tab;
        }
        if (i < line.size() && line[i] == '\t') {
            ++i;
            if (i == line.size())
                fields.push_back({});
        }
    }
    return fields;
}

} // namespace ReferenceTableDetail

inline TReferenceTable ReadReferenceTable(std::string_view text, const TNumberFormat &format)
{
    TReferenceTable table;
    for (const std::string_view line : ReferenceTableDetail::SplitLines(text)) {
        std::vector<TNumberRead> reads;
        for (const std::string_view field : ReferenceTableDetail::SplitFields(line))
            reads.push_back(ReadNumber(field, format));
        table.Lines.push_back(std::move(reads));
    }
    if (!table.Lines.empty())
        table.FirstLineFields = table.Lines.front().size();
    return table;
}
