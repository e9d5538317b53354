#include "ICCTestMainUnit.h"

#include "CrossedReml.h"
#include "FileInput.h"
#include "ICCDetails.h"
#include "ICCDetailsView.h"
#include "ICCReport.h"
#include "ICCStatistics.h"
#include "ImportDlg.h"
#include "ItemSources.h"
#include "ModalSeam.h"
#include "NoticeBar.h"
#include "QV_ICCCalculationUnit.h"
#include "RatingFileError.h"
#include "RatingFileReader.h"
#include "RatingFileWriter.h"
#include "SettingsStore.h"
#include "TableSteps.h"

#include <QAbstractButton>
#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QUndoStack>
#include <QUrl>

namespace {

const QString Caption = QStringLiteral("Quenvar International GmbH  -  Raterix");

QString LocalFileOf(const QMimeData *data)
{
    if (data == nullptr || !data->hasUrls() || data->urls().isEmpty())
        return {};
    const QUrl url = data->urls().constFirst();
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

// The file the user picked in the dialog, empty when cancelled.
QString PickedFile(QFileDialog &dialog)
{
    if (TModalSeam::ExecDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

void TFormMain::UpdateTitle()
{
    // Without a file the caption stays as it always was, without the modified mark.
    if (FCurrentFile.isEmpty()) {
        setWindowModified(false);
        setWindowTitle(Caption);
        return;
    }
    setWindowTitle(QFileInfo(FCurrentFile).fileName() + QStringLiteral("[*] - ") + Caption);
    setWindowModified(FModified);
}

void TFormMain::MarkModified()
{
    FModified = true;
    UpdateTitle();
}

// Undoing back to this point leaves the table as it was read or written.
void TFormMain::MarkSaved()
{
    FUndoStack->setClean();
    FModified = false;
    UpdateTitle();
}

// A created or generated table belongs to no file and holds nothing typed yet.
void TFormMain::StartUntitled()
{
    FCurrentFile.clear();
    MarkSaved();
}

void TFormMain::RestoreFile(const QString &path)
{
    FCurrentFile = path;
    UpdateTitle();
}

QStringList TFormMain::RecentFiles() const
{
    return TSettingsStore::Instance().ReadRecentFiles();
}

void TFormMain::RememberRecentFile(const QString &path)
{
    QStringList files = RecentFiles();
    const QString absolute = QFileInfo(path).absoluteFilePath();
    files.removeAll(absolute);
    files.prepend(absolute);
    TSettingsStore::Instance().WriteRecentFiles(files);
    RebuildRecentMenu();
}

void TFormMain::RebuildRecentMenu()
{
    MnuOpenRecent->clear();
    const QStringList files = RecentFiles();
    for (int i = 0; i < files.size(); ++i) {
        const QString path = files[i];
        QAction *action = MnuOpenRecent->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(path));
        action->setObjectName(QStringLiteral("ActOpenRecent%1").arg(i + 1));
        connect(action, &QAction::triggered, this, [this, path] {
            RunGuarded([this, path] {
                if (MaybeSaveChanges())
                    OpenFile(path);
            });
        });
    }
    MnuOpenRecent->setEnabled(!files.isEmpty());
}

// Without the dialog, a long file naming an "item" column opens as items, as it always did. The
// file is read once, off the interface thread, for both questions.
bool TFormMain::OpenFile(const QString &path)
{
    std::optional<std::string> bytes = ReadFileBytes(path);
    if (!bytes)
        return false;
    std::shared_ptr<const TFileContent> cells;
    const TItemsOpen items = OpenItemFile(path, *bytes, cells);
    if (items == TItemsOpen::io_Failed)
        return false;
    if (items == TItemsOpen::io_Opened) {
        TakeFile(path);
        return true;
    }
    return OpenFileWith(path, TReadOptions{}, std::move(bytes), std::move(cells));
}

bool TFormMain::OpenFileWith(const QString &path, const TReadOptions &options,
                             std::optional<std::string> bytes,
                             std::shared_ptr<const TFileContent> cells)
{
    if (ReadsItems(options)) {
        if (!OpenItemsWith(path, options, std::move(bytes)))
            return false;
    } else {
        if (!LoadFile(path, options, TWindowText::wt_StepOpenFile, std::move(bytes),
                      std::move(cells)))
            return false;
        LeaveItems();
    }
    TakeFile(path);
    return true;
}

void TFormMain::TakeFile(const QString &path)
{
    // The step that just put the file's table on screen remembers which file it opened.
    if (const int index = FUndoStack->index(); index > 0) {
        auto *step = static_cast<const TTableStep *>(FUndoStack->command(index - 1));
        const_cast<TTableStep *>(step)->SetOpenedFile(path);
    }
    FCurrentFile = path;
    UpdateTitle();
    MarkSaved();
    RememberRecentFile(path);
}

std::optional<std::string> TFormMain::ReadFileBytes(const QString &path)
{
    const std::string file = path.toStdString();
    const std::string name = FileDisplayName(file);
    std::string bytes;
    try {
        RunOnWorker(Text(TWindowText::wt_ReadingFile).arg(QString::fromStdString(name)),
                    QStringLiteral("ProgressReadFile"), [&](const std::atomic<bool> &cancel) {
                        bytes = ReadFileBounded(file, name);
                        // The read itself cannot stop midway; a Cancel during it still counts.
                        if (cancel)
                            throw TCalculationCancelled();
                    });
    } catch (const TRatingFileError &error) {
        TModalSeam::ShowMessage(this, QString::fromStdString(error.Message(SettingsLanguage())));
        return std::nullopt;
    } catch (const TCalculationCancelled &) {
        return std::nullopt;
    }
    return bytes;
}

bool TFormMain::ImportFile(const QString &path)
{
    std::optional<std::string> bytes = ReadFileBytes(path);
    if (!bytes)
        return false;
    const QString name = QString::fromStdString(FileDisplayName(path.toStdString()));
    TImportDlg dialog(std::move(*bytes), name, WindowNumberFormat(), SettingsLanguage(), this,
                      [this, name](const std::function<void(const std::atomic<bool> &)> &read) {
                          RunOnWorker(Text(TWindowText::wt_ReadingFile).arg(name),
                                      QStringLiteral("ProgressReadFile"), read);
                      });
    if (TModalSeam::ExecDialog(dialog) != QDialog::Accepted)
        return false;
    return OpenFileWith(path, dialog.Options(), dialog.TakeBytes());
}

// The new table replaces the old one as one undo step, and only once it is read and computed,
// so a failure or a Cancel loses nothing. Reading runs off the interface thread.
bool TFormMain::LoadFile(const QString &path, const TReadOptions &options, TWindowText name,
                         std::optional<std::string> bytes,
                         std::shared_ptr<const TFileContent> cells)
{
    auto opened = std::make_unique<TICCCalculation>();
    TTextInterpretation interpretation;
    bool empty = false;
    const std::string file = path.toStdString();
    const std::string fileName = FileDisplayName(file);
    const TNumberFormat locale = WindowNumberFormat();
    try {
        RunOnWorker(Text(TWindowText::wt_ReadingFile).arg(QString::fromStdString(fileName)),
                    QStringLiteral("ProgressReadFile"), [&](const std::atomic<bool> &cancel) {
                        if (!cells) {
                            const std::string content =
                                bytes ? std::move(*bytes) : ReadFileBounded(file, fileName);
                            cells = std::make_shared<const TFileContent>(
                                ReadFileContent(content, fileName, options, locale, &cancel));
                        }
                        TImportedTable table = ArrangeTable(*cells, options);
                        // Only the table is kept while it is computed.
                        cells.reset();
                        bytes.reset();
                        // A Cancel too late to stop the reader still keeps the old table.
                        if (cancel)
                            throw TCalculationCancelled();
                        interpretation = table.Interpretation;
                        empty = table.Raters == 0 || table.Codings == 0;
                        if (!empty)
                            StoreInCalculation(std::move(table), *opened);
                    });
    } catch (const TRatingFileError &error) {
        TModalSeam::ShowMessage(this, QString::fromStdString(error.Message(SettingsLanguage())));
        return false;
    } catch (const TCalculationCancelled &) {
        return false;
    }
    if (empty) {
        FNoticeBar->ShowNotice({Text(TWindowText::wt_FileNoScores)});
        return false;
    }
    MemoMes->clear();
    ClearDetails();
    try {
        RunCalculation(*opened);
    } catch (const TCalculationCancelled &) {
        ShowTableState();
        return false;
    } catch (const TICCError &) {
        // The file is refused and the table in force keeps its report; the handler says why.
        ShowTableState();
        throw;
    }
    const TICCCalculation *loaded = opened.get();
    FNoticeBar->Dismiss();
    ReplaceTable(std::move(opened), true, name);
    // The user may keep the old table where it is too large to keep a copy of.
    if (FICCCalculation.get() != loaded)
        return false;
    ShowInterpretation(interpretation,
                       [this, path, options](const TInterpretOptions &again, TWindowText step) {
                           TReadOptions reread = options;
                           reread.Header = again.Header;
                           reread.Labels = again.Labels;
                           if (!again.DetectSeparator)
                               reread.DecimalSeparator = WindowNumberFormat().DecimalSeparator;
                           LoadFile(path, reread, step);
                       });
    return true;
}

bool TFormMain::SaveFile(const QString &path)
{
    // Text still in the grid's editor or not yet read back belongs to what is saved.
    UseValuesFromTable();
    const TSelectedLang language = SettingsLanguage();
    TSaveContent content;
    content.Language = language;
    content.ResultsFormat = WindowNumberFormat();
    // The file holds what the screen shows: the report of the table and the details at the level
    // the user chose, computed afresh rather than read back from a widget.
    for (std::string &line : BuildICCReport(*FICCCalculation, language, WindowNumberFormat()))
        content.Results.push_back({std::move(line)});
    content.Results.emplace_back();
    for (TDetailsRow &row :
         BuildICCDetails(ComputeICCAnalysis(*FICCCalculation, TabSheetDetails->Confidence()),
                         language, WindowNumberFormat()))
        content.Results.push_back(std::move(row));
    try {
        SaveRatingFile(path.toStdString(), *FICCCalculation, content);
    } catch (const TRatingFileError &error) {
        TModalSeam::ShowMessage(this, QString::fromStdString(error.Message(language)));
        return false;
    }
    FCurrentFile = path;
    UpdateTitle();
    MarkSaved();
    RememberRecentFile(path);
    return true;
}

void TFormMain::ActOpenFileExecute()
{
    if (!MaybeSaveChanges())
        return;
    const bool german = SettingsLanguage() == deutschLang;
    QFileDialog dialog(this,
                       german ? QStringLiteral("Datei \u00f6ffnen") : QStringLiteral("Open File"));
    dialog.setObjectName(QStringLiteral("OpenFileDialog"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(
        {german ? QStringLiteral("Bewertungsdateien (*.csv *.tsv *.tab *.txt *.xlsx *.ods)")
                : QStringLiteral("Rating files (*.csv *.tsv *.tab *.txt *.xlsx *.ods)"),
         german ? QStringLiteral("Alle Dateien (*)") : QStringLiteral("All files (*)")});
    const QString path = PickedFile(dialog);
    if (!path.isEmpty())
        ImportFile(path);
}

void TFormMain::ActSaveFileExecute()
{
    // A file of items would be overwritten by the one table on screen: the user names the file.
    if (HasItems() || FCurrentFile.isEmpty() || !OutputFormatFor(FCurrentFile.toStdString()))
        ActSaveFileAsExecute();
    else
        SaveFile(FCurrentFile);
}

void TFormMain::ActSaveFileAsExecute()
{
    const bool german = SettingsLanguage() == deutschLang;
    QFileDialog dialog(this,
                       german ? QStringLiteral("Speichern unter") : QStringLiteral("Save As"));
    dialog.setObjectName(QStringLiteral("SaveFileDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    if (!FCurrentFile.isEmpty())
        dialog.setDirectory(QFileInfo(FCurrentFile).absolutePath());
    dialog.setNameFilters(
        {german ? QStringLiteral("CSV-Datei (*.csv)") : QStringLiteral("CSV file (*.csv)"),
         german ? QStringLiteral("Tabulatorgetrennter Text (*.tsv)")
                : QStringLiteral("Tab-separated text (*.tsv)"),
         german ? QStringLiteral("Excel-Arbeitsmappe (*.xlsx)")
                : QStringLiteral("Excel workbook (*.xlsx)")});
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    QString path = PickedFile(dialog);
    if (path.isEmpty())
        return;
    // A name without a known extension takes that of the chosen filter.
    if (!OutputFormatFor(path.toStdString())) {
        const QString filter = dialog.selectedNameFilter();
        path += filter.contains(QStringLiteral("xlsx"))  ? QStringLiteral(".xlsx")
                : filter.contains(QStringLiteral("tsv")) ? QStringLiteral(".tsv")
                                                         : QStringLiteral(".csv");
    }
    SaveFile(path);
}

bool TFormMain::MaybeSaveChanges()
{
    if (!FModified)
        return true;
    const bool german = SettingsLanguage() == deutschLang;
    QMessageBox box(QMessageBox::Question, Caption,
                    german ? QStringLiteral("Die Tabelle wurde ge\u00e4ndert. \u00c4nderungen "
                                            "speichern?")
                           : QStringLiteral("The table has been changed. Save the changes?"),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    box.setObjectName(QStringLiteral("SaveChangesBox"));
    box.button(QMessageBox::Save)
        ->setText(german ? QStringLiteral("Speichern") : QStringLiteral("Save"));
    box.button(QMessageBox::Discard)
        ->setText(german ? QStringLiteral("Verwerfen") : QStringLiteral("Discard"));
    box.button(QMessageBox::Cancel)
        ->setText(german ? QStringLiteral("Abbrechen") : QStringLiteral("Cancel"));
    switch (TModalSeam::ExecDialog(box)) {
    case QMessageBox::Save:
        ActSaveFileExecute();
        return !FModified;
    case QMessageBox::Discard:
        return true;
    default:
        return false;
    }
}

void TFormMain::dragEnterEvent(QDragEnterEvent *event)
{
    if (!LocalFileOf(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TFormMain::dropEvent(QDropEvent *event)
{
    const QString path = LocalFileOf(event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    RunGuarded([this, path] {
        if (MaybeSaveChanges())
            ImportFile(path);
    });
}
