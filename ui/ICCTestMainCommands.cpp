/*
 * TFormMain's commands that move scores between the grid, the clipboard and the table in force,
 * and keep the undo history. Grid edits arrive through the editor and key handlers, are put off to
 * the event loop by RequestUseValuesFromTable and read back by UseValuesFromTable, which either
 * builds a whole new table or turns the changed cells into one undoable cell step. Whole new
 * tables from paste, creation or test data go through ReplaceTable, which pushes a replace step,
 * or, when the table in force is bigger than the undo budget and the user agrees, swaps it in with
 * the history cleared. ExchangeTable and WriteCells put a table or cell values in force and both
 * end in ShowTableState; TrimHistory releases the oldest steps while their bytes exceed the
 * budget, which DefaultUndoBudget sets to a quarter of physical memory.
 */
#include "ICCTestMainUnit.h"

#include "ICCReport.h"
#include "ModalSeam.h"
#include "NoticeBar.h"
#include "QV_ICCCalculationUnit.h"
#include "RatingGridView.h"
#include "RatingTableModel.h"
#include "TablePropertiesUnit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QUndoStack>

#include <algorithm>
#include <vector>

#if __has_include(<unistd.h>)
#include <unistd.h>
#endif

namespace {

// One converted grid cell, with zero-based rater and coding; Value is MissingValue when the cell
// held no number.
struct TGridScore
{
    int Rater;
    int Coding;
    double Value;
};

// An empty cell past the end of its column reads as missing already; storing it would only
// grow the column.
void StoreScore(TICCCalculation &calculation, int rater, int coding, double value)
{
    const auto column = static_cast<size_t>(rater);
    const bool beyondColumn = column >= calculation.RaterList.size() ||
                              static_cast<size_t>(coding) >= calculation.RaterList[column].size();
    // Only a missing value beyond the column is skipped; a number beyond it is stored and grows
    // the column, and a missing value inside the column overwrites what is there.
    if (value == MissingValue && beyondColumn)
        return;
    calculation.SetEventData(rater, coding, value);
}

std::string_view View(const QByteArray &text)
{
    // The view borrows the array's bytes, so it is valid only while that array lives.
    return {text.constData(), static_cast<size_t>(text.size())};
}

size_t PhysicalMemory()
{
#if defined(_SC_PHYS_PAGES) && defined(_SC_PAGE_SIZE)
    // Total memory is pages times page size: 2,000,000 pages of 4096 bytes give 8,192,000,000
    // bytes.
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages > 0 && pageSize > 0)
        return static_cast<size_t>(pages) * static_cast<size_t>(pageSize);
#endif
    // Where the page counts are not available, 4 GiB is assumed.
    return size_t{4} << 30;
}

} // namespace

