#include "ICCDetailsView.h"

#include "NumberSpinBox.h"

#include <QDoubleSpinBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QScrollArea>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

constexpr double LowestLevelPercent = 50.0;
constexpr double HighestLevelPercent = 99.9;
constexpr double DefaultLevelPercent = DefaultConfidence * 100.0;
constexpr int BlockSpacing = 10;

// Shows 95% rather than 95.0% and still takes a decimal where one is typed.
class TConfidenceSpinBox : public TNumberSpinBox
{
public:
    using TNumberSpinBox::TNumberSpinBox;

    QString textFromValue(double value) const override
    {
        return locale().toString(value, 'f', QLocale::FloatingPointShortest);
    }
};

// Its layout may offer more width than the label takes; the height follows the width it takes.
class TProseLabel : public QLabel
{
public:
    using QLabel::QLabel;

    int heightForWidth(int width) const override
    {
        return QLabel::heightForWidth(std::min(width, maximumWidth()));
    }
};

// "0.715", "-0.133" and "< 0.001" alike, so that their digits line up flush right.
bool IsNumberText(const std::string &text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == '<' || text[i] == ' ' || text[i] == '-'))
        ++i;
    return i < text.size() && text[i] >= '0' && text[i] <= '9';
}

Qt::Alignment CellAlignment(bool number)
{
    return (number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

QTableWidgetItem *NewItem(const std::string &text, Qt::Alignment alignment)
{
    auto *item = new QTableWidgetItem(QString::fromStdString(text));
    item->setFlags(Qt::ItemIsEnabled);
    item->setTextAlignment(alignment);
    return item;
}

// Sized to its contents: the scroll box around all blocks scrolls, never a single grid.
void FitToContents(QTableWidget &grid)
{
    grid.verticalHeader()->setMinimumSectionSize(0);
    grid.verticalHeader()->setDefaultSectionSize(grid.fontMetrics().height() + 6);
    grid.resizeColumnsToContents();
    const QHeaderView &header = *grid.horizontalHeader();
    // The height the view itself gives its header.
    const int headerHeight =
        std::clamp(header.sizeHint().height(), header.minimumHeight(), header.maximumHeight());
    const int frame = 2 * grid.frameWidth();
    grid.setFixedSize(header.length() + frame,
                      headerHeight + grid.verticalHeader()->length() + frame);
}

} // namespace

TICCDetailsView::TICCDetailsView(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *levelBar = new QHBoxLayout;
    levelBar->setContentsMargins(6, 4, 6, 4);
    // Worded by the tab that shows the view, in its language.
    LabelConfidence = new QLabel(this);
    LabelConfidence->setObjectName(QStringLiteral("LabelConfidence"));
    SpinEditConfidence = new TConfidenceSpinBox(this);
    SpinEditConfidence->setObjectName(QStringLiteral("SpinEditConfidence"));
    SpinEditConfidence->setRange(LowestLevelPercent, HighestLevelPercent);
    SpinEditConfidence->setDecimals(1);
    SpinEditConfidence->setSingleStep(1.0);
    SpinEditConfidence->setSuffix(QStringLiteral("%"));
    SpinEditConfidence->setValue(DefaultLevelPercent);
    // Typing "99" recomputes once, not once for the "9" on the way.
    SpinEditConfidence->setKeyboardTracking(false);
    LabelConfidence->setBuddy(SpinEditConfidence);
    levelBar->addWidget(LabelConfidence);
    levelBar->addWidget(SpinEditConfidence);
    levelBar->addStretch(1);
    layout->addLayout(levelBar);
    // A tab's own controls take a row below the level; in a window narrower than they are they
    // are cut off rather than widen it beyond the size it was given.
    FControls = new QWidget(this);
    FControls->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    FControls->hide();
    FControlsBar = new QHBoxLayout(FControls);
    FControlsBar->setContentsMargins(6, 0, 6, 4);
    FControlsBar->setSizeConstraint(QLayout::SetNoConstraint);
    FControlsBar->addStretch(1);
    layout->addWidget(FControls);

    ScrollBoxDetails = new QScrollArea(this);
    ScrollBoxDetails->setObjectName(QStringLiteral("ScrollBoxDetails"));
    ScrollBoxDetails->setWidgetResizable(true);
    FContent = new QWidget;
    FContent->setBackgroundRole(QPalette::Base);
    FContent->setAutoFillBackground(true);
    FContentLayout = new QVBoxLayout(FContent);
    FContentLayout->setContentsMargins(6, 6, 6, 6);
    FContentLayout->setSpacing(4);
    ScrollBoxDetails->setWidget(FContent);
    ScrollBoxDetails->viewport()->installEventFilter(this);
    layout->addWidget(ScrollBoxDetails, 1);

    connect(SpinEditConfidence, &QDoubleSpinBox::valueChanged, this,
            &TICCDetailsView::ConfidenceChanged);
}

double TICCDetailsView::Confidence() const
{
    return SpinEditConfidence->value() / 100.0;
}

void TICCDetailsView::SetConfidence(double confidence)
{
    SpinEditConfidence->setValue(confidence * 100.0);
}

void TICCDetailsView::AddControl(QWidget *control)
{
    // Before the stretch that closes the bar.
    FControlsBar->insertWidget(FControlsBar->count() - 1, control);
    FControls->show();
}

void TICCDetailsView::SetConfidenceCaption(const QString &caption)
{
    LabelConfidence->setText(caption);
}

bool TICCDetailsView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ScrollBoxDetails->viewport() && event->type() == QEvent::Resize)
        FitProse();
    return QWidget::eventFilter(watched, event);
}

