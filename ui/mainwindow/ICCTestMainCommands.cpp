/*
 * Carries the main window's commands: reading grid edits back into the document, the read notice
 * and its answers, the results display, undo and redo, the clipboard, and new tables. Grid edits
 * reach UseValuesFromTable through RequestUseValuesFromTable. That call defers the read-back to
 * the event loop and merges repeated requests. Read-back converts every cell before anything is
 * stored, and then either replaces the whole table or applies only the changed cells as one undo
 * step. Rereads and new tables go through FDocument, which keeps the undo stack; ShowResultsState
 * and ReportLines render its TDocumentResults state.
 */
#include "ICCTestMainUnit.h"

#include "ICCReport.h"
#include "ModalSeam.h"
#include "NoticeBar.h"
#include "QV_ICCCalculationUnit.h"
#include "RatingGridView.h"
#include "RatingTableModel.h"
#include "TablePropertiesUnit.h"
#include "TableSteps.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTextDocument>
#include <QUndoStack>

#include <algorithm>
#include <vector>

namespace {

// One converted cell, using zero-based rater and coding. Value is MissingValue for a cell that was
// emptied.
struct TGridScore
{
    int Rater;
    int Coding;
    double Value;
};

} // namespace

void TFormMain::UseValuesFromTable()
{
    // Commits the open editor first, so the text being typed is part of what is read.
    StringGridData->CommitOpenEditor();
    const TNumberFormat format = WindowNumberFormat();
    // Where the grid lays out the table itself, untouched cells hold the table's own values and
    // only the edits need reading; otherwise (the first, tiny grid) every cell is read.
    const TICCCalculation &shown = FDocument->Table();
    const bool inPlace = FGridModel->ShowsTableOf(shown);
    // Grid column and row 0 are not scores, and a column or row beyond the declared size holds
    // averages. A grid of 5 columns therefore has 3 raters, in columns 1 to 3. The floor of 1
    // keeps the smallest grid readable.
    const int raters = std::max(FGridModel->ColCount() - 2, 1);
    const int codings = std::max(FGridModel->RowCount() - 2, 1);
    std::vector<TRatingTableModel::TCellText> cells;
    if (inPlace) {
        cells = FGridModel->PendingCells();
    } else {
        // With a 2-column grid, raters is 1 and ColCount - 1 is 1, so only column 1 is read; the
        // bound never reaches the averages.
        for (int col = 1; col <= std::min(raters, FGridModel->ColCount() - 1); ++col)
            for (int row = 1; row <= std::min(codings, FGridModel->RowCount() - 1); ++row)
                cells.push_back({col, row, FGridModel->CellText(col, row)});
    }

    // Every text is converted before anything is stored, so a number out of range changes nothing.
    std::vector<TGridScore> scores;
    scores.reserve(cells.size());
    QString refused;
    for (const TRatingTableModel::TCellText &cell : cells) {
        // Averages lie beyond the declared size and take no part in any result.
        if (cell.Col > raters || cell.Row > codings)
            continue;
        // A number typed in the other convention ("2.5" where the locale writes 2,5) is meant.
        const TNumberRead read = ReadEitherConvention(cell.Text.toStdString(), format);
        // Stops at the first overflow, before anything is stored. Earlier cells that were valid
        // are dropped as well, and no refusal notice is shown, because the guard below is not yet
        // in place.
        if (read.Status == TNumberReadStatus::nr_Overflow) {
            // Long cell texts are cut to 40 characters plus an ellipsis, so the message stays
            // readable.
            constexpr qsizetype longest = 40;
            const QString text =
                cell.Text.size() > longest ? cell.Text.left(longest) + QChar(0x2026) : cell.Text;
            TModalSeam::ShowMessage(
                this, Text(TWindowText::wt_Overflow).arg(cell.Col).arg(cell.Row).arg(text));
            return;
        }
        // A word typed over a score is a slip, not a deletion: the score stays, and Delete
        // empties a cell.
        if (read.Status == TNumberReadStatus::nr_NotANumber && !cell.Text.trimmed().isEmpty()) {
            refused = cell.Text;
            continue;
        }
        // A blank cell reaches here as not a number and is stored as MissingValue, which empties
        // it. Grid column 1 and row 1 become rater 0 and coding 0.
        scores.push_back({cell.Col - 1, cell.Row - 1,
                          read.Status == TNumberReadStatus::nr_Number ? read.Value : MissingValue});
    }
    // After the step, whose notice change would hide it; the grid shows the score again.
    const auto sayRefused = qScopeGuard([this, &refused] {
        if (refused.isEmpty())
            return;
        // Redraws the grid, so the refused cell shows its kept score again instead of the typed
        // word.
        ShowDataInGrid();
        constexpr qsizetype longest = 40;
        FNoticeBar->ShowNotice(
            {Text(TWindowText::wt_NotANumber)
                 .arg(refused.size() > longest ? refused.left(longest) + QChar(0x2026) : refused)});
    });

    // The start grid has no table of its own. A new table of the grid's size is built, and only
    // cells holding a score are set.
    if (!inPlace) {
        auto table = std::make_unique<TICCCalculation>();
        table->InitTable(FGridModel->ColCount() - 2, FGridModel->RowCount() - 2);
        for (const TGridScore &score : scores)
            if (score.Value != MissingValue)
                table->SetEventData(score.Rater, score.Coding, score.Value);
        FDocument->ReplaceTable(std::move(table), TRatingDocument::TReplaceKind::rk_Edit,
                                TWindowText::wt_StepEdit);
        return;
    }
    // Each change keeps the old value next to the new one, so the step can be undone cell by cell.
    std::vector<TCellChange> changes;
    for (const TGridScore &score : scores) {
        const double before = shown.GetEventData(score.Rater, score.Coding);
        if (before != score.Value)
            changes.push_back({score.Rater, score.Coding, before, score.Value});
    }
    // With nothing changed, no undo step is added, but the results are still recomputed. Calculate
    // therefore recomputes an unedited table.
    if (changes.empty()) {
        UpdateTitle();
        CalculateAndShowResults();
        return;
    }
    FDocument->ApplyCells(std::move(changes), TWindowText::wt_StepEdit);
}

