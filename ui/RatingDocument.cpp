#include "RatingDocument.h"

#include "CrossedReml.h"
#include "FileInput.h"
#include "ICCDetails.h"
#include "ICCReport.h"
#include "ItemSet.h"
#include "ItemSources.h"
#include "OnDemandLibrary.h"
#include "QV_ICCCalculationUnit.h"
#include "RatingFileOpen.h"
#include "RatingFileWriter.h"
#include "TableSteps.h"

#include <QFileInfo>
#include <QUndoStack>

#include <algorithm>
#include <bit>
#include <new>
#include <thread>
#include <utility>

#if __has_include(<unistd.h>)
#include <unistd.h>
#endif

namespace {

size_t PhysicalMemory()
{
#if defined(_SC_PHYS_PAGES) && defined(_SC_PAGE_SIZE)
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages > 0 && pageSize > 0)
        return static_cast<size_t>(pages) * static_cast<size_t>(pageSize);
#endif
    return size_t{4} << 30;
}

// An empty cell past the end of its column reads as missing already; storing it would only
// grow the column.
void StoreScore(TICCCalculation &table, int32_t rater, int32_t coding, double value)
{
    const auto column = static_cast<size_t>(rater);
    const bool beyondColumn = column >= table.RaterList.size() ||
                              static_cast<size_t>(coding) >= table.RaterList[column].size();
    if (value == MissingValue && beyondColumn)
        return;
    table.SetEventData(rater, coding, value);
}

TBilingual Text(const char *english)
{
    return TBilingual::Text("RatingDocument", english);
}

TBilingual FailureOf(const std::exception &error)
{
    if (const auto *bilingual = dynamic_cast<const TBilingualError *>(&error))
        return bilingual->Text();
    return TBilingual::Verbatim(error.what());
}

TBilingual NotEnoughMemory()
{
    return Text("There is not enough memory for this table.");
}

class TFingerprint
{
public:
    void Add(uint64_t bits) { FHash = (std::rotl(FHash, 23) ^ bits) * 0x9E3779B97F4A7C15ULL; }
    void Add(const std::string &text)
    {
        Add(text.size());
        for (const char c : text)
            Add(static_cast<uint64_t>(static_cast<unsigned char>(c)));
    }
    uint64_t Value() const { return FHash ^ (FHash >> 29); }

private:
    uint64_t FHash = 0xCBF29CE484222325ULL;
};

} // namespace

size_t DefaultUndoBudget()
{
    return PhysicalMemory() / 4;
}

TRatingDocument::TRatingDocument(QObject *parent)
    : QObject(parent)
    , FUndoBudget(DefaultUndoBudget())
{
    FState.Table = std::make_unique<TICCCalculation>();
    FContent = Fingerprint(*FState.Table);
    FFile.Content = FContent;
    FUndoStack = new QUndoStack(this);
    ConnectStack(*FUndoStack);
    FItemsRunner = new TItemsRunner(this);
    connect(FItemsRunner, &TItemsRunner::Finished, this, [this] {
        FItemsPending = false;
        FItemResults = FItemsRunner->Results();
        emit ItemResultsChanged();
    });
}

// The stacks' commands reach back into the document, so they go while it still lives.
TRatingDocument::~TRatingDocument()
{
    FItems.reset();
    delete FUndoStack;
}

void TRatingDocument::ConnectStack(QUndoStack &stack)
{
    connect(&stack, &QUndoStack::indexChanged, this, &TRatingDocument::HistoryChanged);
}

