#pragma once

#include "ICCMethods.h"
#include "ICCStatistics.h"
#include "ItemResults.h"
#include "RatingFileError.h"
#include "RatingFileReader.h"
#include "SelectedLang.h"
#include "TextInterpretation.h"
#include "WindowTexts.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QUndoStack;
class TICCCalculation;
class TItemSet;
class TItemsRunner;
struct TCellChange;
struct TNamedItemTable;

// The file a table belongs to. Content is the fingerprint of the table the file holds, as read
// or written; none where no file holds the table (a paste), so that closing asks to save it.
struct TFileIdentity
{
    QString Path; // empty while untitled
    TReadOptions Options;
    std::optional<uint64_t> Content;
    // How often this session had written the file when Content was taken: once written over
    // since, the file holds what was written last.
    uint64_t Writes = 0;
    // The file holds items, of which the table is one.
    bool Items = false;

    bool Untitled() const { return Path.isEmpty(); }
};

// How the text of the table shown was read, for the notice bar, and where to read it again when
// the user answers the notice otherwise.
struct TReadNotice
{
    enum class TSource
    {
        ns_None,
        ns_Paste,
        ns_File
    };
    TSource Source = TSource::ns_None;
    TTextInterpretation Interpretation;
    QByteArray PasteText;
    QString Path;
    TReadOptions Options;
    // How often this session had written the file when it was read: once written over, the
    // file no longer holds the text the notice speaks of.
    uint64_t Writes = 0;
};

// What was computed of the table shown.
struct TDocumentResults
{
    enum class TState
    {
        rs_None,  // no report: an empty or just created table
        rs_Stale, // not computed yet: an item not shown so far
        rs_Computed,
        rs_Cancelled,
        rs_Failed
    };
    TState State = TState::rs_None;
    // rs_Computed: the details at Confidence, or in Failure why they could not be computed.
    std::optional<TICCAnalysis> Analysis;
    double Confidence = DefaultConfidence;
    // rs_Failed: why the ICC could not be computed.
    std::optional<TBilingual> Failure;
};

// Everything that belongs to one table: what a step replacing the table exchanges whole.
struct TDocumentState
{
    std::unique_ptr<TICCCalculation> Table;
    TReadNotice Notice;
    TDocumentResults Results;
};

// The table being worked on and everything that belongs to it: the undo history, the file it
// came from, how it was read, its results at the chosen level, the chosen form and the items.
// The window shows it and turns commands into its operations; the undo steps act on it alone.
class TRatingDocument : public QObject
{
    Q_OBJECT

public:
    enum class TWork
    {
        wk_Calculation,
        wk_ReadFile
    };
    // Runs work, which polls the flag; the window runs it off the interface thread with a
    // progress dialog. Rethrows what work throws.
    // subject names the file read, empty for a calculation.
    using TRunner = std::function<void(TWork, const std::string &subject,
                                       const std::function<void(const std::atomic<bool> &)> &)>;

    explicit TRatingDocument(QObject *parent = nullptr);
    ~TRatingDocument() override;

    void SetRunner(TRunner runner) { FRunner = std::move(runner); }
    // Asked before a table too large to keep in the history is replaced: true drops the
    // history, false cancels the command. Without it the command is cancelled.
    void SetDropHistoryQuestion(std::function<bool()> ask) { FDropHistory = std::move(ask); }

    const TICCCalculation &Table() const { return *FState.Table; }
    const TReadNotice &Notice() const { return FState.Notice; }
    const TDocumentResults &Results() const { return FState.Results; }
    bool ReportShown() const { return FState.Results.State != TDocumentResults::TState::rs_None; }
    QUndoStack &UndoStack() const { return *FUndoStack; }
    // The memory the history may keep; a quarter of the physical memory unless set.
    void SetUndoBudget(size_t bytes) { FUndoBudget = bytes; }
    size_t UndoBudget() const { return FUndoBudget; }
    // Whether replacing the table can keep the one shown in the history.
    bool CanKeepTable() const;

    const TFileIdentity &File() const { return FFile; }
    // True exactly when the table differs from what its file holds; untitled, when it holds
    // something worth saving. Items: when any item differs from the file as read.
    bool IsModified() const;

    double Confidence() const { return FConfidence; }
    // Recomputes the details at the new level.
    void SetConfidence(double confidence);
    const TICCFormChoice &FormChoice() const { return FFormChoice; }
    void SetFormChoice(const TICCFormChoice &choice);

    enum class TReplaceKind
    {
        rk_Edit,     // the open file's table grown or rebuilt from the grid
        rk_Untitled, // a table from outside any file: Save asks for a name
        rk_New,      // an empty or generated table: untitled, nothing to save yet
        rk_Open      // a file just read
    };
    // Replaces the table as one undo step, once its ICC is computed; without report (an empty
    // new table) nothing is computed.
    // Throws what the computation throws, TCalculationCancelled when it or the user's answer
    // to dropping the history cancels it; either leaves the document as it was.
    void ReplaceTable(std::unique_ptr<TICCCalculation> table, TReplaceKind kind, TWindowText name,
                      TReadNotice notice = {}, bool report = true,
                      const std::optional<TFileIdentity> &opened = std::nullopt);
    // Changes cells of the table shown as one undo step.
    void ApplyCells(std::vector<TCellChange> changes, TWindowText name);
    // Computes the table shown again (F9); never throws, the results say why it failed.
    void Recompute();