void TFormMain::RequestUseValuesFromTable()
{
    // Requests that arrive before the queued call runs are merged. An Enter key and a finished
    // edit in the same event lead to one read-back.
    if (FReadBackQueued)
        return;
    FReadBackQueued = true;
    // Run from the event loop: the view may be in the middle of closing the editor or moving
    // the current cell, and a redraw may reset the model under it.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the read-back runs, so a request made during it queues a new one.
            FReadBackQueued = false;
            RunGuarded([this] { UseValuesFromTable(); });
        },
        Qt::QueuedConnection);
}

void TFormMain::StringGridDataSetEditText(int col, int row, const QString &value)
{
    Q_UNUSED(value);
    // While the editor is open, the cell is only remembered; StringGridDataSelectCell replays it
    // once the editor is closed.
    if (StringGridData->IsEditorOpen()) {
        FLastEdited_Col = col;
        FLastEdited_Row = row;
        return;
    }
    FLastEdited_Col = -1;
    FLastEdited_Row = -1;
    // Marked at once; the read-back that follows decides whether the table changed.
    if (!FDocument->File().Untitled())
        setWindowModified(true);
    RequestUseValuesFromTable();
}

void TFormMain::StringGridDataSelectCell(int col, int row)
{
    Q_UNUSED(col);
    Q_UNUSED(row);
    // Closes the editor before replaying, so the replayed SetEditText takes the read-back branch
    // and not the remember branch again.
    if (StringGridData->IsEditorOpen())
        StringGridData->CloseOpenEditor();
    if (FLastEdited_Col != -1 && FLastEdited_Row != -1)
        StringGridDataSetEditText(FLastEdited_Col, FLastEdited_Row,
                                  FGridModel->CellText(FLastEdited_Col, FLastEdited_Row));
}

void TFormMain::StringGridDataKeyDown(int key, Qt::KeyboardModifiers shift)
{
    Q_UNUSED(shift);
    // Enter can finish an edit without moving the selection, so it asks for a read-back too;
    // modifiers are ignored.
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        RequestUseValuesFromTable();
}

