/*
 * Turns a pasted or already split block of cells into a rating table, deciding whether its first
 * line names the raters, whether its first column labels the codings, which decimal convention its
 * scores use and whether it is a long block with one row per coding, rater and score. TBlockSurvey
 * is fed every field and counts the kind of each cell by region (corner, top line, left column,
 * body), while also tracking a first column that counts up by one. Decide then weighs those counts
 * against the options. The readers fill the table with the chosen format, ApplyLayout takes out
 * the header and label column and turns them into names, and SetAsideAverages drops a trailing
 * column and row of averages.
 */
#include "TextInterpretation.h"

#include "QV_ICCCalculationUnit.h"
#include "TextFields.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Bilingual text under this file's context name.
TBilingual Text(const char *english)
{
    return TBilingual::Text("TextInterpretation", english);
}

} // namespace

// The decimal separator the locale does not use: "," where the locale's is ".", and "." for any
// other; the locale's thousands separator is passed on.
TNumberFormat OtherConvention(const TNumberFormat &locale)
{
    return DistinctSeparators(locale.DecimalSeparator == "." ? "," : ".",
                              locale.ThousandsSeparator);
}

// Falls back to the other convention only on nr_NotANumber; any other status of the locale read, a
// number included, is returned as it is.
TNumberRead ReadEitherConvention(std::string_view text, const TNumberFormat &locale)
{
    const TNumberRead read = ReadNumber(text, locale);
    if (read.Status != TNumberReadStatus::nr_NotANumber)
        return read;
    return ReadNumber(text, OtherConvention(locale));
}

namespace {

// Line breaks are not blanks: the splitter has already ended the field at one.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// A field's text as pasted: for a quoted field the text between the quotes, doubled quotes still
// doubled.
struct TFieldText
{
    std::string_view Text;
    bool Quoted = false;
};

struct TFieldTexts
{
    static TFieldText Plain(const char *&p, const char *end)
    {
        const char *begin = p;
        while (p < end && !IsFieldEnd(*p))
            ++p;
        return {std::string_view(begin, static_cast<size_t>(p - begin)), false};
    }
    static TFieldText Quoted(std::string_view inside) { return {inside, true}; }
    static TFieldText Empty() { return {}; }
};

// Calls onField(line, field, text, quoted) for every field; onField returns false to stop.
template<class TOnField> void ForEachFieldText(std::string_view text, TOnField &&onField)
{
    ForEachPastedField(text, TFieldTexts(),
                       [&](size_t line, size_t field, const TFieldText &value, size_t) {
                           return onField(line, field, value.Text, value.Quoted);
                       });
}

// Trims first, then, for a quoted field only, folds each doubled quote into one: quoted a""b gives
// a"b, while unquoted it stays a""b.
std::string FieldName(std::string_view text, bool quoted)
{
    std::string name;
    const std::string_view trimmed = Trimmed(text);
    name.reserve(trimmed.size());
    for (size_t i = 0; i < trimmed.size(); ++i) {
        name += trimmed[i];
        if (quoted && trimmed[i] == '"' && i + 1 < trimmed.size() && trimmed[i + 1] == '"')
            ++i;
    }
    return name;
}

bool IsWhole(double value)
{
    // Below 1e15 every integer is exact in a double, so the floor comparison is meaningful.
    return std::fabs(value) < 1e15 && value == std::floor(value);
}

bool Contains(std::string_view text, const std::string &part)
{
    // Cells are short and separators one character: a plain loop beats a call to memchr.
    if (part.size() == 1) {
        for (const char c : text) {
            if (c == part[0])
                return true;
        }
        return false;
    }
    return !part.empty() && text.find(part) != std::string_view::npos;
}

// Whether text holding this separator can never read as a number of the other convention: its
// first character is none that such a number holds.
bool EndsOtherNumber(const std::string &separator, const std::string &otherSeparator)
{
    // An empty separator proves nothing.
    if (separator.empty())
        return false;
    const char c = separator.front();
    // The separator's first character must be no digit, sign, exponent letter or blank, and must
    // not occur in the other separator; with locale "," and other ".", the ',' passes both tests.
    return std::string_view("0123456789+-eE \t\v\f\r\n").find(c) == std::string_view::npos &&
           otherSeparator.find(c) == std::string::npos;
}

// Takes the header line and the label column out of a table read with them, and names what they
// named. forEachName(setName) calls setName(line, field, name) for the fields of the first line
// and the first column.
template<class TNameSource>
void ApplyLayout(TICCCalculation &table, const TTextInterpretation &result,
                 const TInterpretOptions &options, TNameSource &&forEachName)
{
    if (result.HeaderUsed)
        table.RemoveFirstCoding();
    if (result.LabelsUsed)
        table.RemoveFirstRater();
    const size_t firstLine = result.HeaderUsed ? 1 : 0;
    const size_t firstField = result.LabelsUsed ? 1 : 0;
    std::vector<std::string> codingNames;
    forEachName([&](size_t line, size_t field, const std::string &name) {
        if (result.HeaderUsed && line == 0 && field >= firstField) {
            table.SetRaterName(static_cast<int32_t>(field - firstField), name);
        } else if (result.LabelsUsed && field == 0 && line >= firstLine) {
            codingNames.resize(std::max(codingNames.size(), line - firstLine + 1));
            codingNames[line - firstLine] = name;
        }
    });
    if (NumbersTheCodings(codingNames, options))
        return;
    for (size_t i = 0; i < codingNames.size(); ++i)
        table.SetCodingName(static_cast<int32_t>(i), codingNames[i]);
}

} // namespace

