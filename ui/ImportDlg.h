#pragma once

#include "ItemSources.h"
#include "NumberFormat.h"
#include "RatingFileReader.h"
#include "SelectedLang.h"
#include "WindowTexts.h"

#include <QDialog>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QComboBox;
class QDialogButtonBox;
class QFormLayout;
class QLabel;
class QTableWidget;

// Shows how a file will be read before anything changes: the first codings as the table will
// hold them, under the sheet, layout, header, label, delimiter and decimal choices the user
// makes; where the choices cut the file into items (every sheet, or an item column of the long
// layout), the first item's table and the count of items. The file's bytes are read once by the
// caller and kept here for every change.
class TImportDlg : public QDialog
{
    Q_OBJECT

public:
    static inline int PreviewRows = 20;
    // More columns than this are left out of the preview; the summary still counts them.
    static inline int PreviewColumns = 50;
    // A text file longer than this is previewed from its first lines, so that every change of
    // a choice stays quick; OK reads it whole.
    static inline std::size_t PreviewBytes = std::size_t{1} << 20;

    // Runs a read of the bytes, which stops with TCalculationCancelled once the flag it is
    // given turns true; the window runs it on a worker thread behind a progress dialog.
    using TRunner = std::function<void(const std::function<void(const std::atomic<bool> &)> &)>;

    // The dialog starts on chosen, the choices last made for the file, where given; else on the
    // layout the file's first row names.
    TImportDlg(std::string bytes, const QString &fileName, const TNumberFormat &localeFormat,
               TSelectedLang language, QWidget *parent = nullptr, TRunner runner = {},
               std::optional<TReadOptions> chosen = std::nullopt);

    // The choices as the readers take them.
    TReadOptions Options() const;
    // The file's bytes, for reading it once more with Options(); empty afterwards.
    std::string TakeBytes() { return std::move(FBytes); }
    // The table the current choices give, none when they give an error.
    const std::optional<TImportedTable> &Table() const { return FTable; }

private:
    QString Text(TWindowText text) const { return WindowText(text, FLanguage); }
    QComboBox *NewCombo(const char *name);
    void AddChoices(QComboBox *combo);
    // Reads the bytes again: the sheet, the delimiter or the decimal separator changed.
    void Reread();
    // Puts the layout, header and labels on the cells read.
    void Rearrange();
    void FillSheets();
    void FillLongColumns();
    void FillItemColumn();
    // The first item's table that arranges; false (the error shown) when none does.
    bool ArrangeItems(const TReadOptions &options);
    void ShowTable();
    void ShowError(const QString &message);
    void UpdateEnabled();
    // Puts the choices read afterwards (layout, header, labels, columns) where they start.
    void ChooseStart();

    std::string FBytes;
    // The bytes the preview reads: all, or the first lines of a long text file.
    std::size_t FPreviewLength = 0;
    std::size_t FPreviewLines = 0;
    std::string FFileName;
    TNumberFormat FLocaleFormat;
    TSelectedLang FLanguage;
    TRunner FRunner;
    std::optional<TReadOptions> FChosen;
    std::shared_ptr<const TFileContent> FContent;
    // What the choices cut into items: every sheet read, or FContent alone.
    std::vector<TItemSheet> FSheets;
    int FItemCount = 0;
    QString FShownItem;
    bool FFirstRead = true;
    std::optional<TImportedTable> FTable;
    bool FFilling = false;

    QFormLayout *FormChoices = nullptr;
    QComboBox *ComboSheet = nullptr;
    QComboBox *ComboLayout = nullptr;
    QComboBox *ComboHeader = nullptr;
    QComboBox *ComboLabels = nullptr;
    QComboBox *ComboDelimiter = nullptr;
    QComboBox *ComboDecimal = nullptr;
    QComboBox *ComboCodingColumn = nullptr;
    QComboBox *ComboRaterColumn = nullptr;
    QComboBox *ComboScoreColumn = nullptr;
    QComboBox *ComboItemColumn = nullptr;
    QLabel *LabelPreview = nullptr;
    QTableWidget *TablePreview = nullptr;
    QLabel *LabelSummary = nullptr;
    QDialogButtonBox *ButtonBox = nullptr;
};
