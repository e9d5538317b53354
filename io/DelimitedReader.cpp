#include "DelimitedReader.h"

#include "CrossedReml.h"

#include "RatingFileError.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <tuple>
#include <vector>

namespace {

TBilingual Text(const char *english)
{
    return TBilingual::Text("DelimitedReader", english);
}

} // namespace

namespace {

// What the guesses look at: enough lines to see the pattern, never the whole of a large file.
constexpr std::size_t SampleBytes = std::size_t{1} << 16;
constexpr std::size_t SampleLines = 50;

bool IsLineBreak(char c)
{
    return c == '\r' || c == '\n';
}

// How often each of two bytes occurs, eight bytes at a time: a byte-wise count costs more than
// the rest of reading a small table.
std::array<std::size_t, 2> CountBytes(std::string_view text, char first, char second)
{
    constexpr uint64_t Ones = 0x0101010101010101ull;
    constexpr uint64_t Low7 = 0x7f7f7f7f7f7f7f7full;
    // 1 in each byte lane of word that is zero, 0 elsewhere; no carries cross lanes.
    const auto zeroLanes = [](uint64_t word) {
        return (~(((word & Low7) + Low7) | word | Low7)) >> 7;
    };
    const uint64_t firstLanes = Ones * static_cast<unsigned char>(first);
    const uint64_t secondLanes = Ones * static_cast<unsigned char>(second);
    std::array<std::size_t, 2> counts{};
    std::size_t i = 0;
    while (i + 8 <= text.size()) {
        // Each lane counts up to 255 words before the lanes are summed.
        uint64_t firstSum = 0;
        uint64_t secondSum = 0;
        for (int words = 0; words < 255 && i + 8 <= text.size(); ++words, i += 8) {
            uint64_t word = 0;
            std::memcpy(&word, text.data() + i, sizeof word);
            firstSum += zeroLanes(word ^ firstLanes);
            secondSum += zeroLanes(word ^ secondLanes);
        }
        for (int lane = 0; lane < 8; ++lane) {
            counts[0] += (firstSum >> (8 * lane)) & 0xff;
            counts[1] += (secondSum >> (8 * lane)) & 0xff;
        }
    }
    for (; i < text.size(); ++i) {
        counts[0] += text[i] == first;
        counts[1] += text[i] == second;
    }
    return counts;
}

class TDelimitedParser
{
public:
    TDelimitedParser(std::string_view text, const TDelimitedOptions &options)
        : FP(text.data())
        , FEnd(text.data() + text.size())
        , FOptions(options)
        , FDelimiter(options.Delimiter)
    {
    }

    TCellGrid Parse()
    {
        // Every cell ends at a delimiter or a line break: counting them lets the cells land in
        // one allocation instead of being copied as they grow.
        const auto [lines, delimiters] =
            CountBytes(std::string_view(FP, static_cast<std::size_t>(FEnd - FP)), '\n', FDelimiter);
        const std::size_t ends = delimiters + lines;
        FGrid.Reserve(std::min(ends + 1, FOptions.MaxCells),
                      std::min(lines + 1, FOptions.MaxCells));
        while (FP < FEnd) {
            FGrid.BeginRow(FLine);
            FField = 0;
            ParseLine();
            SkipLineBreak();
            // A look at the flag every few thousand rows costs nothing measurable.
            if (FOptions.Cancel != nullptr && FRow % 4096 == 0 && FOptions.Cancel->load())
                throw TCalculationCancelled();
            ++FRow;
        }
        return std::move(FGrid);
    }

private:
    bool IsFieldEnd(char c) const { return c == FDelimiter || IsLineBreak(c); }

    void SkipLineBreak()
    {
        if (FP < FEnd && *FP == '\r')
            ++FP;
        if (FP < FEnd && *FP == '\n')
            ++FP;
        ++FLine;
    }

    void CountCell()
    {
        if (++FCells > FOptions.MaxCells) {
            const std::string limit = std::to_string(FOptions.MaxCells);
            ThrowFileError(FOptions.FileName, LinePlace(FLine),
                           Text("the file holds more than %1 cells").Arg({limit}));
        }
    }