TBlockSurvey::TCounts &TBlockSurvey::TCounts::operator+=(const TCounts &other)
{
    // Adds the counts kind by kind.
    for (int k = 0; k < fk_KindCount; ++k)
        Kind[k] += other.Kind[k];
    return *this;
}

// Whether the locale separator rules out the other convention is worked out once here, since
// AddLocaleNumber needs it for every score.
TBlockSurvey::TBlockSurvey(const TNumberFormat &locale)
    : FLocale(locale)
    , FOther(OtherConvention(locale))
    , FLocaleSeparatorEndsOther(EndsOtherNumber(FLocale.DecimalSeparator, FOther.DecimalSeparator))
{
}

// A given width stops Add from widening the first line from its own fields; cells at or past it
// are ignored.
void TBlockSurvey::SetFirstLineFields(size_t fields)
{
    FFirstLineFields = fields;
    FFirstLineFieldsGiven = true;
}

TBlockSurvey::TKind TBlockSurvey::Classify(std::string_view text) const
{
    // Blank text is fk_Empty; otherwise fk_Both reads in both conventions, fk_Locale or fk_Other
    // in one, fk_Text in neither. When the locale read succeeds and the text holds neither decimal
    // separator, the second read is skipped, since digits read alike: "12" is fk_Both.
    if (Trimmed(text).empty())
        return fk_Empty;
    // A number too large for a double leaves its cell empty: no score, and no name either.
    const bool locale = ReadNumber(text, FLocale).Status == TNumberReadStatus::nr_Number;
    const bool separatorFree =
        !Contains(text, FLocale.DecimalSeparator) && !Contains(text, FOther.DecimalSeparator);
    const bool other = locale && separatorFree
                           ? true
                           : ReadNumber(text, FOther).Status == TNumberReadStatus::nr_Number;
    if (locale)
        return other ? fk_Both : fk_Locale;
    return other ? fk_Other : fk_Text;
}

