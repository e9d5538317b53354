/*
 * Edits the rating grid through the selection and the clipboard: it clears selected cells, copies
 * a block as tab-separated text and pastes a block of scores at the selection. Selections become
 * model rectangles with raters as columns and codings as rows. Changes reach the document as a
 * list of cell changes under a named step. When a paste runs past the table, they arrive instead
 * as a resized clone that replaces the table. Pastes that cover an empty or wholly selected table
 * go to the general paste command.
 */
#include "ICCTestMainUnit.h"

#include "NoticeBar.h"
#include "QV_ICCCalculationUnit.h"
#include "RatingGridView.h"
#include "RatingTableModel.h"
#include "TableSteps.h"
#include "TextInterpretation.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QItemSelectionModel>

#include <algorithm>
#include <vector>

namespace {

// The smallest rectangle around the selection, in model rows and columns; empty when nothing
// is selected.
QRect SelectedBlock(const QItemSelectionModel &selection)
{
    // QRect's |= keeps the bounding rectangle, so separate ranges give one block that also covers
    // the cells between them. A default QRect is null, so the union starts from the first range.
    QRect block;
    for (const QItemSelectionRange &range : selection.selection())
        block |= QRect(QPoint(range.left(), range.top()), QPoint(range.right(), range.bottom()));
    return block;
}

} // namespace

void TFormMain::ClearSelectedCells()
{
    StringGridData->CloseOpenEditor();
    const TICCCalculation &table = FDocument->Table();
    // When the grid shows something other than this table's scores, nothing is cleared.
    if (!FGridModel->ShowsTableOf(table))
        return;
    const int raters = table.maxrater();
    const int codings = table.maxcoding();
    std::vector<TCellChange> changes;
    // Each range is clipped to the table's raters and codings, so selected cells beyond them are
    // skipped. Only cells that hold data become changes, each recording its old value and
    // MissingValue as the new one.
    for (const QItemSelectionRange &range : StringGridData->selectionModel()->selection())
        for (int r = range.left(); r <= std::min(range.right(), raters - 1); ++r)
            for (int i = range.top(); i <= std::min(range.bottom(), codings - 1); ++i)
                if (table.HasEventData(r, i))
                    changes.push_back({r, i, table.GetEventData(r, i), MissingValue});
    FDocument->ApplyCells(std::move(changes), TWindowText::wt_StepClear);
}

void TFormMain::CopySelectedCells()
{
    const TICCCalculation &table = FDocument->Table();
    const bool showsTable = FGridModel->ShowsTableOf(table);
    QRect block = SelectedBlock(*StringGridData->selectionModel());
    // The averages are the grid's own reading of the scores, never scores to copy.
    if (showsTable)
        block &= QRect(0, 0, table.maxrater(), table.maxcoding());
    // Example: with 3 raters and 5 codings, a selection over columns 0 to 4 is cut to columns 0 to
    // 2. A block wholly outside the table ends up empty and nothing is copied.
    if (block.isEmpty())
        return;
    // Whole raters or codings go with their names, so that pasting them gives the same table.
    const bool named = showsTable && ((block.top() == 0 && block.height() == table.maxcoding()) ||
                                      (block.left() == 0 && block.width() == table.maxrater()));
    QString text;
    // Named output starts with a header row: a leading empty cell for the name column, then each
    // selected column's header.
    if (named) {
        for (int col = block.left(); col <= block.right(); ++col)
            text += u'\t' + FGridModel->headerData(col, Qt::Horizontal).toString();
        text += QStringLiteral("\r\n");
    }
    for (int row = block.top(); row <= block.bottom(); ++row) {
        // A row's name is its coding name when the table has a non-empty one, otherwise its
        // one-based number, so row 0 is labelled 1.
        if (named)
            text += (table.HasCodingNames() && !table.GetCodingName(row).empty()
                         ? QString::fromStdString(table.GetCodingName(row))
                         : QString::number(row + 1)) +
                    u'\t';
        for (int col = block.left(); col <= block.right(); ++col) {
            if (col > block.left())
                text += u'\t';
            // CellText is given each index plus one, so block column 0 reads the model's cell 1.
            text += FGridModel->CellText(col + 1, row + 1);
        }
        // Rows end in CRLF on every platform.
        text += QStringLiteral("\r\n");
    }
    PutOnClipboard(text);
}