void TFormMain::ActCalculateExecute()
{
    // Calculation is a read-back, so an edit still in the grid is included. An unchanged table is
    // recomputed as well.
    UseValuesFromTable();
}

void TFormMain::ActPasteDataValuesExecute()
{
    // Pastes with default interpretation options. The clipboard's text is passed on as UTF-8
    // bytes.
    PasteText(QGuiApplication::clipboard()->text().toUtf8(), TInterpretOptions{},
              TWindowText::wt_StepPaste);
}

void TFormMain::PasteText(const QByteArray &text, const TInterpretOptions &options,
                          TWindowText name)
{
    // Only a paste without scores leaves the table alone; it is answered with a notice.
    if (FDocument->Paste(text, options, WindowNumberFormat(), name) ==
        TRatingDocument::TOpenResult::or_NoScores)
        FNoticeBar->ShowNotice({Text(TWindowText::wt_NoScores)});
}

void TFormMain::Reread(const TInterpretOptions &options, TWindowText name)
{
    // Read before the reread, so the no-scores notice names the source the reread started from.
    const bool file = FDocument->Notice().Source == TReadNotice::TSource::ns_File;
    try {
        if (FDocument->Reread(options, WindowNumberFormat(), name) ==
            TRatingDocument::TOpenResult::or_NoScores)
            FNoticeBar->ShowNotice(
                {Text(file ? TWindowText::wt_FileNoScores : TWindowText::wt_NoScores)});
    } catch (const TRatingFileError &error) {
        // A file that cannot be read again gives a modal message in the settings' language; the
        // document is left to Reread.
        TModalSeam::ShowMessage(this, QString::fromStdString(error.Message(SettingsLanguage())));
    }
}

void TFormMain::ShowDocumentNotice()
{
    // An item's failure replaces all other lines and answers of the notice.
    if (const std::optional<TBilingual> failure = FDocument->ItemFailure()) {
        // An item whose sheet could not be read says why above its empty grid.
        FNoticeBar->ShowNotice({QString::fromStdString(failure->In(SettingsLanguage()))});
        return;
    }
    const TReadNotice &notice = FDocument->Notice();
    const TTextInterpretation &result = notice.Interpretation;
    QStringList lines;
    if (notice.Source != TReadNotice::TSource::ns_None) {
        // A layout other than wide gets the long-layout line. The header and label lines apply
        // only to a wide block.
        const bool wide = result.Layout == TBlockLayout::bl_Wide;
        if (!wide)
            lines << Text(TWindowText::wt_LongRead);
        if (wide && result.HeaderUsed)
            lines << Text(TWindowText::wt_HeaderUsed);
        if (wide && result.LabelsUsed)
            lines << Text(result.LabelsCounted ? TWindowText::wt_LabelsCounted
                                               : TWindowText::wt_LabelsUsed);
        if (result.AverageColumnSetAside)
            lines << Text(TWindowText::wt_AverageColumnSetAside);
        if (result.AverageRowSetAside)
            lines << Text(TWindowText::wt_AverageRowSetAside);
        if (result.SeparatorSwitched)
            lines << Text(TWindowText::wt_SeparatorSwitched)
                         .arg(QString::fromStdString(result.Format.DecimalSeparator));
        if (result.LabelsOffered)
            lines << Text(TWindowText::wt_LabelsOffered);
        // The incomplete-table line is added whenever the table lacks scores, whatever else was
        // interpreted.
        if (FDocument->Table().IsIncomplete())
            lines << QString::fromStdString(IncompleteLine(FDocument->Table(), SettingsLanguage()));
    }
    // No lines means no notice: any earlier notice is dismissed, not left standing.
    if (lines.isEmpty()) {
        FNoticeBar->Dismiss();
        return;
    }
    std::vector<TNoticeBar::TAnswer> answers;
    // Each answer rereads the same source with different options. Reread records it as an undo
    // step under the given name, so the user can take the choice back. An answer is offered only
    // when its condition applies.
    if (result.HeaderUsed || result.LabelsUsed || result.SeparatorSwitched)
        answers.push_back(
            {QStringLiteral("NoticeReadPlainly"), Text(TWindowText::wt_UndoInterpretation), [this] {
                 RunGuarded([this] {
                     Reread({TInterpretChoice::ic_No, TInterpretChoice::ic_No, false},
                            TWindowText::wt_StepReadPlainly);
                 });
             }});
    if (result.LabelsUsed && result.LabelsCounted)
        answers.push_back({QStringLiteral("NoticeKeepFirstColumn"),
                           Text(TWindowText::wt_KeepFirstColumn), [this] {
                               RunGuarded([this] {
                                   Reread(
                                       {TInterpretChoice::ic_Auto, TInterpretChoice::ic_No, true},
                                       TWindowText::wt_StepKeepFirstColumn);
                               });
                           }});
    if (result.AverageColumnSetAside || result.AverageRowSetAside)
        answers.push_back(
            {QStringLiteral("NoticeKeepAverages"), Text(TWindowText::wt_KeepAverages), [this] {
                 RunGuarded([this] {
                     Reread({TInterpretChoice::ic_Auto, TInterpretChoice::ic_Auto, true, true},
                            TWindowText::wt_StepKeepAverages);
                 });
             }});
    if (result.LabelsOffered)
        answers.push_back(
            {QStringLiteral("NoticeUseLabels"), Text(TWindowText::wt_UseLabels), [this] {
                 RunGuarded([this] {
                     Reread({TInterpretChoice::ic_Auto, TInterpretChoice::ic_Yes, true},
                            TWindowText::wt_StepUseLabels);
                 });
             }});
    FNoticeBar->ShowNotice(lines, std::move(answers));
}