void TFormMain::UseValuesFromTable()
{
    // The open editor's text must reach the model before any cell is read.
    StringGridData->CommitOpenEditor();
    const TNumberFormat format = WindowNumberFormat();
    // Where the grid lays out the table itself, untouched cells hold the table's own values and
    // only the edits need reading; otherwise (the first, tiny grid) every cell is read.
    const bool inPlace = FGridModel->ShowsTableOf(*FICCCalculation);
    // Columns and rows beyond the raters and codings are the header and the averages: a grid of 5
    // columns holds 3 raters in columns 1 to 3. At least one rater and coding are always read.
    const int raters = std::max(FGridModel->ColCount() - 2, 1);
    const int codings = std::max(FGridModel->RowCount() - 2, 1);
    std::vector<TRatingTableModel::TCellText> cells;
    if (inPlace) {
        cells = FGridModel->PendingCells();
    } else {
        // The bounds are also clamped to the grid, so a grid of 2 columns still reads only column
        // 1.
        for (int col = 1; col <= std::min(raters, FGridModel->ColCount() - 1); ++col)
            for (int row = 1; row <= std::min(codings, FGridModel->RowCount() - 1); ++row)
                cells.push_back({col, row, FGridModel->CellText(col, row)});
    }

    // Every text is converted before anything is stored, so a number out of range changes nothing.
    std::vector<TGridScore> scores;
    scores.reserve(cells.size());
    for (const TRatingTableModel::TCellText &cell : cells) {
        // Averages lie beyond the declared size and take no part in any result.
        if (cell.Col > raters || cell.Row > codings)
            continue;
        // A number typed in the other convention ("2.5" where the locale writes 2,5) is meant.
        const TNumberRead read = ReadEitherConvention(cell.Text.toStdString(), format);
        // An overflow stops the whole read before anything is stored; the message names the cell's
        // column and row and at most 40 characters of its text, followed by an ellipsis when cut.
        if (read.Status == TNumberReadStatus::nr_Overflow) {
            constexpr qsizetype longest = 40;
            const QString text =
                cell.Text.size() > longest ? cell.Text.left(longest) + QChar(0x2026) : cell.Text;
            TModalSeam::ShowMessage(
                this, Text(TWindowText::wt_Overflow).arg(cell.Col).arg(cell.Row).arg(text));
            return;
        }
        // Grid coordinates start after the header, so one is subtracted; any text that is not read
        // as a number is stored as missing.
        scores.push_back({cell.Col - 1, cell.Row - 1,
                          read.Status == TNumberReadStatus::nr_Number ? read.Value : MissingValue});
    }

    if (!inPlace) {
        // The grid did not show this table, so a new one of the grid's declared size is built and
        // put in force as one edit step with its report shown.
        auto table = std::make_unique<TICCCalculation>();
        table->InitTable(FGridModel->ColCount() - 2, FGridModel->RowCount() - 2);
        for (const TGridScore &score : scores)
            StoreScore(*table, score.Rater, score.Coding, score.Value);
        ReplaceTable(std::move(table), true, TWindowText::wt_StepEdit);
        return;
    }
    // Only cells whose stored value differs become changes, each with its before and after value.
    std::vector<TCellChange> changes;
    for (const TGridScore &score : scores) {
        const double before = FICCCalculation->GetEventData(score.Rater, score.Coding);
        if (before != score.Value)
            changes.push_back({score.Rater, score.Coding, before, score.Value});
    }
    if (changes.empty()) {
        // Nothing changed, yet the results are still calculated and shown, so Calculate always
        // ends in a report.
        CalculateAndShowResults();
        return;
    }
    // All changed cells go into one step, so one undo reverts the whole edit.
    PushStep(new TCellsStep(*this, TWindowText::wt_StepEdit, std::move(changes), FReportShown));
}

void TFormMain::RequestUseValuesFromTable()
{
    // Requests made before the queued read runs are folded into that one read.
    if (FReadBackQueued)
        return;
    FReadBackQueued = true;
    // Run from the event loop: the view may be in the middle of closing the editor or moving
    // the current cell, and a redraw may reset the model under it.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before reading, so a request made during the read queues a fresh one.
            FReadBackQueued = false;
            RunGuarded([this] { UseValuesFromTable(); });
        },
        Qt::QueuedConnection);
}

void TFormMain::StringGridDataSetEditText(int col, int row, const QString &value)
{
    Q_UNUSED(value);
    // While the editor is open only the cell is remembered; selecting another cell replays it once
    // the editor is closed.
    if (StringGridData->IsEditorOpen()) {
        FLastEdited_Col = col;
        FLastEdited_Row = row;
        return;
    }
    // The replay marker is cleared first, so a later cell change does not read the same cell
    // again.
    FLastEdited_Col = -1;
    FLastEdited_Row = -1;
    MarkModified();
    RequestUseValuesFromTable();
}

void TFormMain::StringGridDataSelectCell(int col, int row)
{
    Q_UNUSED(col);
    Q_UNUSED(row);
    if (StringGridData->IsEditorOpen())
        StringGridData->CloseOpenEditor();
    // The value passed on is the model's text for the remembered cell, which its handler ignores
    // anyway; what matters is the marking and the queued read.
    if (FLastEdited_Col != -1 && FLastEdited_Row != -1)
        StringGridDataSetEditText(FLastEdited_Col, FLastEdited_Row,
                                  FGridModel->CellText(FLastEdited_Col, FLastEdited_Row));
}

