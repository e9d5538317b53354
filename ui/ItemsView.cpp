/*
 * Shows one row per item of an opened file in a sortable table, with buttons to copy or export the
 * rows. Each cell carries its display text plus a SortRole value that the QSortFilterProxyModel
 * sorts by, so numbers sort as numbers and undefined figures as minus infinity; the ICC cell may
 * also carry an IntervalRole list that TIntervalBarDelegate draws as a bar. ShowItems rebuilds
 * every row and keeps the names, results and ICC form for DelimitedText and for SetHeaders, which
 * SetLanguage also calls. Clear empties the rows and disables both buttons until ShowItems enables
 * them again.
 */
#include "ItemsView.h"

#include "MeasurementErrorDetails.h"
#include "WindowTexts.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace {

QString Text(TSelectedLang language, const char *english)
{
    return Tr(language, "ItemsView", english);
}

// Below every defined figure, so undefined rows gather at one end of a sort.
constexpr double UndefinedSortValue = -std::numeric_limits<double>::infinity();

// The ICC's text on the left and, on the right, its interval on a 0..1 scale with a dot at the
// estimate; negative values sit at the scale's left end.
class TIntervalBarDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        QStyleOptionViewItem textOption = option;
        const QVariantList interval = index.data(TItemsView::IntervalRole).toList();
        // The bar is at most 56 pixels and at most a third of the cell: a 120-pixel cell gives a
        // 40-pixel bar, and the text then ends 46 pixels before the right edge so the two never
        // overlap.
        const int barWidth = std::min(56, option.rect.width() / 3);
        if (interval.size() == 3)
            textOption.rect.setRight(option.rect.right() - barWidth - 6);
        QStyledItemDelegate::paint(painter, textOption, index);
        // A cell without exactly three values (estimate, lower, upper) is drawn as plain text.
        if (interval.size() != 3)
            return;
        const QRect bar(option.rect.right() - barWidth - 3, option.rect.top() + 3, barWidth,
                        option.rect.height() - 6);
        // Maps a value to an x on the bar after clamping it to 0..1: with the bar's left at 100
        // and width 40, 0.75 gives 130 and -0.2 gives 100.
        const auto x = [&bar](double value) {
            return bar.left() + std::clamp(value, 0.0, 1.0) * bar.width();
        };
        const double middle = bar.center().y() + 0.5;
        // The pen, brush and render hint are saved and restored so they do not carry over to later
        // cells.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(option.palette.color(QPalette::Mid), 1));
        // A thin base line in the palette's Mid color, then the interval as a 3-pixel flat-capped
        // line in Highlight, then the estimate as a dot of radius 3 in the text color.
        painter->drawLine(QPointF(bar.left(), bar.bottom()), QPointF(bar.right(), bar.bottom()));
        painter->setPen(
            QPen(option.palette.color(QPalette::Highlight), 3, Qt::SolidLine, Qt::FlatCap));
        painter->drawLine(QPointF(x(interval[1].toDouble()), middle),
                          QPointF(x(interval[2].toDouble()), middle));
        painter->setPen(Qt::NoPen);
        painter->setBrush(option.palette.color(QPalette::Text));
        painter->drawEllipse(QPointF(x(interval[0].toDouble()), middle), 3.0, 3.0);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // 62 pixels is the widest bar, 56, plus its 6-pixel gap, so resizing the column to
        // contents leaves the text its full width beside the bar.
        size.rwidth() += 62;
        return size;
    }
};

QStandardItem *TextCell(const QString &text)
{
    auto *cell = new QStandardItem(text);
    // The text is stored under SortRole too, so text columns sort as strings; NumberCell then
    // overwrites it with a number.
    cell->setData(text, TItemsView::SortRole);
    cell->setEditable(false);
    return cell;
}

QStandardItem *NumberCell(const QString &text, double value)
{
    auto *cell = TextCell(text);
    cell->setData(value, TItemsView::SortRole);
    cell->setData(int(Qt::AlignRight | Qt::AlignVCenter), Qt::TextAlignmentRole);
    return cell;
}