void TBlockSurvey::AddText(size_t line, size_t field, std::string_view text)
{
    if (line == 0) {
        if (field == 0)
            FCornerNamesCodings = text == "Coding" || text == "Kodierung";
        FLongHeader.Add(field, text);
    }
    double value = 0.0;
    // The value comes from the locale read where the locale reads it, so fk_Both keeps the
    // locale's reading.
    const TKind kind = Classify(text);
    if (kind == fk_Both || kind == fk_Locale)
        value = ReadNumber(text, FLocale).Value;
    else if (kind == fk_Other)
        value = ReadNumber(text, FOther).Value;
    // The table's mark for an empty cell reads as a number but is no score.
    Add(line, field, value == MissingValue ? fk_Empty : kind, value);
}

// For text the caller already read with the locale. Without a separator it is fk_Both; with one, a
// second read under the other convention decides, skipped where the locale separator rules that
// out, so "3,5" under a "," locale is fk_Locale at once.
void TBlockSurvey::AddLocaleNumber(size_t line, size_t field, std::string_view text,
                                   const TNumberScan &scan)
{
    // Digits, sign and exponent read alike in both conventions; only the separator can tell,
    // and every score of a file passes here.
    const bool other =
        !scan.Separator || (!FLocaleSeparatorEndsOther &&
                            ReadNumber(text, FOther).Status == TNumberReadStatus::nr_Number);
    const double value = scan.Read.Value;
    Add(line, field, value == MissingValue ? fk_Empty : other ? fk_Both : fk_Locale, value);
}

void TBlockSurvey::AddNumber(size_t line, size_t field, double value)
{
    // A cell that already holds a number has no separator to tell the conventions apart.
    Add(line, field, value == MissingValue ? fk_Empty : fk_Both, value);
}

void TBlockSurvey::Add(size_t line, size_t field, TKind kind, double value)
{
    if (line == 0 && !FFirstLineFieldsGiven)
        FFirstLineFields = std::max(FFirstLineFields, field + 1);
    if (field >= FFirstLineFields)
        return;
    FLines = std::max(FLines, line + 1);
    const bool number = kind != fk_Empty && kind != fk_Text;
    TRegion region = rg_Body;
    if (line == 0)
        region = field == 0 ? rg_Corner : rg_Top;
    else if (field == 0)
        region = rg_Left;
    ++FRegions[region].Kind[kind];
    if (region == rg_Corner) {
        FCornerWhole = number && IsWhole(value);
        FCornerValue = value;
    } else if (region == rg_Left && FLeft.Running) {
        if (!number || !IsWhole(value) || line != FLeft.Count + 1 ||
            (FLeft.Count > 0 && value != FLeft.Last + 1)) {
            FLeft.Running = false;
        } else {
            if (FLeft.Count == 0)
                FLeft.First = value;
            FLeft.Last = value;
            ++FLeft.Count;
        }
    }
}

bool TBlockSurvey::TakeHeader(const TInterpretOptions &options) const
{
    // Fewer than 2 lines leave nothing below a header. In the automatic case the first line must
    // hold text and no number while the lines below hold some number: "A\tB" over "1\t2" gives a
    // header.
    if (options.Header == TInterpretChoice::ic_No || FLines < 2)
        return false;
    if (options.Header == TInterpretChoice::ic_Yes || FCornerNamesCodings)
        return true;
    TCounts first = FRegions[rg_Corner];
    first += FRegions[rg_Top];
    TCounts below = FRegions[rg_Left];
    below += FRegions[rg_Body];
    return first.Kind[fk_Text] > 0 && first.Numbers() == 0 && below.Numbers() > 0;
}

bool TBlockSurvey::TakeLabels(const TInterpretOptions &options, bool header) const
{
    // Under a header the corner belongs to the header and the top line is out, so only the left
    // column is weighed against the body; without one, the corner joins the first column and the
    // top line joins the rest.
    if (options.Labels == TInterpretChoice::ic_No || FFirstLineFields < 2)
        return false;
    if (options.Labels == TInterpretChoice::ic_Yes || (header && FCornerNamesCodings))
        return true;
    TCounts first = FRegions[rg_Left];
    TCounts rest = FRegions[rg_Body];
    if (!header) {
        first += FRegions[rg_Corner];
        rest += FRegions[rg_Top];
    }
    return first.Kind[fk_Text] > 0 && first.Numbers() == 0 && rest.Numbers() > 0;
}