void TFormMain::StringGridDataKeyDown(int key, Qt::KeyboardModifiers shift)
{
    Q_UNUSED(shift);
    // Enter queues a read even without an edit being reported.
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        RequestUseValuesFromTable();
}

void TFormMain::ActCalculateExecute()
{
    // Calculate reads at once rather than through the queue.
    UseValuesFromTable();
}

void TFormMain::ActPasteDataValuesExecute()
{
    // Clipboard text is passed as UTF-8 with default interpretation options and named as a paste
    // step.
    PasteText(QGuiApplication::clipboard()->text().toUtf8(), TInterpretOptions{},
              TWindowText::wt_StepPaste);
}

void TFormMain::PasteText(const QByteArray &text, const TInterpretOptions &options,
                          TWindowText name)
{
    // The new table replaces the old one only once it is read, so a failure loses nothing.
    auto pasted = std::make_unique<TICCCalculation>();
    const TTextInterpretation result =
        ReadInterpretedText(*pasted, View(text), WindowNumberFormat(), options);
    // No score read: the table in force stays; the notice wording differs when the text came from
    // opening a file.
    if (result.Scores == 0) {
        FNoticeBar->ShowNotice(
            {Text(name == TWindowText::wt_StepOpenFile ? TWindowText::wt_FileNoScores
                                                       : TWindowText::wt_NoScores)});
        return;
    }
    // A table whose ICC fails is reported and replaces nothing; the report goes either way.
    MemoMes->clear();
    ClearDetails();
    try {
        RunCalculation(*pasted);
    } catch (const TCalculationCancelled &) {
        // Cancelled before anything changed: the table in force stays, and so does its report.
        ShowTableState();
        return;
    } catch (const TICCError &) {
        // Refused, as for a Cancel; the general handler says why.
        ShowTableState();
        // The error is passed on after the window is restored.
        throw;
    }
    // The text is kept so the notice's answers can read it again with other options.
    FLastPaste = text;
    FNoticeBar->Dismiss();
    ReplaceTable(std::move(pasted), true, name);
    // Each answer runs PasteText again on the kept text as a new step, so it can be undone like
    // any paste.
    ShowInterpretation(result, [this](const TInterpretOptions &again, TWindowText step) {
        PasteText(FLastPaste, again, step);
    });
}

void TFormMain::ShowInterpretation(const TTextInterpretation &result, TReread reread)
{
    QStringList lines;
    if (result.HeaderUsed)
        lines << Text(TWindowText::wt_HeaderUsed);
    if (result.LabelsUsed)
        lines << Text(TWindowText::wt_LabelsUsed);
    if (result.SeparatorSwitched)
        lines << Text(TWindowText::wt_SeparatorSwitched)
                     .arg(QString::fromStdString(result.Format.DecimalSeparator));
    if (result.LabelsOffered)
        lines << Text(TWindowText::wt_LabelsOffered);
    if (FICCCalculation->IsIncomplete())
        lines << QString::fromStdString(IncompleteLine(*FICCCalculation, SettingsLanguage()));
    // When nothing about the reading needs saying, no notice appears.
    if (lines.isEmpty())
        return;
    std::vector<TNoticeBar::TAnswer> answers;
    // Offered only when a header, labels or a switched separator was applied; it reads the same
    // text again with those choices turned off.
    if (result.HeaderUsed || result.LabelsUsed || result.SeparatorSwitched)
        answers.push_back({QStringLiteral("NoticeReadPlainly"),
                           Text(TWindowText::wt_UndoInterpretation), [this, reread] {
                               RunGuarded([&reread] {
                                   reread({TInterpretChoice::ic_No, TInterpretChoice::ic_No, false},
                                          TWindowText::wt_StepReadPlainly);
                               });
                           }});
    // Offered when labels were found but not used; it reads again with labels taken.
    if (result.LabelsOffered)
        answers.push_back(
            {QStringLiteral("NoticeUseLabels"), Text(TWindowText::wt_UseLabels), [this, reread] {
                 RunGuarded([&reread] {
                     reread({TInterpretChoice::ic_Auto, TInterpretChoice::ic_Yes, true},
                            TWindowText::wt_StepUseLabels);
                 });
             }});
    FNoticeBar->ShowNotice(lines, std::move(answers));
}