void TFormMain::ShowResultsState()
{
    const TDocumentResults &results = FDocument->Results();
    MemoMes->clear();
    ClearDetails();
    // A table with no raters is the start state.
    const bool start = FDocument->Table().maxrater() == 0;
    // A report on screen keeps the grid path below, even for an empty table.
    if (start && !ReportShown()) {
        // Undone back to the start: the window as it opened.
        FGridModel->SetTable(FDocument->Table());
        FGridModel->ShowStartGrid();
        UpdateUndoActions();
        return;
    }
    ShowDataInGrid();
    // Stale and empty results show only the grid. A cancelled calculation shows its line, a
    // failure shows its line and a message, and computed results show the full report.
    switch (results.State) {
    case TDocumentResults::TState::rs_None:
    case TDocumentResults::TState::rs_Stale:
        return;
    case TDocumentResults::TState::rs_Cancelled:
        AddResultLine(ReportLines().join(u'\n'));
        return;
    case TDocumentResults::TState::rs_Failed:
        // Nothing of the table before stays on screen; the message says why.
        if (results.Failure) {
            AddResultLine(ReportLines().join(u'\n'));
            TModalSeam::ShowMessage(this, FailureText(*results.Failure));
        }
        return;
    case TDocumentResults::TState::rs_Computed:
        break;
    }
    ShowResults();
}

// Gives the same states as ShowResultsState in text form. Cancelled and failed states give one
// line each; computed results give the report built for the current table, language and number
// format.
QStringList TFormMain::ReportLines() const
{
    const TDocumentResults &results = FDocument->Results();
    QStringList lines;
    switch (results.State) {
    case TDocumentResults::TState::rs_None:
    case TDocumentResults::TState::rs_Stale:
        break;
    case TDocumentResults::TState::rs_Cancelled:
        lines << Text(TWindowText::wt_CalculationCancelled);
        break;
    case TDocumentResults::TState::rs_Failed:
        if (results.Failure)
            lines << FailureText(*results.Failure);
        break;
    case TDocumentResults::TState::rs_Computed:
        for (const std::string &line :
             BuildICCReport(FDocument->Table(), SettingsLanguage(), WindowNumberFormat()))
            lines << QString::fromStdString(line);
        break;
    }
    return lines;
}

void TFormMain::ActUndoExecute()
{
    // The editor is closed before the undo stack moves, so the grid is not mid-edit when the step
    // replaces its contents.
    StringGridData->CloseOpenEditor();
    FDocument->UndoStack().undo();
}

void TFormMain::ActRedoExecute()
{
    StringGridData->CloseOpenEditor();
    FDocument->UndoStack().redo();
}