int TICCDetailsView::ProseWidth() const
{
    const QMargins margins = FContentLayout->contentsMargins();
    return std::max(ScrollBoxDetails->viewport()->width() - margins.left() - margins.right(), 1);
}

void TICCDetailsView::FitProse()
{
    const int width = ProseWidth();
    for (QLabel *label : FContent->findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
        label->setMaximumWidth(width);
}

void TICCDetailsView::ShowDetails(TDetailsTable table)
{
    FTable = std::move(table);
    FHasDetails = true;
    ShowRows(FTable);
}

void TICCDetailsView::ShowMessage(const QString &text)
{
    FTable.clear();
    FHasDetails = false;
    ShowRows({{text.toStdString()}});
}

void TICCDetailsView::Clear()
{
    FTable.clear();
    FHasDetails = false;
    ShowRows({});
}

// The content widget stays, so a new level keeps the scroll position.
void TICCDetailsView::SetEmphasisedRow(const std::string &name)
{
    if (name == FEmphasised)
        return;
    FEmphasised = name;
    if (FHasDetails)
        ShowRows(FTable);
}

void TICCDetailsView::ShowRows(const TDetailsTable &table)
{
    while (QLayoutItem *item = FContentLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    FGridCount = 0;
    for (auto row = table.begin(); row != table.end();) {
        if (row->size() < 2) {
            if (row->empty())
                FContentLayout->addSpacing(BlockSpacing);
            else
                AddProse(row->front());
            ++row;
            continue;
        }
        const auto end = std::find_if(row, table.end(),
                                      [](const TDetailsRow &cells) { return cells.size() < 2; });
        AddColumns(row, end);
        row = end;
    }
    FContentLayout->addStretch(1);
}

void TICCDetailsView::AddProse(const std::string &text)
{
    auto *label = new TProseLabel(QString::fromStdString(text), FContent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setMaximumWidth(ProseWidth());
    FContentLayout->addWidget(label);
}

// The first row of a run of rows with columns names those columns.
void TICCDetailsView::AddColumns(TDetailsTable::const_iterator begin,
                                 TDetailsTable::const_iterator end)
{
    std::size_t columns = 0;
    for (auto row = begin; row != end; ++row)
        columns = std::max(columns, row->size());
    auto *grid =
        new QTableWidget(static_cast<int>(end - begin - 1), static_cast<int>(columns), FContent);
    grid->setObjectName(QStringLiteral("GridDetails%1").arg(++FGridCount));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::NoSelection);
    grid->setFocusPolicy(Qt::NoFocus);
    grid->setContextMenuPolicy(Qt::NoContextMenu);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setWordWrap(false);
    grid->setShowGrid(false);
    grid->setAlternatingRowColors(true);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setHighlightSections(false);

    // A column with numbers is set flush right, an undefined figure among them too.
    std::vector<bool> numbers(columns, false);
    for (auto row = begin + 1; row != end; ++row)
        for (std::size_t c = 0; c < row->size(); ++c)
            numbers[c] = numbers[c] || IsNumberText((*row)[c]);
    for (auto row = begin + 1; row != end; ++row) {
        const bool emphasised = !FEmphasised.empty() && row->front() == FEmphasised;
        for (std::size_t c = 0; c < row->size(); ++c) {
            QTableWidgetItem *item = NewItem((*row)[c], CellAlignment(numbers[c]));
            if (emphasised) {
                QFont font = item->font();
                font.setBold(true);
                item->setFont(font);
            }
            grid->setItem(static_cast<int>(row - begin - 1), static_cast<int>(c), item);
        }
    }
    for (std::size_t c = 0; c < columns; ++c)
        grid->setHorizontalHeaderItem(
            static_cast<int>(c),
            NewItem(c < begin->size() ? (*begin)[c] : std::string(), CellAlignment(numbers[c])));

    FitToContents(*grid);
    FContentLayout->addWidget(grid, 0, Qt::AlignLeft);
}