bool TBlockSurvey::ConsecutiveFirstColumn(bool header) const
{
    if (FFirstLineFields < 2 || FLines < 2 || !FLeft.Running || FLeft.Count != FLines - 1)
        return false;
    TCounts rest = FRegions[rg_Body];
    if (!header)
        rest += FRegions[rg_Top];
    if (rest.Numbers() == 0)
        return false;
    if (header)
        return FLeft.Count >= 2;
    return FCornerWhole && FLeft.First == FCornerValue + 1;
}

// Under a header, a column that counts from 1 can only be the codings' numbers, and one that
// counts from elsewhere is theirs when its header cell names it.
bool TBlockSurvey::CountsTheCodings() const
{
    return FLeft.First == 1.0 || FRegions[rg_Corner].Kind[fk_Text] > 0;
}

TTextInterpretation TBlockSurvey::Decide(const TInterpretOptions &options) const
{
    // Labels taken outright by TakeLabels stand; in the automatic case a counting first column is
    // taken only under a header that CountsTheCodings, and is otherwise marked as offered to the
    // caller.
    TTextInterpretation result;
    result.HeaderUsed = TakeHeader(options);
    result.LabelsUsed = TakeLabels(options, result.HeaderUsed);
    if (!result.LabelsUsed && options.Labels == TInterpretChoice::ic_Auto &&
        ConsecutiveFirstColumn(result.HeaderUsed)) {
        result.LabelsCounted = result.HeaderUsed && CountsTheCodings();
        result.LabelsUsed = result.LabelsCounted;
        result.LabelsOffered = !result.LabelsCounted;
    }
    // Scores are counted only over the regions that stay in the table: the corner counts only when
    // neither header nor labels are taken.
    TCounts scores = FRegions[rg_Body];
    if (!result.HeaderUsed)
        scores += FRegions[rg_Top];
    if (!result.LabelsUsed)
        scores += FRegions[rg_Left];
    if (!result.HeaderUsed && !result.LabelsUsed)
        scores += FRegions[rg_Corner];
    // Switching needs some score read only under the other convention, none read only under the
    // locale's, and no text among the scores.
    result.SeparatorSwitched = options.DetectSeparator && scores.Kind[fk_Other] > 0 &&
                               scores.Kind[fk_Locale] == 0 && scores.Kind[fk_Text] == 0;
    result.Format = result.SeparatorSwitched ? FOther : FLocale;
    // Both-convention scores count under either format.
    result.Scores =
        scores.Kind[fk_Both] + scores.Kind[result.SeparatorSwitched ? fk_Other : fk_Locale];
    return result;
}

bool NumbersTheCodings(const std::vector<std::string> &names, const TInterpretOptions &options)
{
    // Asked for, the column names the codings as it reads.
    if (options.Labels == TInterpretChoice::ic_Yes)
        return false;
    // True only for exactly "1", "2", … in order; an empty list is true too.
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] != std::to_string(i + 1))
            return false;
    }
    return true;
}

TBlockLayout LayoutNamed(const TLongHeader &header, const TInterpretOptions &options)
{
    // A header ruled out means a wide block; a header naming items wins over one naming a long
    // layout.
    if (options.Header == TInterpretChoice::ic_No)
        return TBlockLayout::bl_Wide;
    if (header.NamesItems())
        return TBlockLayout::bl_Items;
    return header.NamesLong() ? TBlockLayout::bl_Long : TBlockLayout::bl_Wide;
}

