#include "ImportDlg.h"

#include "CrossedReml.h"
#include "QV_ICCCalculationUnit.h"
#include "RatingFileError.h"
#include "RatingFileOpen.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <utility>

namespace {

QString FromStd(const std::string &text)
{
    return QString::fromStdString(text);
}

// Selects the entry holding data, quietly; keeps the selection where none does.
void SelectData(QComboBox *combo, const QVariant &data)
{
    const QSignalBlocker blocker(combo);
    if (const int index = combo->findData(data); index >= 0)
        combo->setCurrentIndex(index);
}

// Where a preview of the first lines of bytes may end: after the last line break within limit
// that no quoted field spans; all of bytes for a workbook, UTF-16 text or no such break.
std::size_t PreviewLength(const std::string &bytes, std::size_t limit)
{
    const bool utf16 = bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF") ||
                       bytes.find('\0') < std::min<std::size_t>(bytes.size(), 4096);
    if (bytes.size() <= limit || bytes.starts_with("PK") || utf16)
        return bytes.size();
    std::size_t end = 0;
    bool quoted = false;
    for (std::size_t at = 0; at < limit; ++at) {
        if (bytes[at] == '"')
            quoted = !quoted;
        else if (bytes[at] == '\n' && !quoted)
            end = at + 1;
    }
    return end > 0 ? end : bytes.size();
}

} // namespace

