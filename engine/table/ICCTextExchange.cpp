#include "FreshPages.h"
#include "QV_ICCCalculationUnit.h"
#include "TextFields.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

double ScoreFromText(std::string_view text, const TNumberFormat &format)
{
    const TNumberRead read = ReadNumber(text, format);
    switch (read.Status) {
    case TNumberReadStatus::nr_Number:
        return read.Value;
    case TNumberReadStatus::nr_Overflow: {
        constexpr size_t shown = 40;
        const std::string number =
            text.size() > shown ? std::string(text.substr(0, shown)) + "..." : std::string(text);
        throw TScoreOverflowError("The number \"" + number + "\" is too large to be a score.");
    }
    case TNumberReadStatus::nr_NotANumber:
        break;
    }
    return MissingValue;
}

namespace {

size_t CountChar(std::string_view text, char c)
{
    size_t count = 0;
    for (size_t at = text.find(c); at != std::string_view::npos; at = text.find(c, at + 1))
        ++count;
    return count;
}

// CR LF, a lone CR and a lone LF each end a line; a break at the very end starts no further line.
// Breaks are rare among the characters, so searching for them beats looking at every one.
size_t CountLines(std::string_view text)
{
    if (text.empty())
        return 0;
    const std::string_view body = text.substr(0, text.size() - 1);
    size_t breaks = CountChar(body, '\n');
    for (size_t at = body.find('\r'); at != std::string_view::npos; at = body.find('\r', at + 1))
        breaks += text[at + 1] != '\n';
    return breaks + 1;
}

// Reads every field of the paste as a number. Most fields are plain numbers: they are read in
// the same pass that finds their end. A quote is never part of a number, so doubled quotes may
// stay doubled.
class TNumberFields
{
public:
    explicit TNumberFields(const TNumberFormat &format)
        : FFormat(format)
    {
    }

    TNumberRead Plain(const char *&p, const char *end) const
    {
        const char *begin = p;
        const TNumberScan scan = ScanNumber(p, end, FFormat);
        p = scan.Stop;
        if (p == end || IsFieldEnd(*p))
            return scan.Read;
        while (p < end && !IsFieldEnd(*p))
            ++p;
        return ReadNumber(std::string_view(begin, static_cast<size_t>(p - begin)), FFormat);
    }
    TNumberRead Quoted(std::string_view inside) const { return ReadNumber(inside, FFormat); }
    static TNumberRead Empty() { return {}; }

private:
    const TNumberFormat &FFormat;
};

// Calls onCell(line, field, read, bytesLeft) for every field of every line, read as a number.
template<class TOnCell>
void ForEachCell(std::string_view text, const TNumberFormat &format, TOnCell &&onCell)
{
    ForEachPastedField(text, TNumberFields(format),
                       [&](size_t line, size_t field, const TNumberRead &read, size_t bytesLeft) {
                           onCell(line, field, read, bytesLeft);
                           return true;
                       });
}

size_t CountFirstLineFields(std::string_view text, const TNumberFormat &format)
{
    const size_t lineEnd = std::min(text.find('\r'), text.find('\n'));
    size_t fields = 0;
    ForEachCell(text.substr(0, lineEnd), format,
                [&](size_t, size_t, const TNumberRead &, size_t) { ++fields; });
    return fields;
}

// Appends pasted cells to the columns. A column that must grow takes its largest possible
// length (one cell per line) while the capacity reserved but unused over all columns stays within
// the bytes still to be read, each further cell taking at least one; otherwise it grows
// geometrically. So an even block of scores never reallocates, and a wide first line above a long
// narrow tail cannot reserve a full column per rater.
class TPastedColumns
{
public:
    TPastedColumns(std::vector<std::vector<double>> &columns, size_t lineCount,
                   std::vector<std::vector<double>> &&recycled)
        : FColumns(columns)
        , FLineCount(lineCount)
        , FRecycled(std::move(recycled))
    {
    }