void TFormMain::UpdateUndoActions()
{
    const QUndoStack &stack = FDocument->UndoStack();
    // Out-of-range indexes give an empty name. The cast requires every command on the stack to be
    // a TTableStep.
    const auto stepName = [this, &stack](int index) {
        if (index < 0 || index >= stack.count())
            return QString();
        return Text(static_cast<const TTableStep *>(stack.command(index))->Name());
    };
    const TSelectedLang language = ShownLanguage();
    // index() is the position of the next redo step. With three steps and index 3, undo names step
    // 2, for example "&Undo Edit cells", while redo finds nothing and shows the plain caption.
    const QString undo = stepName(stack.index() - 1);
    const QString redo = stepName(stack.index());
    ActUndo->setText(undo.isEmpty() ? CaptionText(TCaption::cp_Undo, language)
                                    : CaptionText(TCaption::cp_Undo, language) + u' ' + undo);
    ActRedo->setText(redo.isEmpty() ? CaptionText(TCaption::cp_Redo, language)
                                    : CaptionText(TCaption::cp_Redo, language) + u' ' + redo);
    // Enabling follows the stack alone, independent of the step names.
    ActUndo->setEnabled(stack.canUndo());
    ActRedo->setEnabled(stack.canRedo());
}

void TFormMain::PutOnClipboard(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
}

void TFormMain::ActCopyDataToClipboardExecute()
{
    // The table in the same clipboard format used for pasting, written with the window's number
    // format.
    PutOnClipboard(
        QString::fromStdString(FDocument->Table().GetDataAsClipboardFormat(WindowNumberFormat())));
}

void TFormMain::ActCopyResultsToClipboardExecute()
{
    // The report is the user's to annotate, so the copy takes the tab's text as it stands; the
    // raw text keeps its no-break spaces, and paragraphs become CR LF.
    QString report = MemoMes->document()->toRawText();
    // Each paragraph separator becomes CR LF, matching the CR LF that joins the data to the
    // report.
    report.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    PutOnClipboard(
        QString::fromStdString(FDocument->Table().GetDataAsClipboardFormat(WindowNumberFormat())) +
        QStringLiteral("\r\n") + report);
}

void TFormMain::ActCloseExecute()
{
    close();
}

void TFormMain::ActCreateIndividualTableExecute()
{
    // A refused save prompt cancels the command before the dialog opens.
    if (!MaybeSaveChanges())
        return;
    TFormCreateTable dialog(this);
    if (TModalSeam::ExecDialog(dialog) != QDialog::Accepted)
        return;
    auto table = std::make_unique<TICCCalculation>();
    // The dialog's raters and codings set the size; the table holds no scores.
    table->InitTable(dialog.Raters(), dialog.Codings());
    // Its averages for the grid; nothing to wait for in an empty table.
    table->DoCalculation();
    // An empty table has no report: the previous one would pair it with another table's ICC.
    FDocument->ReplaceTable(std::move(table), TRatingDocument::TReplaceKind::rk_New,
                            TWindowText::wt_StepCreateTable, {}, false);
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
    // Even data gives each coding a single score shared by all of its raters. Random data gives
    // rater 0 a score, and each later rater the previous rater's score plus the product of -U(2)
    // and U(2).
    const int codings = 5 + FRandomSource.U(5);
    const int raters = 1 + FRandomSource.U(4);
    auto table = std::make_unique<TICCCalculation>();
    table->InitTable(raters, codings);
    for (int i = 0; i < codings; ++i) {
        const double equalScore = random ? 0.0 : FRandomSource.U(10);
        for (int r = 0; r < raters; ++r) {
            double score = equalScore;
            if (random && r == 0) {
                score = FRandomSource.U(10);
            } else if (random) {
                const int a = -FRandomSource.U(2);
                const int b = FRandomSource.U(2);
                // Codings are the outer loop, so rater r - 1's score for coding i has just been
                // added when rater r reads it.
                score = table->GetEventData(r - 1, i) + a * b;
            }
            table->AddEventData(r, score);
        }
    }
    // Unlike an individual table, test data takes ReplaceTable's remaining defaults.
    FDocument->ReplaceTable(std::move(table), TRatingDocument::TReplaceKind::rk_New,
                            TWindowText::wt_StepTestData);
}