uint64_t TRatingDocument::Fingerprint(const TICCCalculation &table)
{
    TFingerprint print;
    print.Add(static_cast<uint64_t>(table.maxrater()));
    print.Add(static_cast<uint64_t>(table.maxcoding()));
    for (int32_t r = 0; r < table.maxrater(); ++r) {
        // A column stored short and one holding empty cells to its end are the same column, and
        // a declared table of empty cells costs nothing.
        std::span<const double> column = table.DeclaredColumn(r);
        while (!column.empty() && column.back() == MissingValue)
            column = column.first(column.size() - 1);
        print.Add(column.size());
        for (const double value : column)
            // 0 and -0 are the same score, as every file writes them.
            print.Add(std::bit_cast<uint64_t>(value + 0.0));
    }
    // Names all empty, as a header of empty cells reads, are no names; so are codings named
    // by their numbers, as every file writes codings without names.
    const auto addNames = [&print](bool has, int32_t count, const auto &name, bool numbered) {
        bool any = false;
        bool counting = numbered;
        for (int32_t n = 0; has && n < count; ++n) {
            const std::string text = name(n);
            any = any || !text.empty();
            counting = counting && text == std::to_string(n + 1);
        }
        any = any && !counting;
        print.Add(any ? 1 : 0);
        for (int32_t n = 0; any && n < count; ++n)
            print.Add(name(n));
    };
    addNames(
        table.HasRaterNames(), table.maxrater(),
        [&table](int32_t r) { return table.GetRaterName(r); }, false);
    addNames(
        table.HasCodingNames(), table.maxcoding(),
        [&table](int32_t i) { return table.GetCodingName(i); }, true);
    return print.Value();
}

bool TRatingDocument::IsModified() const
{
    if (FItems)
        return FItems->OthersModified() || FItems->ReadContent(FItems->Current()) != FContent;
    return !FFile.Content || *FFile.Content != FContent;
}

uint64_t TRatingDocument::WritesOf(const QString &path) const
{
    const auto written = FWritten.find(QFileInfo(path).absoluteFilePath());
    return written == FWritten.end() ? 0 : written->second.Writes;
}

void TRatingDocument::DropStaleNotice()
{
    if (FState.Notice.Source == TReadNotice::TSource::ns_File &&
        FState.Notice.Writes != WritesOf(FState.Notice.Path))
        FState.Notice = {};
}

bool TRatingDocument::CanKeepTable() const
{
    return FState.Table->MemoryBytes() <= FUndoBudget;
}

void TRatingDocument::SetConfidence(double confidence)
{
    if (confidence == FConfidence)
        return;
    FConfidence = confidence;
    DropItemResults();
    if (FState.Results.State != TDocumentResults::TState::rs_Computed)
        return;
    ComputeAnalysis(FState.Results, *FState.Table);
    emit AnalysisChanged();
}

void TRatingDocument::SetFormChoice(const TICCFormChoice &choice)
{
    FFormChoice = choice;
    emit FormChoiceChanged();
}

void TRatingDocument::Run(TWork work, const std::string &subject,
                          const std::function<void(const std::atomic<bool> &)> &job)
{
    if (FRunner) {
        FRunner(work, subject, job);
        return;
    }
    const std::atomic<bool> never{false};
    job(never);
}

void TRatingDocument::Compute(TDocumentState &state)
{
    TDocumentResults &results = state.Results;
    results = {};
    TICCCalculation &table = *state.Table;
    try {
        Run(TWork::wk_Calculation, {},
            [&table](const std::atomic<bool> &cancel) { table.DoCalculation(&cancel); });
    } catch (const TCalculationCancelled &) {
        results.State = TDocumentResults::TState::rs_Cancelled;
        return;
    } catch (const std::bad_alloc &) {
        results.State = TDocumentResults::TState::rs_Failed;
        results.Failure = NotEnoughMemory();
        throw;
    } catch (const std::exception &error) {
        results.State = TDocumentResults::TState::rs_Failed;
        results.Failure = FailureOf(error);
        throw;
    }
    results.State = TDocumentResults::TState::rs_Computed;
    ComputeAnalysis(results, table);
}

void TRatingDocument::ComputeAnalysis(TDocumentResults &results, const TICCCalculation &table) const
{
    results.Confidence = FConfidence;
    results.Analysis.reset();
    results.Failure.reset();
    // The report stands without the details; a failure here only says why they are missing.
    try {
        results.Analysis = ComputeICCAnalysis(table, FConfidence);
    } catch (const std::bad_alloc &) {
        results.Failure = Text("There is not enough memory for the details.");
    } catch (const std::exception &error) {
        results.Failure = FailureOf(error);
    }
}

