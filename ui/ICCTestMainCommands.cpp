#include "ICCTestMainUnit.h"

#include "ModalSeam.h"
#include "QV_ICCCalculationUnit.h"
#include "RatingGridView.h"
#include "RatingTableModel.h"
#include "TablePropertiesUnit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QTextDocument>

#include <algorithm>
#include <vector>

namespace {

struct TGridScore
{
    int Rater;
    int Coding;
    double Value;
};

// An empty cell past the end of its column reads as missing already; storing it would only
// grow the column.
void StoreScore(TICCCalculation &calculation, const TGridScore &score)
{
    const auto rater = static_cast<size_t>(score.Rater);
    const bool beyondColumn =
        rater >= calculation.RaterList.size() ||
        static_cast<size_t>(score.Coding) >= calculation.RaterList[rater].size();
    if (score.Value == MissingValue && beyondColumn)
        return;
    calculation.SetEventData(score.Rater, score.Coding, score.Value);
}

QString OverflowMessage(const TRatingTableModel::TCellText &cell)
{
    // A pasted-in wall of digits would otherwise fill the screen.
    constexpr qsizetype longest = 40;
    const QString text =
        cell.Text.size() > longest ? cell.Text.left(longest) + QChar(0x2026) : cell.Text;
    return QStringLiteral("Rater %1, coding %2: \"%3\" is a number too large to be used. "
                          "Nothing was changed.")
        .arg(cell.Col)
        .arg(cell.Row)
        .arg(text);
}

} // namespace

void TFormMain::UseValuesFromTable()
{
    StringGridData->CommitOpenEditor();
    const TNumberFormat format = WindowNumberFormat();
    // Where the grid lays out the table itself, untouched cells hold the table's own values and
    // only the edits need reading; otherwise (the first, tiny grid) every cell is read.
    const bool inPlace = FGridModel->ShowsTableOf(*FICCCalculation);
    const int raters = std::max(FGridModel->ColCount() - 2, 1);
    const int codings = std::max(FGridModel->RowCount() - 2, 1);
    std::vector<TRatingTableModel::TCellText> cells;
    if (inPlace) {
        cells = FGridModel->PendingCells();
    } else {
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
        try {
            scores.push_back(
                {cell.Col - 1, cell.Row - 1, ScoreFromText(cell.Text.toStdString(), format)});
        } catch (const TScoreOverflowError &) {
            TModalSeam::ShowMessage(this, OverflowMessage(cell));
            return;
        }
    }

    if (!inPlace)
        InitDataTable(FGridModel->ColCount() - 2, FGridModel->RowCount() - 2);
    for (const TGridScore &score : scores)
        StoreScore(*FICCCalculation, score);
    CalculateAndShowResults();
}

void TFormMain::RequestUseValuesFromTable()
{
    if (FReadBackQueued)
        return;
    FReadBackQueued = true;
    // Run from the event loop: the view may be in the middle of closing the editor or moving
    // the current cell, and a redraw may reset the model under it.
    QMetaObject::invokeMethod(
        this,
        [this] {
            FReadBackQueued = false;
            RunGuarded([this] { UseValuesFromTable(); });
        },
        Qt::QueuedConnection);
}

void TFormMain::StringGridDataSetEditText(int col, int row, const QString &value)
{
    Q_UNUSED(value);
    if (StringGridData->IsEditorOpen()) {
        FLastEdited_Col = col;
        FLastEdited_Row = row;
        return;
    }
    FLastEdited_Col = -1;
    FLastEdited_Row = -1;
    RequestUseValuesFromTable();
}

void TFormMain::StringGridDataSelectCell(int col, int row)
{
    Q_UNUSED(col);
    Q_UNUSED(row);
    if (StringGridData->IsEditorOpen())
        StringGridData->CloseOpenEditor();
    if (FLastEdited_Col != -1 && FLastEdited_Row != -1)
        StringGridDataSetEditText(FLastEdited_Col, FLastEdited_Row,
                                  FGridModel->CellText(FLastEdited_Col, FLastEdited_Row));
}

void TFormMain::StringGridDataKeyDown(int key, Qt::KeyboardModifiers shift)
{
    Q_UNUSED(shift);
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        RequestUseValuesFromTable();
}

void TFormMain::ActCalculateExecute()
{
    UseValuesFromTable();
}

void TFormMain::ActPasteDataValuesExecute()
{
    ReplaceTableWithText(QGuiApplication::clipboard()->text().toUtf8());
}

void TFormMain::ReplaceTableWithText(const QByteArray &utf8)
{
    MemoMes->clear();
    ClearDetails();
    // The new table replaces the old one only once it computed, so a failure loses nothing.
    auto pasted = std::make_unique<TICCCalculation>();
    pasted->ReadDataValues(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())),
                           WindowNumberFormat());
    bool cancelled = false;
    try {
        RunCalculation(*pasted);
    } catch (const TCalculationCancelled &) {
        cancelled = true;
    }
    FICCCalculation.swap(pasted);
    if (cancelled) {
        ShowDataInGrid();
        ShowCancelledReport();
        return;
    }
    ShowResults();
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
    report.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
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
    TFormCreateTable dialog(this);
    if (TModalSeam::ExecDialog(dialog) != QDialog::Accepted)
        return;
    InitDataTable(dialog.Raters(), dialog.Codings());
    // No report is written for the new table, so there are no details of it either.
    ClearDetails();
    FICCCalculation->DoCalculation();
    ShowDataInGrid();
}

void TFormMain::ActCreateEqualTestDataExecute()
{
    CreateTestData(false);
    CalculateAndShowResults();
}

void TFormMain::ActCreateRandomTestDataExecute()
{
    CreateTestData(true);
    CalculateAndShowResults();
}

void TFormMain::CreateTestData(bool random)
{
    const int codings = 5 + FRandomSource.U(5);
    const int raters = 1 + FRandomSource.U(4);
    InitDataTable(raters, codings);
    for (int i = 0; i < codings; ++i) {
        const double equalScore = random ? 0.0 : FRandomSource.U(10);
        for (int r = 0; r < raters; ++r) {
            double score = equalScore;
            if (random && r == 0) {
                score = FRandomSource.U(10);
            } else if (random) {
                const int a = -FRandomSource.U(2);
                const int b = FRandomSource.U(2);
                score = FICCCalculation->GetEventData(r - 1, i) + a * b;
            }
            FICCCalculation->AddEventData(r, score);
        }
    }
}