TBlockSurvey SurveyText(std::string_view text, const TNumberFormat &locale)
{
    TBlockSurvey survey(locale);
    // The quoted flag is dropped here: a quoted field is classified by the text between its
    // quotes, doubled quotes still doubled.
    ForEachFieldText(text, [&](size_t line, size_t field, std::string_view fieldText, bool) {
        survey.AddText(line, field, fieldText);
        return true;
    });
    return survey;
}

namespace {

// The rows of a long block below its header, into the table by the columns the header names.
TTextInterpretation ReadLongText(TICCCalculation &table, std::string_view text,
                                 const TLongHeader &header, const TNumberFormat &locale,
                                 const TInterpretOptions &options)
{
    // The field positions of coding, rater and score that the header names.
    const size_t columns[] = {header.Column(TLongColumn::lc_Coding),
                              header.Column(TLongColumn::lc_Rater),
                              header.Column(TLongColumn::lc_Score)};
    TLongTable rows;
    // The fields of the line being read: coding, rater, score.
    std::string fields[3];
    size_t current = 0;
    const auto endLine = [&] {
        // A line with all three fields empty is skipped. One lacking its coding or rater throws,
        // naming line current + 1. An unreadable score still adds the row, as MissingValue.
        if (current > 0 && !(fields[0].empty() && fields[1].empty() && fields[2].empty())) {
            if (fields[0].empty() || fields[1].empty())
                throw TBilingualError(LinePlace(current + 1) + Text(": ") + MissingPairText());
            // Either convention, as a file's long rows read, unless the user named one.
            const TNumberRead read = options.DetectSeparator
                                         ? ReadEitherConvention(fields[2], locale)
                                         : ReadNumber(fields[2], locale);
            rows.Add(fields[0], fields[1],
                     read.Status == TNumberReadStatus::nr_Number ? read.Value : MissingValue,
                     current + 1);
        }
        for (std::string &field : fields)
            field.clear();
    };
    ForEachFieldText(text, [&](size_t line, size_t field, std::string_view fieldText, bool quoted) {
        if (line == 0)
            return true;
        // A line is flushed when the first field of the next arrives, so each row is added before
        // the next one is gathered.
        if (line != current) {
            endLine();
            current = line;
        }
        for (size_t c = 0; c < 3; ++c) {
            if (field == columns[c])
                fields[c] = FieldName(fieldText, quoted);
        }
        return true;
    });
    // The last line has no successor to flush it.
    endLine();

    TTextInterpretation result;
    result.Layout = TBlockLayout::bl_Long;
    result.HeaderUsed = true;
    result.LabelsUsed = true;
    result.Format = locale;
    // Without a rater or a coding the table is left untouched and the result holds no score.
    if (rows.Raters() == 0 || rows.Codings() == 0)
        return result;
    // Raters and codings must fit the table's int32_t indices.
    constexpr size_t maxIndex = static_cast<size_t>(std::numeric_limits<int32_t>::max());
    if (rows.Raters() > maxIndex || rows.Codings() > maxIndex)
        throw std::length_error("The table has more rows or columns than a table can hold.");
    // A coding and rater pair given twice throws, naming both lines.
    TLongTable::TTable arranged = rows.Take();
    if (const std::optional<TLongTable::TRepeat> &repeat = arranged.Repeat)
        throw TBilingualError(LinesPlace(repeat->FirstRow, repeat->SecondRow) + Text(": ") +
                              RepeatedPairText(repeat->Coding, repeat->Rater));
    result.Scores = arranged.Scores;
    // The table is replaced only once some score is present; the arranged columns are moved in
    // after InitTable declares the size.
    if (result.Scores == 0)
        return result;
    table.InitTable(static_cast<int32_t>(arranged.Columns.size()),
                    static_cast<int32_t>(arranged.CodingNames.size()));
    table.RaterList = std::move(arranged.Columns);
    for (size_t r = 0; r < arranged.RaterNames.size(); ++r)
        table.SetRaterName(static_cast<int32_t>(r), arranged.RaterNames[r]);
    for (size_t i = 0; i < arranged.CodingNames.size(); ++i)
        table.SetCodingName(static_cast<int32_t>(i), arranged.CodingNames[i]);
    return result;
}

// Whether value is the mean of the scores of raters [0, raters) for coding i (column) or of
// codings [0, codings) for rater r (row), to the digits a copy keeps; missing where they have
// none.
bool IsMeanOf(double value, double sum, int32_t count)
{
    // No score means the cell must be missing. The tolerance is relative with a floor of one: a
    // mean of 2.5 accepts 2.5 ± 1e-10, a mean of 1e6 accepts ± 1e-4.
    if (count == 0)
        return value == MissingValue;
    if (value == MissingValue)
        return false;
    const double mean = sum / count;
    return std::abs(value - mean) <= 1e-10 * std::max(1.0, std::abs(mean));
}

// Whether the last of lines (columns or rows) holds the averages of the others over their first
// across cells, and those lines are not all alike: a rater who agrees with everybody is no
// average. cell(line, at) reads a line's cell.
template<class TCell> bool LastLineAverages(int32_t lines, int32_t across, const TCell &cell)
{
    const int32_t last = lines - 1;
    // It needs at least two lines before the last and two cells across.
    if (last < 2 || across < 2)
        return false;
    bool differ = false;
    for (int32_t at = 0; at < across; ++at) {
        double sum = 0.0;
        int32_t count = 0;
        double first = MissingValue;
        for (int32_t line = 0; line < last; ++line) {
            const double x = cell(line, at);
            // Missing cells are left out of both the mean and the alike test.
            if (x == MissingValue)
                continue;
            if (count == 0)
                first = x;
            differ = differ || x != first;
            sum += x;
            ++count;
        }
        if (!IsMeanOf(cell(last, at), sum, count))
            return false;
    }
    return differ;
}

bool LastColumnAverages(const TICCCalculation &table, int32_t codings)
{
    // A column is one rater's scores, tested over the first codings given.
    return LastLineAverages(table.maxrater(), codings,
                            [&table](int32_t r, int32_t i) { return table.GetEventData(r, i); });
}

bool LastRowAverages(const TICCCalculation &table, int32_t raters)
{
    // A row is one coding's scores across the first raters given.
    return LastLineAverages(table.maxcoding(), raters,
                            [&table](int32_t i, int32_t r) { return table.GetEventData(r, i); });
}

// Sets aside a last column and row of averages, as a copy of the grid with its average column
// and row holds them. Each is tested without the other's cell, the overall average.
void SetAsideAverages(TICCCalculation &table, TTextInterpretation &result)
{
    const int32_t raters = table.maxrater();
    const int32_t codings = table.maxcoding();
    // Each is first tested without the corner. A column alone must also average the last row's
    // cell, so it is retested over all codings; the same holds for a row alone.
    const bool column = LastColumnAverages(table, codings - 1);
    const bool row = LastRowAverages(table, raters - 1);
    result.AverageColumnSetAside = column && (row || LastColumnAverages(table, codings));
    result.AverageRowSetAside = row && (column || LastRowAverages(table, raters));
    if (!result.AverageColumnSetAside && !result.AverageRowSetAside)
        return;
    const int32_t keptRaters = raters - (result.AverageColumnSetAside ? 1 : 0);
    const int32_t keptCodings = codings - (result.AverageRowSetAside ? 1 : 0);
    // Every score in the dropped column or row, the corner once, leaves the count.
    for (int32_t r = 0; r < raters; ++r)
        for (int32_t i = 0; i < codings; ++i)
            if ((r >= keptRaters || i >= keptCodings) && table.HasEventData(r, i))
                --result.Scores;
    // Resize drops the cells outside the kept size.
    table.Resize(keptRaters, keptCodings);
}

} // namespace