void TRatingDocument::Recompute()
{
    try {
        Compute(FState);
    } catch (...) {
        // The results name the failure; nothing of the table before stays on screen.
    }
    emit ResultsChanged();
}

void TRatingDocument::ReplaceTable(std::unique_ptr<TICCCalculation> table, TReplaceKind kind,
                                   TWindowText name, TReadNotice notice, bool report,
                                   const std::optional<TFileIdentity> &opened)
{
    TDocumentState next{std::move(table), std::move(notice), {}};
    if (report) {
        Compute(next);
        if (next.Results.State == TDocumentResults::TState::rs_Cancelled)
            throw TCalculationCancelled();
    }
    std::optional<TFileIdentity> file;
    switch (kind) {
    case TReplaceKind::rk_Edit:
        break;
    case TReplaceKind::rk_Untitled:
        file = TFileIdentity{};
        break;
    case TReplaceKind::rk_New:
        file = TFileIdentity{{}, {}, Fingerprint(*next.Table)};
        break;
    case TReplaceKind::rk_Open:
        file = opened.value_or(TFileIdentity{});
        file->Content = Fingerprint(*next.Table);
        break;
    }
    if (!CanKeepTable()) {
        if (!FDropHistory || !FDropHistory())
            throw TCalculationCancelled();
        FUndoStack->clear();
        ExchangeState(next, file);
        return;
    }
    FUndoStack->push(new TReplaceTableStep(*this, name, std::move(next), std::move(file)));
    TrimHistory();
}

void TRatingDocument::ApplyCells(std::vector<TCellChange> changes, TWindowText name)
{
    if (changes.empty())
        return;
    FUndoStack->push(new TCellsStep(*this, name, std::move(changes), ReportShown()));
    TrimHistory();
}

void TRatingDocument::TrimHistory()
{
    size_t total = 0;
    for (int i = 0; i < FUndoStack->count(); ++i)
        total += static_cast<const TTableStep *>(FUndoStack->command(i))->Bytes();
    // The oldest steps go first; the newest is always kept.
    for (int i = 0; i + 1 < FUndoStack->count() && total > FUndoBudget; ++i) {
        auto *step =
            const_cast<TTableStep *>(static_cast<const TTableStep *>(FUndoStack->command(i)));
        total -= step->Bytes();
        step->Release();
    }
}

void TRatingDocument::ExchangeState(TDocumentState &state, std::optional<TFileIdentity> &file)
{
    std::swap(FState, state);
    FContent = Fingerprint(*FState.Table);
    if (file) {
        std::swap(FFile, *file);
        // Written over since: the file holds what was written last, as it was written.
        if (const auto written = FWritten.find(QFileInfo(FFile.Path).absoluteFilePath());
            !FFile.Untitled() && written != FWritten.end() &&
            written->second.Writes != FFile.Writes)
            FFile = {FFile.Path, {}, written->second.Content, written->second.Writes};
        // Without its set, an item's table is not what the file of them all holds: saving it
        // there would write one item over every other.
        if (FFile.Items && !FItems)
            FFile = {};
    }
    DropStaleNotice();
    CatchUpAnalysis();
    DropItemResults();
    EmitStateChanged();
}

// Results kept aside (in the history, or by an item not shown) were computed at the level then
// in force.
void TRatingDocument::CatchUpAnalysis()
{
    if (FState.Results.State == TDocumentResults::TState::rs_Computed &&
        FState.Results.Confidence != FConfidence)
        ComputeAnalysis(FState.Results, *FState.Table);
}

void TRatingDocument::EmitStateChanged()
{
    emit TableChanged();
    emit ResultsChanged();
    emit NoticeChanged();
    emit FileChanged();
}

