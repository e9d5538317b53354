#pragma once

#include "LongTable.h"
#include "NumberFormat.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TICCCalculation;

// How a block of fields (pasted text, or the cells of a file) is read: whether its first line
// names the raters, whether its first column names the codings, and which decimal separator its
// scores use. The window's paste, raterix-cli and the file readers share this one rule.

enum class TInterpretChoice
{
    ic_Auto,
    ic_Yes,
    ic_No
};

struct TInterpretOptions
{
    TInterpretChoice Header = TInterpretChoice::ic_Auto;
    TInterpretChoice Labels = TInterpretChoice::ic_Auto;
    // False when the user named the separator: the locale's one is then never replaced.
    bool DetectSeparator = true;
    // Pasted text: a last column or row holding the averages of the others stays as scores.
    bool KeepAverages = false;
};

// How the rows of a block form a table, as its first line's names say.
enum class TBlockLayout
{
    // One row per coding, one column per rater.
    bl_Wide,
    // One row per score, in the columns its header names coding, rater and score.
    bl_Long,
    // Long rows of several tables, told apart by an item column.
    bl_Items
};

// The layout the names of a first line give, unless the options refuse its header.
TBlockLayout LayoutNamed(const TLongHeader &header, const TInterpretOptions &options);

// What was done with a block, for the notice bar and raterix-cli to report.
struct TTextInterpretation
{
    // Long: the first line named the columns, the first column the codings. Items: nothing was
    // read, as one table cannot hold them.
    TBlockLayout Layout = TBlockLayout::bl_Wide;
    bool HeaderUsed = false; // the first line became the rater names
    bool LabelsUsed = false; // the first column became the coding names
    // ... because it counts up by one under the header: the notice offers to keep it as scores.
    bool LabelsCounted = false;
    bool LabelsOffered = false;     // a first column of consecutive whole numbers, kept as scores
    bool SeparatorSwitched = false; // the other convention read what the locale's left unread
    TNumberFormat Format;           // the separators the scores were read with
    size_t Scores = 0;              // scores in the declared table
    // Pasted text: the last column (row) held the averages of the other columns (rows), as the
    // grid's average column (row) does, and was set aside.
    bool AverageColumnSetAside = false;
    bool AverageRowSetAside = false;
};

// The decimal convention other than the locale's: ',' beside '.', '.' beside anything else.
TNumberFormat OtherConvention(const TNumberFormat &locale);

// A number typed by hand: the locale's convention, or the other one where only that reads it.
TNumberRead ReadEitherConvention(std::string_view text, const TNumberFormat &locale);

// Gathers what the interpretation needs from a block, field by field, in constant memory, so that
// a paste of any size and a file reader holding its cells can both feed it.
class TBlockSurvey
{
public:
    explicit TBlockSurvey(const TNumberFormat &locale);

    // A field given as text (a pasted field, or a text cell of a file).
    void AddText(size_t line, size_t field, std::string_view text);
    // A field that ScanNumber has just read whole in the locale's convention: as AddText,
    // without reading it again.
    void AddLocaleNumber(size_t line, size_t field, std::string_view text, const TNumberScan &scan);
    // A cell that a file holds as a number: it reads in either convention.
    void AddNumber(size_t line, size_t field, double value);
    // The number of fields of the first line, which declares the raters (a file reader passes its
    // column count); AddText and AddNumber count it for line 0 otherwise. Fields of later lines
    // beyond it take no part in the decision, as they take none in the table.
    void SetFirstLineFields(size_t fields);

    // The header, label and separator rule of the wide layout.
    TTextInterpretation Decide(const TInterpretOptions &options) const;
    TBlockLayout Layout(const TInterpretOptions &options) const
    {
        return LayoutNamed(FLongHeader, options);
    }
    const TLongHeader &LongHeader() const { return FLongHeader; }

private:
    enum TKind
    {
        fk_Empty,
        fk_Both,   // a number in the locale's convention and in the other
        fk_Locale, // a number in the locale's convention only
        fk_Other,  // a number in the other convention only
        fk_Text,
        fk_KindCount
    };
    enum TRegion
    {
        rg_Corner, // line 0, field 0
        rg_Top,    // line 0, further fields
        rg_Left,   // further lines, field 0
        rg_Body,
        rg_RegionCount
    };
    struct TCounts
    {
        size_t Kind[fk_KindCount] = {};
        size_t Numbers() const { return Kind[fk_Both] + Kind[fk_Locale] + Kind[fk_Other]; }
        size_t NonEmpty() const { return Numbers() + Kind[fk_Text]; }
        TCounts &operator+=(const TCounts &other);
    };
    // Whether the first column counts up by one from line 1 on, and where it starts.
    struct TSequence
    {
        bool Running = true;
        size_t Count = 0;
        double First = 0.0;
        double Last = 0.0;
    };

    TKind Classify(std::string_view text) const;
    void Add(size_t line, size_t field, TKind kind, double value);
    bool TakeHeader(const TInterpretOptions &options) const;
    bool TakeLabels(const TInterpretOptions &options, bool header) const;
    bool ConsecutiveFirstColumn(bool header) const;
    bool CountsTheCodings() const;

    TNumberFormat FLocale;
    TNumberFormat FOther;
    bool FLocaleSeparatorEndsOther = false;
    TCounts FRegions[rg_RegionCount];
    size_t FLines = 0;
    size_t FFirstLineFields = 0;
    bool FFirstLineFieldsGiven = false;
    bool FCornerWhole = false;
    double FCornerValue = 0.0;
    // The corner names the coding column, as every saved file of ours does: its first line and
    // column are names, numbers or not.
    bool FCornerNamesCodings = false;
    TSequence FLeft;
    TLongHeader FLongHeader;
};

// Whether coding names only number the codings 1, 2, 3, ... and were not asked for: they name
// nothing, and a table saved without names writes just these.
bool NumbersTheCodings(const std::vector<std::string> &names, const TInterpretOptions &options);

// Surveys tab-separated text with the field rules of the paste.
TBlockSurvey SurveyText(std::string_view text, const TNumberFormat &locale);

// Replaces the table with the text as the survey decides, names included, and computes nothing:
// wide, or long where the first line names the long layout's columns. The table is left as it
// was when the text holds no score at all or holds items (result.Scores == 0). Throws
// TBilingualError for long rows without a coding or rater, or with a pair given twice.
TTextInterpretation ReadInterpretedText(TICCCalculation &table, std::string_view text,
                                        const TNumberFormat &locale,
                                        const TInterpretOptions &options);

// A file's cell: text, or a number the file holds as one.
struct TBlockCell
{
    std::string Text;
    double Number = 0.0;
    bool IsNumber = false;
};
using TCellRows = std::vector<std::vector<TBlockCell>>;

// ReadInterpretedText for a grid of cells; the first row's length declares the raters.
TTextInterpretation ReadInterpretedCells(TICCCalculation &table, const TCellRows &rows,
                                         const TNumberFormat &locale,
                                         const TInterpretOptions &options);