QStandardItem *ValueCell(const TICCValue &value, const TNumberFormat &format)
{
    // An undefined value shows "-" and sorts below every defined figure.
    if (!value.Defined)
        return NumberCell(QStringLiteral("-"), UndefinedSortValue);
    return NumberCell(QString::fromStdString(FormatICCValue(value.Value, format)), value.Value);
}

QStandardItem *IccCell(const TICCForm &form, const TNumberFormat &format)
{
    if (!form.Estimate.Defined)
        return NumberCell(QStringLiteral("-"), UndefinedSortValue);
    QString text = QString::fromStdString(FormatICCValue(form.Estimate.Value, format));
    // The interval is shown, and the bar data stored, only when both bounds are defined; otherwise
    // the cell holds the estimate alone and draws no bar.
    if (form.Lower.Defined && form.Upper.Defined) {
        text += QStringLiteral(" [%1; %2]")
                    .arg(QString::fromStdString(FormatICCValue(form.Lower.Value, format)),
                         QString::fromStdString(FormatICCValue(form.Upper.Value, format)));
    }
    QStandardItem *cell = NumberCell(text, form.Estimate.Value);
    // Unlike other numbers the ICC text is aligned left, since the bar takes the cell's right
    // side.
    cell->setData(int(Qt::AlignLeft | Qt::AlignVCenter), Qt::TextAlignmentRole);
    if (form.Lower.Defined && form.Upper.Defined)
        cell->setData(QVariantList{form.Estimate.Value, form.Lower.Value, form.Upper.Value},
                      TItemsView::IntervalRole);
    return cell;
}

} // namespace

TItemsView::TItemsView(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto *buttons = new QHBoxLayout;
    LabelItemsState = new QLabel(this);
    LabelItemsState->setObjectName(QStringLiteral("LabelItemsState"));
    ButtonCopyItems = new QPushButton(this);
    ButtonCopyItems->setObjectName(QStringLiteral("ButtonCopyItems"));
    ButtonExportItems = new QPushButton(this);
    ButtonExportItems->setObjectName(QStringLiteral("ButtonExportItems"));
    buttons->addWidget(LabelItemsState, 1);
    buttons->addWidget(ButtonCopyItems);
    buttons->addWidget(ButtonExportItems);
    layout->addLayout(buttons);

    FModel = new QStandardItemModel(0, ic_Count, this);
    FSorted = new QSortFilterProxyModel(this);
    FSorted->setSourceModel(FModel);
    FSorted->setSortRole(SortRole);
    GridItems = new QTableView(this);
    GridItems->setObjectName(QStringLiteral("GridItems"));
    GridItems->setModel(FSorted);
    GridItems->setSortingEnabled(true);
    // Column -1 starts the view unsorted, so rows keep the order of the names given until a header
    // is clicked.
    GridItems->sortByColumn(-1, Qt::AscendingOrder);
    GridItems->setItemDelegateForColumn(ic_Icc, new TIntervalBarDelegate(GridItems));
    GridItems->verticalHeader()->hide();
    GridItems->horizontalHeader()->setStretchLastSection(true);
    GridItems->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(GridItems, 1);

    connect(ButtonCopyItems, &QPushButton::clicked, this, &TItemsView::CopyRequested);
    connect(ButtonExportItems, &QPushButton::clicked, this, &TItemsView::ExportRequested);
    SetLanguage(defaultLang);
    // SetLanguage fills the button texts and headers before Clear empties the rows and disables
    // both buttons.
    Clear();
}

void TItemsView::SetLanguage(TSelectedLang language)
{
    FLanguage = language;
    ButtonCopyItems->setText(Text(language, "Copy"));
    ButtonExportItems->setText(Text(language, "Export as CSV..."));
    SetHeaders();
}