    void Append(size_t rater, size_t coding, double value, size_t bytesLeft)
    {
        if (FColumns.size() <= rater)
            AddColumns(rater + 1);
        std::vector<double> &column = FColumns[rater];
        if (coding >= column.capacity())
            Grow(column, coding + 1, bytesLeft);
        if (column.size() < coding) {
            FCells += coding - column.size();
            column.resize(coding, MissingValue);
        }
        column.push_back(value);
        ++FCells;
#if defined(__GNUC__)
        // A paste writes to every column in turn, more streams than a prefetcher follows.
        __builtin_prefetch(column.data() + column.size() + 8, 1);
#endif
    }

    // Gives back the capacity of columns that stopped well short of what they reserved.
    void ShrinkSparseColumns()
    {
        for (std::vector<double> &column : FColumns) {
            const size_t slack = column.capacity() - column.size();
            if (slack > 64 && slack > column.size() / 2)
                column.shrink_to_fit();
        }
    }

private:
    void AddColumns(size_t count)
    {
        const size_t first = FColumns.size();
        FColumns.resize(count);
        for (size_t r = first; r < count && r < FRecycled.size(); ++r) {
            FCapacity += FRecycled[r].capacity();
            FColumns[r] = std::move(FRecycled[r]);
        }
    }

    void Grow(std::vector<double> &column, size_t needed, size_t bytesLeft)
    {
        const size_t unused = FCapacity - FCells;
        size_t capacity =
            std::min(FLineCount, std::max({2 * column.capacity(), needed, size_t{16}}));
        if (unused + (FLineCount - column.capacity()) <= bytesLeft)
            capacity = FLineCount;
        FCapacity += capacity - column.capacity();
        column.reserve(capacity);
        // A full column is about to be written end to end.
        if (capacity == FLineCount)
            BackFreshPages(column.data() + column.size(),
                           (capacity - column.size()) * sizeof(double));
    }

    std::vector<std::vector<double>> &FColumns;
    size_t FLineCount;
    std::vector<std::vector<double>> FRecycled;
    size_t FCapacity = 0;
    size_t FCells = 0;
};

} // namespace

void TICCCalculation::PasteDataValues(std::string_view clipboardText, const TNumberFormat &format)
{
    ReadDataValues(clipboardText, format);
    DoCalculation();
}

void TICCCalculation::ReadDataValues(std::string_view clipboardText, const TNumberFormat &format)
{
    constexpr size_t maxIndex = static_cast<size_t>(std::numeric_limits<int32_t>::max());
    const size_t lineCount = CountLines(clipboardText);
    const size_t raters = lineCount > 0 ? CountFirstLineFields(clipboardText, format) : 0;
    if (lineCount > maxIndex || raters > maxIndex)
        throw std::length_error("The pasted text has more lines or fields than a table can hold.");
    // The first line's columns take the emptied buffers of the table the paste replaces, where
    // they are not larger than a column can become: memory already handed out by the system is
    // much cheaper to fill than fresh pages. All other buffers are freed now.
    std::vector<std::vector<double>> recycled = std::move(RaterList);
    RaterList.clear();
    recycled.resize(std::min(recycled.size(), raters));
    for (std::vector<double> &buffer : recycled) {
        buffer.clear();
        if (buffer.capacity() > lineCount)
            buffer.shrink_to_fit();
    }
    InitTable(static_cast<int32_t>(raters), static_cast<int32_t>(lineCount));

    TPastedColumns columns(RaterList, lineCount, std::move(recycled));
    ForEachCell(clipboardText, format,
                [&](size_t line, size_t field, const TNumberRead &read, size_t bytesLeft) {
                    // An empty cell past a column's end reads as missing already, and a number
                    // too large for a double leaves its cell empty: neither needs storing, which
                    // keeps wide lines of empty fields from costing a column buffer each.
                    if (read.Status != TNumberReadStatus::nr_Number || field >= maxIndex)
                        return;
                    columns.Append(field, line, read.Value, bytesLeft);
                });
    columns.ShrinkSparseColumns();
}

std::string TICCCalculation::GetDataAsClipboardFormat(const TNumberFormat &format) const
{
    std::string text;
    for (int32_t i = 0; i < Fmaxcoding; ++i) {
        for (int32_t r = 0; r < Fmaxrater; ++r) {
            if (r > 0)
                text += '\t';
            const double x = GetEventData(r, i);
            if (x != MissingValue)
                AppendGeneral(text, x, format);
        }
        text += "\r\n";
    }
    return text;
}