TTextInterpretation ReadInterpretedText(TICCCalculation &table, std::string_view text,
                                        const TNumberFormat &locale,
                                        const TInterpretOptions &options)
{
    // A block of items leaves the table untouched and reports only its layout.
    const TBlockSurvey survey = SurveyText(text, locale);
    switch (survey.Layout(options)) {
    case TBlockLayout::bl_Wide:
        break;
    case TBlockLayout::bl_Long:
        return ReadLongText(table, text, survey.LongHeader(), locale, options);
    case TBlockLayout::bl_Items: {
        TTextInterpretation items;
        items.Layout = TBlockLayout::bl_Items;
        items.Format = locale;
        return items;
    }
    }
    TTextInterpretation result = survey.Decide(options);
    // Without scores the table is left as it was.
    if (result.Scores == 0)
        return result;
    // The whole text is read, header and labels included; their cells read as missing until
    // ApplyLayout takes them out.
    table.ReadDataValues(text, result.Format);
    ApplyLayout(table, result, options, [&](auto &&setName) {
        if (!result.HeaderUsed && !result.LabelsUsed)
            return;
        ForEachFieldText(text,
                         [&](size_t line, size_t field, std::string_view fieldText, bool quoted) {
                             if (line > 0 && !result.LabelsUsed)
                                 return false;
                             if (line == 0 || field == 0)
                                 setName(line, field, FieldName(fieldText, quoted));
                             return true;
                         });
    });
    // Averages are sought only after the header and label column are gone, so the last column and
    // row are those of the scores.
    if (!options.KeepAverages)
        SetAsideAverages(table, result);
    return result;
}