void TItemsView::SetHeaders()
{
    const QString icc = QString::fromLatin1(ICCFormName(FForm));
    FModel->setHorizontalHeaderLabels(
        {Text(FLanguage, "Item"), Text(FLanguage, "Codings"), Text(FLanguage, "Raters"),
         Text(FLanguage, "Missing"), Text(FLanguage, "Method"), Text(FLanguage, "%1 [CI]").arg(icc),
         Text(FLanguage, "SEM"), Text(FLanguage, "MDC95"), Text(FLanguage, "Note")});
    // The SEM is the shown form's; its formula differs between forms.
    const QString formula = QString::fromStdString(SemFormulaText(FForm, FLanguage));
    // The SEM header, set with the others just above, is replaced to show its formula for the
    // current form, and its tooltip names that form.
    FModel->horizontalHeaderItem(ic_Sem)->setText(Text(FLanguage, "SEM = %1").arg(formula));
    FModel->horizontalHeaderItem(ic_Sem)->setToolTip(icc);
}

void TItemsView::ShowItems(const std::vector<std::string> &names,
                           const std::vector<TItemResult> &results, TICCFormKind form,
                           const TNumberFormat &format)
{
    FNames = names;
    FResults = results;
    FForm = form;
    FModel->removeRows(0, FModel->rowCount());
    SetHeaders();
    for (std::size_t i = 0; i < names.size(); ++i) {
        // results is indexed by the positions in names, so it must hold at least as many entries.
        const TItemResult &r = results[i];
        QList<QStandardItem *> row{TextCell(QString::fromStdString(names[i])),
                                   NumberCell(QString::number(r.Codings), r.Codings),
                                   NumberCell(QString::number(r.Raters), r.Raters)};
        // An item not computed still fills all nine columns: "-" for missing, ICC, SEM and MDC95,
        // an empty method, and its Error in the Note column.
        if (!r.Computed) {
            row << NumberCell(QStringLiteral("-"), UndefinedSortValue) << TextCell({})
                << NumberCell(QStringLiteral("-"), UndefinedSortValue)
                << NumberCell(QStringLiteral("-"), UndefinedSortValue)
                << NumberCell(QStringLiteral("-"), UndefinedSortValue)
                << TextCell(QString::fromStdString(r.Error));
            FModel->appendRow(row);
            continue;
        }
        // SEM and MDC95 are taken for the form passed in, the same form SetHeaders just named in
        // the headers.
        const TMeasurementError error = ItemMeasurementError(r, form);
        row << NumberCell(QString::number(r.Missing), static_cast<double>(r.Missing))
            << TextCell(QString::fromLatin1(ItemMethodName(r.Method)))
            << IccCell(r.Analysis->Main.Form(form), format) << ValueCell(error.Sem, format)
            << ValueCell(error.Mdc95, format) << TextCell({});
        FModel->appendRow(row);
    }
    // The sort the user chose holds for the new figures too.
    FSorted->sort(GridItems->horizontalHeader()->sortIndicatorSection(),
                  GridItems->horizontalHeader()->sortIndicatorOrder());
    // The ICC column's width includes the room the delegate's size hint adds for the bar.
    GridItems->resizeColumnsToContents();
    LabelItemsState->clear();
    ButtonCopyItems->setEnabled(true);
    ButtonExportItems->setEnabled(true);
}

void TItemsView::ShowMessage(const QString &text)
{
    // Only the label changes; the next ShowItems or Clear empties it again.
    LabelItemsState->setText(text);
}

void TItemsView::Clear()
{
    FNames.clear();
    FResults.clear();
    FModel->removeRows(0, FModel->rowCount());
    LabelItemsState->clear();
    ButtonCopyItems->setEnabled(false);
    ButtonExportItems->setEnabled(false);
}

std::string TItemsView::DelimitedText(char delimiter) const
{
    // Built from the names and results kept by the last ShowItems, so the text follows their item
    // order, not the sort shown in the table.
    return ItemsDelimitedText(FNames, FResults, delimiter, FForm);
}