void TFormMain::ReplaceTable(std::unique_ptr<TICCCalculation> table, bool reportShown,
                             TWindowText name)
{
    // The size tested is the table in force, the one a replace step would have to keep for undo.
    if (FICCCalculation->MemoryBytes() > FUndoBudget) {
        QMessageBox question(QMessageBox::Question, windowTitle(),
                             Text(TWindowText::wt_TooLargeToKeep),
                             QMessageBox::Yes | QMessageBox::No, this);
        question.setObjectName(QStringLiteral("MessageTooLargeToKeep"));
        // Any answer but Yes leaves everything as it was; the new table is dropped with its
        // pointer.
        if (TModalSeam::ExecDialog(question) != QMessageBox::Yes)
            return;
        // Undo steps could lead back to the dropped table, so the history goes with it.
        FUndoStack->clear();
        // No step leads back to the table that was read or saved.
        FUndoStack->resetClean();
        MarkModified();
        bool shown = reportShown;
        // The old table and report flag land in table and shown and are freed on return.
        ExchangeTable(table, shown);
        return;
    }
    // Otherwise the old table is kept in a step so it can be undone.
    PushStep(new TReplaceTableStep(*this, name, std::move(table), reportShown));
}

void TFormMain::PushStep(TTableStep *step)
{
    // QUndoStack::push runs the step's redo, so the change takes effect here, before trimming.
    FUndoStack->push(step);
    TrimHistory();
}

void TFormMain::TrimHistory()
{
    size_t total = 0;
    for (int i = 0; i < FUndoStack->count(); ++i)
        total += static_cast<const TTableStep *>(FUndoStack->command(i))->Bytes();
    // The oldest steps go first; the newest is always kept.
    for (int i = 0; i + 1 < FUndoStack->count() && total > FUndoBudget; ++i) {
        // QUndoStack hands out commands as const; Release needs a mutable step.
        auto *step =
            const_cast<TTableStep *>(static_cast<const TTableStep *>(FUndoStack->command(i)));
        total -= step->Bytes();
        step->Release();
    }
}

void TFormMain::ExchangeTable(std::unique_ptr<TICCCalculation> &table, bool &reportShown)
{
    // A notice describes how one text was read; it says nothing true of another table.
    FNoticeBar->Dismiss();
    // After both swaps the caller holds the previous table and report flag, so a second call with
    // the same variables puts them back.
    FICCCalculation.swap(table);
    std::swap(FReportShown, reportShown);
    // The grid is pointed at the table now in force.
    FGridModel->SetTable(*FICCCalculation);
    RunGuarded([this] { ShowTableState(); });
}

void TFormMain::WriteCells(const std::vector<TCellChange> &changes, bool after, bool reportShown)
{
    // Before or after values are chosen by direction; missing values beyond a column's end are not
    // stored.
    for (const TCellChange &change : changes)
        StoreScore(*FICCCalculation, change.Rater, change.Coding,
                   after ? change.After : change.Before);
    FReportShown = reportShown;
    RunGuarded([this] { ShowTableState(); });
}

void TFormMain::ShowTableState()
{
    // With a report shown the full calculation runs and shows it.
    if (FReportShown) {
        CalculateAndShowResults();
        return;
    }
    MemoMes->clear();
    ClearDetails();
    // A table without raters is shown as the start grid, with the report left empty.
    if (FICCCalculation->maxrater() == 0) {
        // Undone back to the start: the window as it opened.
        FGridModel->ShowStartGrid();
        UpdateUndoActions();
        return;
    }
    // Without a report the table is still calculated before the grid shows it.
    FICCCalculation->DoCalculation();
    ShowDataInGrid();
}

void TFormMain::ActUndoExecute()
{
    // No editor is left open over cells the step rewrites.
    StringGridData->CloseOpenEditor();
    FUndoStack->undo();
}

void TFormMain::ActRedoExecute()
{
    StringGridData->CloseOpenEditor();
    FUndoStack->redo();
}