TTextInterpretation ReadInterpretedCells(TICCCalculation &table, const TCellRows &rows,
                                         const TNumberFormat &locale,
                                         const TInterpretOptions &options)
{
    constexpr size_t maxIndex = static_cast<size_t>(std::numeric_limits<int32_t>::max());
    // The first row's width bounds every row: longer rows are cut and shorter ones leave empty
    // cells.
    const size_t raters = rows.empty() ? 0 : rows.front().size();
    if (rows.size() > maxIndex || raters > maxIndex)
        throw std::length_error("The table has more rows or columns than a table can hold.");
    TBlockSurvey survey(locale);
    survey.SetFirstLineFields(raters);
    for (size_t line = 0; line < rows.size(); ++line)
        for (size_t field = 0; field < rows[line].size() && field < raters; ++field) {
            const TBlockCell &cell = rows[line][field];
            if (cell.IsNumber)
                survey.AddNumber(line, field, cell.Number);
            else
                survey.AddText(line, field, cell.Text);
        }
    TTextInterpretation result = survey.Decide(options);
    if (result.Scores == 0)
        return result;
    // Header and label cells are declared with the rest and removed by ApplyLayout.
    table.InitTable(static_cast<int32_t>(raters), static_cast<int32_t>(rows.size()));
    for (size_t line = 0; line < rows.size(); ++line)
        for (size_t field = 0; field < rows[line].size() && field < raters; ++field) {
            const TBlockCell &cell = rows[line][field];
            // Number cells are kept as they are; text is read only with the chosen format, so text
            // that does not read leaves its cell empty.
            const TNumberRead read = cell.IsNumber
                                         ? TNumberRead{TNumberReadStatus::nr_Number, cell.Number}
                                         : ReadNumber(cell.Text, result.Format);
            if (read.Status == TNumberReadStatus::nr_Number)
                table.SetEventData(static_cast<int32_t>(field), static_cast<int32_t>(line),
                                   read.Value);
        }
    ApplyLayout(table, result, options, [&](auto &&setName) {
        for (size_t line = 0; line < rows.size(); ++line)
            for (size_t field = 0; field < rows[line].size() && field < raters; ++field) {
                if (line > 0 && field > 0)
                    break;
                const TBlockCell &cell = rows[line][field];
                setName(line, field,
                        cell.IsNumber ? FormatGeneral(cell.Number, locale)
                                      : FieldName(cell.Text, false));
            }
    });
    return result;
}