void TRatingDocument::WriteCells(const std::vector<TCellChange> &changes, bool after,
                                 TReadNotice &notice, bool report)
{
    for (const TCellChange &change : changes)
        StoreScore(*FState.Table, change.Rater, change.Coding,
                   after ? change.After : change.Before);
    FContent = Fingerprint(*FState.Table);
    // A notice describes how a text was read; an edited table is no longer that text.
    std::swap(FState.Notice, notice);
    DropStaleNotice();
    try {
        Compute(FState);
    } catch (...) {
        // The results say why.
    }
    // Computed all the same: the grid shows the averages of what is left.
    if (!report)
        FState.Results = {};
    DropItemResults();
    EmitStateChanged();
}

TRatingDocument::TOpenResult TRatingDocument::Paste(const QByteArray &text,
                                                    const TInterpretOptions &options,
                                                    const TNumberFormat &locale, TWindowText name)
{
    // The new table replaces the old one only once it is read, so a failure loses nothing.
    auto pasted = std::make_unique<TICCCalculation>();
    const TTextInterpretation result = ReadInterpretedText(
        *pasted, std::string_view(text.constData(), static_cast<size_t>(text.size())), locale,
        options);
    if (result.Scores == 0)
        return TOpenResult::or_NoScores;
    TReadNotice notice;
    notice.Source = TReadNotice::TSource::ns_Paste;
    notice.Interpretation = result;
    notice.PasteText = text;
    ReplaceTable(std::move(pasted), TReplaceKind::rk_Untitled, name, std::move(notice));
    return TOpenResult::or_Table;
}

TRatingDocument::TOpenResult TRatingDocument::Open(const QString &path, const TReadOptions &options,
                                                   const TNumberFormat &locale, bool detectItems,
                                                   std::optional<std::string> bytes,
                                                   TWindowText name)
{
    const std::string file = path.toStdString();
    const std::string fileName = FileDisplayName(file);
    TOpenedFile opened;
    Run(TWork::wk_ReadFile, fileName, [&](const std::atomic<bool> &cancel) {
        TOpenRequest request;
        request.Options = options;
        request.Shape = detectItems ? TOpenShape::os_Detect : TOpenShape::os_AsOptions;
        request.LocaleFormat = locale;
        request.Threads = std::max(1u, std::thread::hardware_concurrency());
        request.Cancel = &cancel;
        opened = bytes ? OpenRatingFile(TFileBytes(std::move(*bytes)), fileName, request)
                       : OpenRatingFile(file, request);
        bytes.reset();
    });
    TFileIdentity identity{path, opened.Options, std::nullopt, WritesOf(path)};
    if (opened.NoScores())
        return TOpenResult::or_NoScores;
    if (opened.IsItems()) {
        identity.Items = true;
        OpenItems(std::move(opened.Items), std::move(identity));
        return TOpenResult::or_Items;
    }
    TImportedTable &imported = *opened.Table;
    TReadNotice notice;
    notice.Source = TReadNotice::TSource::ns_File;
    notice.Interpretation = imported.Interpretation;
    notice.Path = path;
    notice.Options = opened.Options;
    notice.Writes = WritesOf(path);
    auto table = std::make_unique<TICCCalculation>();
    StoreInCalculation(std::move(imported), *table);
    ReplaceTable(std::move(table), TReplaceKind::rk_Open, name, std::move(notice), true,
                 std::move(identity));
    LeaveItems();
    return TOpenResult::or_Table;
}

TRatingDocument::TOpenResult TRatingDocument::Reread(const TInterpretOptions &options,
                                                     const TNumberFormat &locale, TWindowText name)
{
    const TReadNotice notice = FState.Notice;
    switch (notice.Source) {
    case TReadNotice::TSource::ns_Paste:
        return Paste(notice.PasteText, options, locale, name);
    case TReadNotice::TSource::ns_File: {
        TReadOptions reread = notice.Options;
        reread.Header = options.Header;
        reread.Labels = options.Labels;
        if (!options.DetectSeparator)
            reread.DecimalSeparator = locale.DecimalSeparator;
        return Open(notice.Path, reread, locale, false, std::nullopt, name);
    }
    case TReadNotice::TSource::ns_None:
        break;
    }
    return TOpenResult::or_NoScores;
}