    // What reading a paste or a file gave.
    enum class TOpenResult
    {
        or_Table,
        or_Items,
        or_NoScores
    };
    // Reads pasted text into a new, untitled table, as the step named.
    TOpenResult Paste(const QByteArray &text, const TInterpretOptions &options,
                      const TNumberFormat &locale, TWindowText name);
    // Reads the file on the runner and replaces the table (or opens items) as one step.
    // detectItems opens a long file naming an item column as items, as a file opened without
    // the import dialog does; bytes are the file's, where read already. Throws
    // TRatingFileError, TCalculationCancelled and what the computation throws; each leaves
    // the document as it was.
    TOpenResult Open(const QString &path, const TReadOptions &options, const TNumberFormat &locale,
                     bool detectItems = false, std::optional<std::string> bytes = std::nullopt,
                     TWindowText name = TWindowText::wt_StepOpenFile);
    // Reads the paste or file of the notice again under other choices, as the step named.
    TOpenResult Reread(const TInterpretOptions &options, const TNumberFormat &locale,
                       TWindowText name);
    // Writes the table, with its report and details for a workbook; throws TRatingFileError.
    void Save(const QString &path, TSelectedLang language, const TNumberFormat &format);

    // Items: one table and history per item; the document works on the one selected.
    bool HasItems() const { return FItems != nullptr; }
    const TItemSet *Items() const { return FItems.get(); }
    void SelectItem(int index);
    // Why the item shown had no table when read; none where it has been given one since.
    std::optional<TBilingual> ItemFailure() const;
    // Copies of every item's table, the shown one's as it is now.
    std::vector<std::unique_ptr<TICCCalculation>> ItemTables() const;
    // Every item's figures at the chosen level, their reasons worded in language; null until
    // computed for the tables as they are now.
    const std::vector<TItemResult> *ItemResults(TSelectedLang language) const;
    bool ItemResultsComputing() const;
    // Starts computing the items' figures off the interface thread unless they are current;
    // ItemResultsChanged follows once they are.
    void ComputeItemResults(TSelectedLang language);

    // The fingerprint of a table's size, names and scores.
    static uint64_t Fingerprint(const TICCCalculation &table);

    // Used by the undo steps.
    void ExchangeState(TDocumentState &state, std::optional<TFileIdentity> &file);
    void WriteCells(const std::vector<TCellChange> &changes, bool after, TReadNotice &notice,
                    bool report);

signals:
    void TableChanged();
    void ResultsChanged();
    // The details alone, computed again at another level.
    void AnalysisChanged();
    void FileChanged();
    void NoticeChanged();
    void HistoryChanged();
    void ItemsChanged();
    void FormChoiceChanged();
    // The items' figures are computed, or no longer hold.
    void ItemResultsChanged();

private:
    void Compute(TDocumentState &state);
    void CatchUpAnalysis();
    // Table, results, notice and file: what every exchange of the state shown changes.
    void EmitStateChanged();
    // Computes the details again where the level changed since.
    void ComputeAnalysis(TDocumentResults &results, const TICCCalculation &table) const;
    void Run(TWork work, const std::string &subject,
             const std::function<void(const std::atomic<bool> &)> &job);
    void TrimHistory();
    void OpenItems(std::vector<TNamedItemTable> &&items, TFileIdentity file);
    void LeaveItems();
    void DropItemResults();
    void ConnectStack(QUndoStack &stack);
    uint64_t WritesOf(const QString &path) const;
    // Forgets a notice of a file written over since it was read.
    void DropStaleNotice();

    TDocumentState FState;
    // The fingerprint of FState's table, taken whenever it changes.
    uint64_t FContent = 0;
    TFileIdentity FFile;
    QUndoStack *FUndoStack = nullptr;
    size_t FUndoBudget = 0;
    double FConfidence = DefaultConfidence;
    TICCFormChoice FFormChoice;
    std::unique_ptr<TItemSet> FItems;
    TItemsRunner *FItemsRunner = nullptr;
    std::optional<std::vector<TItemResult>> FItemResults;
    TSelectedLang FItemLanguage = defaultLang;
    bool FItemsPending = false; // a run for FItemLanguage is under way
    // Per file written this session: how often, and the fingerprint of what it holds now.
    struct TWritten
    {
        uint64_t Writes = 0;
        uint64_t Content = 0;
    };
    std::map<QString, TWritten> FWritten;
    TRunner FRunner;
    std::function<bool()> FDropHistory;
};

size_t DefaultUndoBudget();