void TFormMain::PasteAtSelection()
{
    const QRect block = SelectedBlock(*StringGridData->selectionModel());
    const TICCCalculation &table = FDocument->Table();
    // The general paste also takes over when the grid shows no table of scores, or the table is at
    // most one rater by one coding.
    const bool startGrid =
        !FGridModel->ShowsTableOf(table) || (table.maxrater() <= 1 && table.maxcoding() <= 1);
    // From the top-left cell of a table that is empty or wholly selected, the block is a table
    // of its own, with its names: as the paste command reads it.
    const bool whole =
        block.topLeft() == QPoint(0, 0) &&
        ((block.right() >= table.maxrater() - 1 && block.bottom() >= table.maxcoding() - 1) ||
         !table.HoldsAnyScore());
    // In these cases the general paste command reads the clipboard as a whole table.
    if (block.isEmpty() || startGrid || whole) {
        ActPasteDataValuesExecute();
        return;
    }
    StringGridData->CloseOpenEditor();
    const QByteArray text = QGuiApplication::clipboard()->text().toUtf8();
    TICCCalculation pasted;
    // Names are read as such so that they never land as empty cells, then left out: cells
    // take scores.
    const TTextInterpretation result = ReadInterpretedText(
        pasted, std::string_view(text.constData(), static_cast<size_t>(text.size())),
        WindowNumberFormat(), {});
    // Clipboard text without any score changes nothing and only shows a notice.
    if (result.Scores == 0) {
        FNoticeBar->ShowNotice({Text(TWindowText::wt_NoScores)});
        return;
    }
    const int left = block.left();
    const int top = block.top();
    // The table grows only when the block runs past its edge. Example: with 4 raters, pasting 3
    // raters at column 2 needs 5 raters, so the table is resized.
    const int raters = std::max(table.maxrater(), left + pasted.maxrater());
    const int codings = std::max(table.maxcoding(), top + pasted.maxcoding());
    if (raters == table.maxrater() && codings == table.maxcoding()) {
        std::vector<TCellChange> changes;
        for (int r = 0; r < pasted.maxrater(); ++r)
            for (int i = 0; i < pasted.maxcoding(); ++i) {
                const double before = table.GetEventData(left + r, top + i);
                const double after = pasted.GetEventData(r, i);
                // Only cells whose value differs become changes, so pasting the same values gives
                // an empty change list.
                if (before != after)
                    changes.push_back({left + r, top + i, before, after});
            }
        FDocument->ApplyCells(std::move(changes), TWindowText::wt_StepPasteBlock);
    } else {
        // A paste that grows the table works on a resized clone, which then replaces the whole
        // table as one edit step.
        std::unique_ptr<TICCCalculation> grown = table.Clone();
        grown->Resize(raters, codings);
        for (int r = 0; r < pasted.maxrater(); ++r)
            for (int i = 0; i < pasted.maxcoding(); ++i)
                grown->SetEventData(left + r, top + i, pasted.GetEventData(r, i));
        FDocument->ReplaceTable(std::move(grown), TRatingDocument::TReplaceKind::rk_Edit,
                                TWindowText::wt_StepPasteBlock);
    }
    QStringList lines;
    // The notice reports names that were read but not placed, and a switched decimal separator
    // along with the separator now used.
    if (result.HeaderUsed || result.LabelsUsed)
        lines << Text(TWindowText::wt_NamesLeftOut);
    if (result.SeparatorSwitched)
        lines << Text(TWindowText::wt_SeparatorSwitched)
                     .arg(QString::fromStdString(result.Format.DecimalSeparator));
    if (!lines.isEmpty())
        FNoticeBar->ShowNotice(lines);
}
