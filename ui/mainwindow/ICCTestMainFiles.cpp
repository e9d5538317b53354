/*
 * Handles the main window's file work: opening, importing, saving, the recent-files menu, the
 * window title, the save-changes prompt and drag and drop. A plain open reuses the import choices
 * stored for the path; without them it uses default options and detects items. An import reads the
 * bytes on a worker, lets the import dialog set the options and passes the same bytes to
 * OpenFileWith. It stores the choices only once the open succeeds. Commands that replace the table
 * go through MaybeSaveChanges first.
 */
#include "ICCTestMainUnit.h"

#include "CrossedReml.h"
#include "FileInput.h"
#include "ImportDlg.h"
#include "ModalSeam.h"
#include "NoticeBar.h"
#include "QV_ICCCalculationUnit.h"
#include "RatingFileError.h"
#include "RatingFileReader.h"
#include "RatingFileWriter.h"
#include "RatingGridView.h"
#include "RatingTableModel.h"
#include "SettingsStore.h"
#include "WindowTexts.h"

#include <QAbstractButton>
#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QUrl>

namespace {

// Base window caption, also used as the title of the save-changes prompt.
const QString Caption = QStringLiteral("Quenvar International GmbH  -  Raterix");

QString LocalFileOf(const QMimeData *data)
{
    // Only the first URL counts, and only when it names a local file. Anything else gives an empty
    // string, which callers treat as no file.
    if (data == nullptr || !data->hasUrls() || data->urls().isEmpty())
        return {};
    const QUrl url = data->urls().constFirst();
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

// The file the user picked in the dialog, empty when cancelled.
QString PickedFile(QFileDialog &dialog)
{
    // A dialog accepted with no file selected counts as cancelled, and only the first selected
    // file is returned.
    if (TModalSeam::ExecDialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

void TFormMain::UpdateTitle()
{
    const TFileIdentity &file = FDocument->File();
    // Without a file the caption stays as it always was, without the modified mark.
    if (file.Untitled()) {
        setWindowModified(false);
        setWindowTitle(Caption);
        return;
    }
    // Qt shows the modified mark in place of [*] only while windowModified is true. The title
    // leads with the file name without its folder.
    setWindowTitle(QFileInfo(file.Path).fileName() + QStringLiteral("[*] - ") + Caption);
    setWindowModified(FDocument->IsModified());
}

QStringList TFormMain::RecentFiles() const
{
    return TSettingsStore::Instance().ReadRecentFiles();
}

void TFormMain::RememberRecentFile(const QString &path)
{
    // The absolute path moves to the front and any earlier entry for it is removed, so it appears
    // once. Example: opening B with the list A, B gives B, A.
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
    // Entries are numbered from 1 with an & mnemonic, so the first reads "&1 path". Each action
    // captures its own path.
    for (int i = 0; i < files.size(); ++i) {
        const QString &path = files[i];
        QAction *action = MnuOpenRecent->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(path));
        action->setObjectName(QStringLiteral("ActOpenRecent%1").arg(i + 1));
        connect(action, &QAction::triggered, this, [this, path] {
            RunGuarded([this, path] {
                // A recent file opens with its stored or default options, not through the import
                // dialog, once unsaved changes are settled.
                if (MaybeSaveChanges())
                    OpenFile(path);
            });
        });
    }
    // An empty list leaves the submenu disabled.
    MnuOpenRecent->setEnabled(!files.isEmpty());
}

bool TFormMain::OpenFile(const QString &path)
{
    // A file once read through the import dialog reads as it was chosen then.
    if (std::optional<TReadOptions> chosen = TSettingsStore::Instance().ReadImportChoices(path))
        return OpenFileWith(path, *chosen, false, std::nullopt);
    // Without stored choices, the file is read with default options and its items are detected.
    return OpenFileWith(path, TReadOptions{}, true, std::nullopt);
}

bool TFormMain::OpenFileWith(const QString &path, const TReadOptions &options, bool detectItems,
                             std::optional<std::string> bytes)
{
    StringGridData->CloseOpenEditor();
    TRatingDocument::TOpenResult result;
    try {
        result =
            FDocument->Open(path, options, WindowNumberFormat(), detectItems, std::move(bytes));
    } catch (const TRatingFileError &error) {
        // A read or format error is shown in the settings language, while a cancelled read returns
        // quietly. Both return false.
        TModalSeam::ShowMessage(this, QString::fromStdString(error.Message(SettingsLanguage())));
        return false;
    } catch (const TCalculationCancelled &) {
        return false;
    }
    // A file that was read but held no scores gives a notice and is not added to the recent list.
    if (result == TRatingDocument::TOpenResult::or_NoScores) {
        FNoticeBar->ShowNotice({Text(TWindowText::wt_FileNoScores)});
        return false;
    }
    // Only a successful open adds the path to the recent list.
    RememberRecentFile(path);
    return true;
}

std::optional<std::string> TFormMain::ReadFileBytes(const QString &path)
{
    const std::string file = path.toStdString();
    const std::string name = FileDisplayName(file);
    std::string bytes;
    try {
        // The read runs through RunOnWorker with a progress text naming the file, and bytes is
        // written by the worker's lambda.
        RunOnWorker(Text(TWindowText::wt_ReadingFile).arg(QString::fromStdString(name)),
                    QStringLiteral("ProgressReadFile"), [&](const std::atomic<bool> &cancel) {
                        bytes = ReadFileBounded(file, name);
                        // The read itself cannot stop midway; a Cancel during it still counts.
                        if (cancel)
                            throw TCalculationCancelled();
                    });
    } catch (const TRatingFileError &error) {
        // Errors and cancellation both give nullopt, but only errors show a message.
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
    // The dialog takes the bytes and a callback that runs its own rereads on a worker with the
    // same progress text. It also gets any choices stored for this path to start from.
    TImportDlg dialog(
        std::move(*bytes), name, WindowNumberFormat(), SettingsLanguage(), this,
        [this, name](const std::function<void(const std::atomic<bool> &)> &read) {
            RunOnWorker(Text(TWindowText::wt_ReadingFile).arg(name),
                        QStringLiteral("ProgressReadFile"), read);
        },
        TSettingsStore::Instance().ReadImportChoices(path));
    if (TModalSeam::ExecDialog(dialog) != QDialog::Accepted)
        return false;
    const TReadOptions choices = dialog.Options();
    // The dialog's bytes are passed on so the file is not read again. detectItems is false because
    // the dialog's options decide.
    if (!OpenFileWith(path, choices, false, dialog.TakeBytes()))
        return false;
    // Choices are stored only after a successful open, so a failed import leaves the earlier
    // choices in place.
    TSettingsStore::Instance().WriteImportChoices(path, choices);
    return true;
}

bool TFormMain::SaveFile(const QString &path)
{
    // Text still in the grid's editor or not yet read back belongs to what is saved.
    UseValuesFromTable();
    const TSelectedLang language = SettingsLanguage();
    try {
        // A write error shows a message and leaves the recent list and stored choices as they
        // were.
        FDocument->Save(path, language, WindowNumberFormat());
    } catch (const TRatingFileError &error) {
        TModalSeam::ShowMessage(this, QString::fromStdString(error.Message(language)));
        return false;
    }
    // Written as Raterix writes tables: the choices once made for it no longer fit.
    TSettingsStore::Instance().WriteImportChoices(path, std::nullopt);
    RememberRecentFile(path);
    return true;
}

void TFormMain::ActOpenFileExecute()
{
    if (!MaybeSaveChanges())
        return;
    const TSelectedLang language = SettingsLanguage();
    QFileDialog dialog(this, Text(language, "Open File"));
    dialog.setObjectName(QStringLiteral("OpenFileDialog"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    // Files of the listed types, or any file, may be picked. Whether one can be read is decided
    // when it is opened.
    dialog.setNameFilters(
        {FileFilter(Text(language, "Rating files"), "*.csv *.tsv *.tab *.txt *.xlsx *.ods"),
         FileFilter(Text(language, "All files"), "*")});
    const QString path = PickedFile(dialog);
    if (!path.isEmpty())
        ImportFile(path);
}

void TFormMain::ActSaveFileExecute()
{
    // A file of items would be overwritten by the one table on screen: the user names the file.
    const QString path = FDocument->File().Path;
    // Save As is also used when there is no path, or when the path's extension has no output
    // format, such as a file opened from a type that cannot be written.
    if (HasItems() || path.isEmpty() || !OutputFormatFor(path.toStdString()))
        ActSaveFileAsExecute();
    else
        SaveFile(path);
}

void TFormMain::ActSaveFileAsExecute()
{
    const TSelectedLang language = SettingsLanguage();
    QFileDialog dialog(this, Text(language, "Save As"));
    dialog.setObjectName(QStringLiteral("SaveFileDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    if (!FDocument->File().Untitled())
        dialog.setDirectory(QFileInfo(FDocument->File().Path).absolutePath());
    dialog.setNameFilters({FileFilter(Text(language, "CSV file"), "*.csv"),
                           FileFilter(Text(language, "Tab-separated text"), "*.tsv"),
                           FileFilter(Text(language, "Excel workbook"), "*.xlsx")});
    dialog.setDefaultSuffix(QStringLiteral("csv"));
    QString path = PickedFile(dialog);
    if (path.isEmpty())
        return;
    // A name without a known extension takes that of the chosen filter.
    if (!OutputFormatFor(path.toStdString())) {
        // The chosen filter's extension is appended: "ratings.dat" saved under the Excel filter
        // becomes "ratings.dat.xlsx". Any filter naming neither xlsx nor tsv gives .csv.
        const QString filter = dialog.selectedNameFilter();
        path += filter.contains(QStringLiteral("xlsx"))  ? QStringLiteral(".xlsx")
                : filter.contains(QStringLiteral("tsv")) ? QStringLiteral(".tsv")
                                                         : QStringLiteral(".csv");
    }
    SaveFile(path);
}

bool TFormMain::MaybeSaveChanges()
{
    // Text typed but not yet read back counts as a change.
    StringGridData->CommitOpenEditor();
    // Pending cell values are taken in only when the grid shows the table itself, and before
    // IsModified is checked.
    if (FGridModel->ShowsTableOf(FDocument->Table()) && !FGridModel->PendingCells().empty())
        UseValuesFromTable();
    if (!FDocument->IsModified())
        return true;
    const TSelectedLang language = SettingsLanguage();
    // The Save, Discard and Cancel buttons get translated texts in place of Qt's own.
    QMessageBox box(QMessageBox::Question, Caption,
                    Text(language, "The table has been changed. Save the changes?"),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    box.setObjectName(QStringLiteral("SaveChangesBox"));
    box.button(QMessageBox::Save)->setText(Text(language, "Save"));
    box.button(QMessageBox::Discard)->setText(Text(language, "Discard"));
    box.button(QMessageBox::Cancel)->setText(Text(language, "Cancel"));
    switch (TModalSeam::ExecDialog(box)) {
    case QMessageBox::Save:
        // After Save, leaving is allowed only if the document is no longer modified. A cancelled
        // Save As or a failed write keeps the user here, and any result other than Save or Discard
        // counts as Cancel.
        ActSaveFileExecute();
        return !FDocument->IsModified();
    case QMessageBox::Discard:
        return true;
    default:
        return false;
    }
}

void TFormMain::dragEnterEvent(QDragEnterEvent *event)
{
    // Only a drag that carries a local file is accepted, so other drops are refused from the
    // start.
    if (!LocalFileOf(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TFormMain::dropEvent(QDropEvent *event)
{
    const QString path = LocalFileOf(event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    // The drop is accepted before the work runs. Unlike a recent file, a dropped file goes through
    // the import dialog once unsaved changes are settled.
    RunGuarded([this, path] {
        if (MaybeSaveChanges())
            ImportFile(path);
    });
}