    void ParseLine()
    {
        while (FP < FEnd && !IsLineBreak(*FP)) {
            CountCell();
            if (*FP == '"')
                ParseQuoted();
            else
                ParsePlain();
            ++FField;
            if (FP < FEnd && *FP == FDelimiter) {
                ++FP;
                if (FP == FEnd || IsLineBreak(*FP)) {
                    CountCell();
                    FGrid.AddEmpty();
                    Survey({});
                    ++FField;
                }
            }
        }
    }

    void Survey(std::string_view text)
    {
        if (FOptions.Survey != nullptr)
            FOptions.Survey->AddText(FRow, FField, text);
    }

    void SurveyNumber(std::string_view text, const TNumberScan &scan)
    {
        if (FOptions.Survey != nullptr)
            FOptions.Survey->AddLocaleNumber(FRow, FField, text, scan);
    }

    void ParsePlain()
    {
        const char *begin = FP;
        const TNumberScan scan = ScanNumber(FP, FEnd, FOptions.Format);
        FP = scan.Stop;
        if (FP == FEnd || IsFieldEnd(*FP)) {
            const std::string_view field(begin, static_cast<std::size_t>(FP - begin));
            if (scan.Read.Status == TNumberReadStatus::nr_Number) {
                FGrid.AddFiniteNumber(scan.Read.Value);
                SurveyNumber(field, scan);
            } else if (FP == begin) {
                FGrid.AddEmpty();
                Survey({});
            } else {
                AddField(field);
            }
            return;
        }
        while (FP < FEnd && !IsFieldEnd(*FP))
            ++FP;
        AddField(std::string_view(begin, static_cast<std::size_t>(FP - begin)));
    }

    // A field that is not a plain number: blanks around a number, an overflow, or text.
    void AddField(std::string_view field)
    {
        Survey(field);
        const TNumberRead read = ReadNumber(field, FOptions.Format);
        if (read.Status == TNumberReadStatus::nr_Number)
            FGrid.AddNumber(read.Value);
        else if (field.empty())
            FGrid.AddEmpty();
        else
            FGrid.AddText(field);
    }

    void ParseQuoted()
    {
        const uint64_t openedAt = FLine;
        ++FP;
        FQuoted.clear();
        bool closed = false;
        while (FP < FEnd) {
            const char c = *FP;
            if (c == '"') {
                if (FP + 1 < FEnd && FP[1] == '"') {
                    FQuoted += '"';
                    FP += 2;
                    continue;
                }
                ++FP;
                closed = true;
                break;
            }
            if (IsLineBreak(c)) {
                if (FOptions.Quoting == TQuoting::qt_Clipboard)
                    break;
                // A quoted CR LF is one break, like any other.
                if (c == '\r' && FP + 1 < FEnd && FP[1] == '\n')
                    FQuoted += *FP++;
                ++FLine;
            }
            FQuoted += *FP++;
        }
        if (!closed && FOptions.Quoting == TQuoting::qt_Rfc4180)
            ThrowFileError(FOptions.FileName, LinePlace(openedAt),
                           Text("a quoted field is not closed"));
        if (closed && FP < FEnd && !IsFieldEnd(*FP)) {
            if (FOptions.Quoting == TQuoting::qt_Clipboard) {
                AddQuoted(FQuoted);
                return;
            }
            // Text after the closing quote belongs to the field, as spreadsheets read it.
            while (FP < FEnd && !IsFieldEnd(*FP))
                FQuoted += *FP++;
        }
        AddQuoted(FQuoted);
    }

    // Quoting keeps a name such as "007" or "1e5" as written: a quoted field is a number only
    // when the number gives its text back.
    void AddQuoted(std::string_view field)
    {
        Survey(field);
        const TNumberRead read = ReadNumber(field, FOptions.Format);
        if (read.Status == TNumberReadStatus::nr_Number && ShortestNumberText(read.Value) == field)
            FGrid.AddNumber(read.Value);
        else if (field.empty())
            FGrid.AddEmpty();
        else
            FGrid.AddText(field);
    }