void TRatingDocument::Save(const QString &path, TSelectedLang language, const TNumberFormat &format)
{
    // Opening a file without a score is refused, and a workbook of one can even read back as
    // another table: its column of coding numbers as scores.
    if (!FState.Table->HoldsAnyScore())
        throw TRatingFileError(FileErrorText(FileDisplayName(path.toStdString()), {},
                                             Text("the table holds no scores to save")));
    TSaveContent content;
    content.Language = language;
    content.ResultsFormat = format;
    // The file holds what the screen shows: the report of the table and the details at the
    // level in force.
    const TDocumentResults &results = FState.Results;
    if (results.State == TDocumentResults::TState::rs_Computed) {
        for (std::string &line : BuildICCReport(*FState.Table, language, format))
            content.Results.push_back({std::move(line)});
        if (results.Analysis) {
            content.Results.emplace_back();
            for (TDetailsRow &row : BuildICCDetails(*results.Analysis, language, format))
                content.Results.push_back(std::move(row));
        }
    }
    SaveRatingFile(path.toStdString(), *FState.Table, content);
    TWritten &written = FWritten[QFileInfo(path).absoluteFilePath()];
    ++written.Writes;
    written.Content = FContent;
    FFile = TFileIdentity{path, {}, written.Content, written.Writes};
    DropStaleNotice();
    emit NoticeChanged();
    emit FileChanged();
}

void TRatingDocument::OpenItems(std::vector<TNamedItemTable> &&items, TFileIdentity file)
{
    LeaveItems();
    // Each item starts its own history; the table replaced is not kept.
    delete FUndoStack;
    TDocumentState first;
    FItems = std::make_unique<TItemSet>(std::move(items), first, [this] {
        auto *stack = new QUndoStack(this);
        ConnectStack(*stack);
        return stack;
    });
    FUndoStack = FItems->Stack(0);
    FState = std::move(first);
    FContent = Fingerprint(*FState.Table);
    FFile = std::move(file);
    Recompute();
    DropItemResults();
    emit ItemsChanged();
    emit TableChanged();
    emit NoticeChanged();
    emit FileChanged();
    emit HistoryChanged();
}

void TRatingDocument::LeaveItems()
{
    if (!FItems)
        return;
    // The shown item's history stays the document's.
    FItems.reset();
    DropItemResults();
    emit ItemsChanged();
}

void TRatingDocument::SelectItem(int index)
{
    if (!FItems || index == FItems->Current() || index < 0 || index >= FItems->Count())
        return;
    FItems->Switch(index, FState, FContent);
    FContent = Fingerprint(*FState.Table);
    FUndoStack = FItems->Stack(index);
    if (FState.Results.State == TDocumentResults::TState::rs_Stale)
        Recompute();
    else
        CatchUpAnalysis();
    emit ItemsChanged();
    EmitStateChanged();
    emit HistoryChanged();
}

std::optional<TBilingual> TRatingDocument::ItemFailure() const
{
    return FItems ? FItems->ReadFailure(FItems->Current()) : std::nullopt;
}

std::vector<std::unique_ptr<TICCCalculation>> TRatingDocument::ItemTables() const
{
    return FItems ? FItems->Snapshot(*FState.Table)
                  : std::vector<std::unique_ptr<TICCCalculation>>{};
}

const std::vector<TItemResult> *TRatingDocument::ItemResults(TSelectedLang language) const
{
    return FItemResults && FItemLanguage == language ? &*FItemResults : nullptr;
}

bool TRatingDocument::ItemResultsComputing() const
{
    return FItemsRunner->Running();
}

void TRatingDocument::ComputeItemResults(TSelectedLang language)
{
    if (!FItems || ItemResults(language) != nullptr || (FItemsPending && FItemLanguage == language))
        return;
    FItemResults.reset();
    FItemLanguage = language;
    FItemsPending = true;
    FItemsRunner->Start(ItemTables(), FItems->ReadFailures(), FConfidence, language);
}

void TRatingDocument::DropItemResults()
{
    FItemsRunner->Forget();
    if (!FItemResults && !FItemsPending)
        return;
    FItemResults.reset();
    FItemsPending = false;
    emit ItemResultsChanged();
}