TImportDlg::TImportDlg(std::string bytes, const QString &fileName,
                       const TNumberFormat &localeFormat, TSelectedLang language, QWidget *parent,
                       TRunner runner, std::optional<TReadOptions> chosen)
    : QDialog(parent)
    , FBytes(std::move(bytes))
    , FFileName(fileName.toStdString())
    , FLocaleFormat(localeFormat)
    , FLanguage(language)
    , FRunner(std::move(runner))
    , FChosen(std::move(chosen))
{
    setObjectName(QStringLiteral("ImportDialog"));
    FPreviewLength = PreviewLength(FBytes, PreviewBytes);
    if (FPreviewLength < FBytes.size())
        FPreviewLines = static_cast<std::size_t>(
            std::count(FBytes.begin(), FBytes.begin() + std::ptrdiff_t(FPreviewLength), '\n'));
    setWindowTitle(Text(TWindowText::wt_ImportTitle).arg(fileName));

    FormChoices = new QFormLayout;
    const auto addRow = [this](TWindowText caption, QComboBox *combo) {
        auto *label = new QLabel(Text(caption), this);
        label->setBuddy(combo);
        FormChoices->addRow(label, combo);
    };
    ComboSheet = NewCombo("ComboSheet");
    addRow(TWindowText::wt_ImportSheet, ComboSheet);
    ComboLayout = NewCombo("ComboLayout");
    ComboLayout->addItem(Text(TWindowText::wt_LayoutWide), int(TTableLayout::tl_Wide));
    ComboLayout->addItem(Text(TWindowText::wt_LayoutTransposed), int(TTableLayout::tl_Transposed));
    ComboLayout->addItem(Text(TWindowText::wt_LayoutLong), int(TTableLayout::tl_Long));
    addRow(TWindowText::wt_ImportLayout, ComboLayout);
    ComboHeader = NewCombo("ComboHeader");
    AddChoices(ComboHeader);
    addRow(TWindowText::wt_ImportHeader, ComboHeader);
    ComboLabels = NewCombo("ComboLabels");
    AddChoices(ComboLabels);
    addRow(TWindowText::wt_ImportLabels, ComboLabels);
    ComboDelimiter = NewCombo("ComboDelimiter");
    ComboDelimiter->addItem(Text(TWindowText::wt_ChoiceAuto), 0);
    ComboDelimiter->addItem(Text(TWindowText::wt_DelimiterComma), int(','));
    ComboDelimiter->addItem(Text(TWindowText::wt_DelimiterSemicolon), int(';'));
    ComboDelimiter->addItem(Text(TWindowText::wt_DelimiterTab), int('\t'));
    addRow(TWindowText::wt_ImportDelimiter, ComboDelimiter);
    ComboDecimal = NewCombo("ComboDecimal");
    ComboDecimal->addItem(Text(TWindowText::wt_ChoiceAuto), QString());
    ComboDecimal->addItem(Text(TWindowText::wt_DecimalPoint), QStringLiteral("."));
    ComboDecimal->addItem(Text(TWindowText::wt_DecimalComma), QStringLiteral(","));
    addRow(TWindowText::wt_ImportDecimal, ComboDecimal);
    ComboCodingColumn = NewCombo("ComboCodingColumn");
    addRow(TWindowText::wt_ImportCodingColumn, ComboCodingColumn);
    ComboRaterColumn = NewCombo("ComboRaterColumn");
    addRow(TWindowText::wt_ImportRaterColumn, ComboRaterColumn);
    ComboScoreColumn = NewCombo("ComboScoreColumn");
    addRow(TWindowText::wt_ImportScoreColumn, ComboScoreColumn);
    ComboItemColumn = NewCombo("ComboItemColumn");
    addRow(TWindowText::wt_ImportItemColumn, ComboItemColumn);

    LabelPreview = new QLabel(Text(TWindowText::wt_ImportPreview).arg(PreviewRows), this);
    LabelPreview->setObjectName(QStringLiteral("LabelPreview"));
    TablePreview = new QTableWidget(this);
    TablePreview->setObjectName(QStringLiteral("TablePreview"));
    TablePreview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TablePreview->setMinimumSize(480, 300);
    LabelSummary = new QLabel(this);
    LabelSummary->setObjectName(QStringLiteral("LabelSummary"));
    LabelSummary->setWordWrap(true);
    LabelSummary->setTextFormat(Qt::PlainText);

    ButtonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    ButtonBox->button(QDialogButtonBox::Ok)->setText(Tr(FLanguage, "ImportDlg", "OK"));
    ButtonBox->button(QDialogButtonBox::Cancel)->setText(Text(TWindowText::wt_ButtonCancel));
    connect(ButtonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(ButtonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *preview = new QVBoxLayout;
    preview->addWidget(LabelPreview);
    preview->addWidget(TablePreview, 1);
    preview->addWidget(LabelSummary);
    auto *columns = new QHBoxLayout;
    columns->addLayout(FormChoices);
    columns->addLayout(preview, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addWidget(ButtonBox);

    for (QComboBox *rereads : {ComboSheet, ComboDelimiter, ComboDecimal})
        connect(rereads, &QComboBox::currentIndexChanged, this, [this] {
            if (!FFilling)
                Reread();
        });
    for (QComboBox *rearranges : {ComboLayout, ComboHeader, ComboLabels, ComboCodingColumn,
                                  ComboRaterColumn, ComboScoreColumn, ComboItemColumn})
        connect(rearranges, &QComboBox::currentIndexChanged, this, [this] {
            if (!FFilling)
                Rearrange();
        });
    // The choices that decide how the bytes read come first.
    if (FChosen) {
        SelectData(ComboDelimiter, FChosen->Delimiter ? int(*FChosen->Delimiter) : 0);
        SelectData(ComboDecimal,
                   FChosen->DecimalSeparator ? FromStd(*FChosen->DecimalSeparator) : QString());
    }
    Reread();
}

QComboBox *TImportDlg::NewCombo(const char *name)
{
    auto *combo = new QComboBox(this);
    combo->setObjectName(QString::fromLatin1(name));
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return combo;
}

void TImportDlg::AddChoices(QComboBox *combo)
{
    combo->addItem(Text(TWindowText::wt_ChoiceAuto), int(TInterpretChoice::ic_Auto));
    combo->addItem(Text(TWindowText::wt_ChoiceYes), int(TInterpretChoice::ic_Yes));
    combo->addItem(Text(TWindowText::wt_ChoiceNo), int(TInterpretChoice::ic_No));
}

TReadOptions TImportDlg::Options() const
{
    TReadOptions options;
    if (ComboSheet->currentIndex() >= 0)
        options.Sheet.NameOrNumber = ComboSheet->currentData().toString().toStdString();
    else if (FChosen)
        options.Sheet = FChosen->Sheet;
    options.Layout = static_cast<TTableLayout>(ComboLayout->currentData().toInt());
    options.Header = static_cast<TInterpretChoice>(ComboHeader->currentData().toInt());
    options.Labels = static_cast<TInterpretChoice>(ComboLabels->currentData().toInt());
    if (const int delimiter = ComboDelimiter->currentData().toInt(); delimiter != 0)
        options.Delimiter = static_cast<char>(delimiter);
    if (const QString decimal = ComboDecimal->currentData().toString(); !decimal.isEmpty())
        options.DecimalSeparator = decimal.toStdString();
    options.LongColumns.Coding = ComboCodingColumn->currentData().toString().toStdString();
    options.LongColumns.Rater = ComboRaterColumn->currentData().toString().toStdString();
    options.LongColumns.Score = ComboScoreColumn->currentData().toString().toStdString();
    if (options.Layout == TTableLayout::tl_Long)
        options.ItemColumn = ComboItemColumn->currentData().toString().toStdString();
    return options;
}

void TImportDlg::Reread()
{
    FContent.reset();
    FTable.reset();
    FSheets.clear();
    const TReadOptions options = Options();
    std::shared_ptr<const TFileContent> content;
    std::vector<TItemSheet> sheets;
    const auto read = [&](const std::atomic<bool> &cancel) {
        const std::string_view bytes = std::string_view(FBytes).substr(0, FPreviewLength);
        if (!IsEverySheet(options.Sheet)) {
            content = std::make_shared<const TFileContent>(
                ReadFileContent(bytes, FFileName, options, FLocaleFormat, &cancel));
            return;
        }
        sheets = ReadItemSheets(bytes, FFileName, options, FLocaleFormat, 1, &cancel);
        // The columns and sheets offered are those of the first sheet that reads.
        for (const TItemSheet &sheet : sheets) {
            if (sheet.Content) {
                content = sheet.Content->Parts.front();
                break;
            }
        }
        if (!content && !sheets.empty())
            std::rethrow_exception(sheets.front().Failure);
    };
    // No choice may change while the bytes are read under the last ones.
    setEnabled(false);
    try {
        if (FRunner) {
            FRunner(read);
        } else {
            const std::atomic<bool> never{false};
            read(never);
        }
    } catch (const TRatingFileError &error) {
        setEnabled(true);
        ShowError(FromStd(error.Message(FLanguage)));
        return;
    } catch (const TCalculationCancelled &) {
        setEnabled(true);
        ShowError(Text(TWindowText::wt_PreviewCancelled));
        return;
    }
    setEnabled(true);
    if (!content) {
        ShowError(Text(TWindowText::wt_FileNoScores));
        return;
    }
    FContent = std::move(content);
    FSheets = std::move(sheets);
    if (FSheets.empty())
        FSheets.push_back(
            {{}, std::make_shared<const TLongContent>(WholeLongContent(FContent)), nullptr});
    FillSheets();
    FillLongColumns();
    FillItemColumn();
    if (std::exchange(FFirstRead, false))
        ChooseStart();
    Rearrange();
}

void TImportDlg::ChooseStart()
{
    if (!FChosen) {
        // The file read as it reads without the dialog: long, or items, where its first row
        // names the columns.
        const TReadOptions named = RecognisedOptions(*FContent, Options());
        SelectData(ComboLayout, int(named.Layout));
        if (!named.ItemColumn.empty())
            SelectData(ComboItemColumn, FromStd(named.ItemColumn));
        return;
    }
    if (IsEverySheet(FChosen->Sheet))
        SelectData(ComboSheet, FromStd(FChosen->Sheet.NameOrNumber));
    SelectData(ComboLayout, int(FChosen->Layout));
    SelectData(ComboHeader, int(FChosen->Header));
    SelectData(ComboLabels, int(FChosen->Labels));
    SelectData(ComboCodingColumn, FromStd(FChosen->LongColumns.Coding));
    SelectData(ComboRaterColumn, FromStd(FChosen->LongColumns.Rater));
    SelectData(ComboScoreColumn, FromStd(FChosen->LongColumns.Score));
    SelectData(ComboItemColumn, FromStd(FChosen->ItemColumn));
}

void TImportDlg::Rearrange()
{
    FTable.reset();
    UpdateEnabled();
    if (!FContent)
        return;
    const TReadOptions options = Options();
    FItemCount = 0;
    if (ReadsItems(options)) {
        if (!ArrangeItems(options))
            return;
    } else {
        try {
            FTable = ArrangeTable(*FContent, options);
        } catch (const TRatingFileError &error) {
            ShowError(FromStd(error.Message(FLanguage)));
            return;
        }
    }
    ShowTable();
}

bool TImportDlg::ArrangeItems(const TReadOptions &options)
{
    std::vector<TItemSource> sources;
    QString firstError;
    try {
        sources = CutIntoItems(FSheets, options);
    } catch (const TRatingFileError &error) {
        ShowError(FromStd(error.Message(FLanguage)));
        return false;
    }
    for (const TItemSource &source : sources) {
        try {
            FTable = ArrangeItem(source, options);
            FShownItem = FromStd(source.Name);
            break;
        } catch (const TRatingFileError &error) {
            if (firstError.isEmpty())
                firstError = FromStd(error.Message(FLanguage));
        }
    }
    if (!FTable) {
        ShowError(firstError.isEmpty() ? Text(TWindowText::wt_FileNoScores) : firstError);
        return false;
    }
    FItemCount = static_cast<int>(sources.size());
    return true;
}

// Filled on the first read only: every sheet of a workbook is listed from then on.
void TImportDlg::FillSheets()
{
    if (ComboSheet->count() > 0 || FContent->SheetNames.empty())
        return;
    FFilling = true;
    for (const std::string &name : FContent->SheetNames)
        ComboSheet->addItem(FromStd(name), FromStd(name));
    if (FContent->SheetNames.size() > 1)
        ComboSheet->addItem(Text(TWindowText::wt_SheetsAsItems),
                            FromStd(std::string(EverySheetChoice)));
    ComboSheet->setCurrentIndex(static_cast<int>(FContent->Sheet));
    FFilling = false;
}

// The columns of the first row, by number, with what that row holds (a header name, as a rule).
void TImportDlg::FillLongColumns()
{
    const TCellGrid &grid = FContent->Grid;
    QStringList captions;
    const std::size_t width = std::max(FContent->Width, grid.ColumnCount());
    for (std::size_t column = 0; column < width; ++column) {
        QString caption = Text(TWindowText::wt_ColumnNumbered).arg(column + 1);
        if (grid.RowCount() > 0) {
            const QString first = FromStd(grid.CellText(grid.At(0, column)));
            if (!first.isEmpty())
                caption += QStringLiteral(": ") + first.left(30);
        }
        captions << caption;
    }
    FFilling = true;
    for (QComboBox *combo : {ComboCodingColumn, ComboRaterColumn, ComboScoreColumn}) {
        const int kept = combo->currentIndex();
        combo->clear();
        combo->addItem(Text(TWindowText::wt_ChoiceAuto), QString());
        for (int column = 0; column < captions.size(); ++column)
            combo->addItem(captions[column], QString::number(column + 1));
        combo->setCurrentIndex(kept >= 0 && kept < combo->count() ? kept : 0);
    }
    FFilling = false;
}

// No item column, or a column of the first row; the one named "item" until the user chooses.
void TImportDlg::FillItemColumn()
{
    FFilling = true;
    const int kept = ComboItemColumn->count() > 0 ? ComboItemColumn->currentIndex() : -1;
    ComboItemColumn->clear();
    ComboItemColumn->addItem(Text(TWindowText::wt_ChoiceNone), QString());
    for (int i = 1; i < ComboCodingColumn->count(); ++i)
        ComboItemColumn->addItem(ComboCodingColumn->itemText(i), ComboCodingColumn->itemData(i));
    const int named = ComboItemColumn->findData(FromStd(ItemColumnNamed(*FContent)));
    ComboItemColumn->setCurrentIndex(
        kept >= 0 && kept < ComboItemColumn->count() ? kept : std::max(named, 0));
    FFilling = false;
}

void TImportDlg::ShowTable()
{
    const TImportedTable &table = *FTable;
    const int rows = std::min(table.Codings, PreviewRows);
    const int columns = std::min(table.Raters, PreviewColumns);
    TablePreview->clear();
    TablePreview->setRowCount(rows);
    TablePreview->setColumnCount(columns);
    QStringList raters;
    for (int r = 0; r < columns; ++r) {
        const std::size_t at = static_cast<std::size_t>(r);
        raters << (at < table.RaterNames.size() && !table.RaterNames[at].empty()
                       ? FromStd(table.RaterNames[at])
                       : QStringLiteral("Rater %1").arg(r + 1));
    }
    QStringList codings;
    for (int i = 0; i < rows; ++i) {
        const std::size_t at = static_cast<std::size_t>(i);
        codings << (at < table.CodingNames.size() && !table.CodingNames[at].empty()
                        ? FromStd(table.CodingNames[at])
                        : QStringLiteral("Coding %1").arg(i + 1));
    }
    TablePreview->setHorizontalHeaderLabels(raters);
    TablePreview->setVerticalHeaderLabels(codings);
    for (int r = 0; r < columns; ++r) {
        const std::vector<double> &scores = table.Columns[static_cast<std::size_t>(r)];
        for (int i = 0; i < rows && i < static_cast<int>(scores.size()); ++i) {
            const double score = scores[static_cast<std::size_t>(i)];
            if (score == MissingValue)
                continue;
            auto *item = new QTableWidgetItem(FromStd(FormatGeneral(score, FLocaleFormat)));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            TablePreview->setItem(i, r, item);
        }
    }
    TablePreview->resizeColumnsToContents();

    QStringList summary{Text(TWindowText::wt_ImportSize).arg(table.Codings).arg(table.Raters)};
    const TTextInterpretation &read = table.Interpretation;
    if (FPreviewLines > 0)
        summary[0] = Text(TWindowText::wt_ImportSizeOfLines)
                         .arg(FPreviewLines)
                         .arg(table.Codings)
                         .arg(table.Raters);
    if (FItemCount > 0)
        summary << Text(TWindowText::wt_ImportItems).arg(FItemCount).arg(FShownItem);
    if (table.Raters == 0 || table.Codings == 0)
        summary << Text(TWindowText::wt_FileNoScores);
    if (read.HeaderUsed)
        summary << Text(TWindowText::wt_HeaderUsed);
    if (read.LabelsUsed)
        summary << Text(TWindowText::wt_LabelsUsed);
    if (read.SeparatorSwitched)
        summary
            << Text(TWindowText::wt_SeparatorSwitched).arg(FromStd(read.Format.DecimalSeparator));
    LabelSummary->setStyleSheet(QString());
    LabelSummary->setText(summary.join(u'\n'));
    UpdateEnabled();
}

void TImportDlg::ShowError(const QString &message)
{
    TablePreview->clear();
    TablePreview->setRowCount(0);
    TablePreview->setColumnCount(0);
    LabelSummary->setStyleSheet(QStringLiteral("color: #b00020;"));
    LabelSummary->setText(message);
    UpdateEnabled();
}

void TImportDlg::UpdateEnabled()
{
    const bool workbook = FContent && !FContent->SheetNames.empty();
    FormChoices->setRowVisible(ComboSheet, workbook || ComboSheet->count() > 0);
    ComboDelimiter->setEnabled(!workbook);
    const bool isLong = ComboLayout->currentData().toInt() == int(TTableLayout::tl_Long);
    for (QComboBox *combo :
         {ComboCodingColumn, ComboRaterColumn, ComboScoreColumn, ComboItemColumn})
        combo->setEnabled(isLong);
    ComboLabels->setEnabled(!isLong);
    ButtonBox->button(QDialogButtonBox::Ok)
        ->setEnabled(FTable && FTable->Raters > 0 && FTable->Codings > 0);
}