void TFormMain::UpdateUndoActions()
{
    // An index outside the stack gives an empty name and so the plain caption.
    const auto stepName = [this](int index) {
        if (index < 0 || index >= FUndoStack->count())
            return QString();
        return Text(static_cast<const TTableStep *>(FUndoStack->command(index))->Name());
    };
    const TSelectedLang language = ShownLanguage();
    // The step before the index is the one undo reverts and the one at the index is the one redo
    // applies: with three steps all done, undo names the third and redo shows its plain caption.
    const QString undo = stepName(FUndoStack->index() - 1);
    const QString redo = stepName(FUndoStack->index());
    ActUndo->setText(undo.isEmpty() ? CaptionText(TCaption::cp_Undo, language)
                                    : CaptionText(TCaption::cp_Undo, language) + u' ' + undo);
    ActRedo->setText(redo.isEmpty() ? CaptionText(TCaption::cp_Redo, language)
                                    : CaptionText(TCaption::cp_Redo, language) + u' ' + redo);
    ActUndo->setEnabled(FUndoStack->canUndo());
    ActRedo->setEnabled(FUndoStack->canRedo());
}

size_t DefaultUndoBudget()
{
    // 16 GiB of physical memory gives a budget of 4 GiB.
    return PhysicalMemory() / 4;
}

void TFormMain::PutOnClipboard(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
}

void TFormMain::ActCopyDataToClipboardExecute()
{
    PutOnClipboard(
        QString::fromStdString(FICCCalculation->GetDataAsClipboardFormat(WindowNumberFormat())));
}

void TFormMain::ActCopyResultsToClipboardExecute()
{
    // The raw text keeps what the user sees, no-break spaces included; paragraphs become CR LF.
    QString report = MemoMes->document()->toRawText();
    // QTextDocument separates paragraphs by U+2029 in raw text.
    report.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    // The data come first, then CR LF, then the report.
    PutOnClipboard(
        QString::fromStdString(FICCCalculation->GetDataAsClipboardFormat(WindowNumberFormat())) +
        QStringLiteral("\r\n") + report);
}

void TFormMain::ActCloseExecute()
{
    close();
}

void TFormMain::ActCreateIndividualTableExecute()
{
    // A refused or cancelled save leaves the table in force.
    if (!MaybeSaveChanges())
        return;
    TFormCreateTable dialog(this);
    if (TModalSeam::ExecDialog(dialog) != QDialog::Accepted)
        return;
    auto table = std::make_unique<TICCCalculation>();
    table->InitTable(dialog.Raters(), dialog.Codings());
    FNoticeBar->Dismiss();
    // An empty table has no report: the previous one would pair it with another table's ICC.
    ReplaceTable(std::move(table), false, TWindowText::wt_StepCreateTable);
    StartUntitled();
}

void TFormMain::ActCreateEqualTestDataExecute()
{
    if (!MaybeSaveChanges())
        return;
    CreateTestData(false);
}

void TFormMain::ActCreateRandomTestDataExecute()
{
    if (!MaybeSaveChanges())
        return;
    CreateTestData(true);
}

void TFormMain::CreateTestData(bool random)
{
    const int codings = 5 + FRandomSource.U(5);
    const int raters = 1 + FRandomSource.U(4);
    auto table = std::make_unique<TICCCalculation>();
    table->InitTable(raters, codings);
    for (int i = 0; i < codings; ++i) {
        // In equal mode each coding has one score, given to all raters.
        const double equalScore = random ? 0.0 : FRandomSource.U(10);
        for (int r = 0; r < raters; ++r) {
            double score = equalScore;
            if (random && r == 0) {
                score = FRandomSource.U(10);
            } else if (random) {
                const int a = -FRandomSource.U(2);
                const int b = FRandomSource.U(2);
                // In random mode each later rater starts from the previous rater's score in the
                // same coding, read back from the table, and adds a times b.
                score = table->GetEventData(r - 1, i) + a * b;
            }
            table->AddEventData(r, score);
        }
    }
    FNoticeBar->Dismiss();
    // Test data are put in force with their report shown.
    ReplaceTable(std::move(table), true, TWindowText::wt_StepTestData);
    StartUntitled();
}