    const char *FP;
    const char *const FEnd;
    const TDelimitedOptions &FOptions;
    const char FDelimiter;
    uint64_t FLine = 1;
    std::size_t FRow = 0;
    std::size_t FField = 0;
    std::size_t FCells = 0;
    std::string FQuoted;
    TCellGrid FGrid;
};

// The first lines of text, cut at a line break.
std::string_view Sample(std::string_view text)
{
    std::string_view sample = text.substr(0, SampleBytes);
    std::size_t lines = 0;
    for (std::size_t at = 0; at < sample.size(); ++at) {
        if (sample[at] == '\n' && ++lines == SampleLines)
            return sample.substr(0, at);
    }
    if (sample.size() < text.size()) {
        const std::size_t lastBreak = sample.find_last_of("\r\n");
        if (lastBreak != std::string_view::npos)
            return sample.substr(0, lastBreak);
    }
    return sample;
}

// Calls onField(wellFormed) for each field of the sample, onLineEnd() after each line. A field
// is ill-formed when a quote stands where the delimiter says it cannot: inside an unquoted field
// or before more text after a closing quote.
template<class TOnField, class TOnLineEnd>
void ForEachSampleField(std::string_view sample, char delimiter, TOnField &&onField,
                        TOnLineEnd &&onLineEnd)
{
    std::size_t at = 0;
    while (at < sample.size()) {
        bool wellFormed = true;
        if (sample[at] == '"') {
            ++at;
            while (at < sample.size()) {
                if (sample[at] == '"') {
                    if (at + 1 < sample.size() && sample[at + 1] == '"') {
                        at += 2;
                        continue;
                    }
                    ++at;
                    break;
                }
                ++at;
            }
            wellFormed = at == sample.size() || sample[at] == delimiter || IsLineBreak(sample[at]);
        }
        while (at < sample.size() && sample[at] != delimiter && !IsLineBreak(sample[at])) {
            if (sample[at] == '"')
                wellFormed = false;
            ++at;
        }
        onField(wellFormed);
        if (at < sample.size() && sample[at] == delimiter) {
            ++at;
            continue;
        }
        if (at < sample.size() && sample[at] == '\r')
            ++at;
        if (at < sample.size() && sample[at] == '\n')
            ++at;
        onLineEnd();
    }
}

} // namespace

TCellGrid ReadDelimited(std::string_view text, const TDelimitedOptions &options)
{
    return TDelimitedParser(text, options).Parse();
}

char GuessDelimiter(std::string_view text)
{
    const std::string_view sample = Sample(text);
    constexpr std::array<char, 3> candidates{'\t', ';', ','};
    char best = '\t';
    // Quotes decide first: a name holding another candidate is quoted, and only the right
    // delimiter leaves every quote in its place.
    std::size_t bestIllFormed = SIZE_MAX;
    std::size_t bestEven = 0;
    std::size_t bestCount = 0;
    for (const char candidate : candidates) {
        std::vector<std::size_t> perLine;
        std::size_t fields = 0;
        std::size_t illFormed = 0;
        ForEachSampleField(
            sample, candidate,
            [&](bool wellFormed) {
                ++fields;
                illFormed += wellFormed ? 0 : 1;
            },
            [&] {
                perLine.push_back(fields);
                fields = 0;
            });
        if (perLine.empty() || perLine.front() < 2)
            continue;
        const std::size_t even =
            static_cast<std::size_t>(std::count(perLine.begin(), perLine.end(), perLine.front()));
        // Tabs that split every line alike are the clipboard's, whatever decimal commas add.
        if (candidate == '\t' && illFormed == 0 && even == perLine.size())
            return candidate;
        // Fewest ill-formed fields, then most lines as wide as the first, then the widest.
        if (std::tie(bestIllFormed, even, perLine.front()) >
            std::tie(illFormed, bestEven, bestCount)) {
            best = candidate;
            bestIllFormed = illFormed;
            bestEven = even;
            bestCount = perLine.front();
        }
    }
    return best;
}
