#include "StudyPlanDlg.h"

#include "NumberSpinBox.h"
#include "StudyPlanDetails.h"
#include "WindowTexts.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStringList>
#include <QTableWidget>
#include <QVBoxLayout>

#include <exception>
#include <utility>

namespace {

QDoubleSpinBox *NewFraction(const char *name, double low, double high, double step, double value,
                            QWidget *parent)
{
    auto *box = new TNumberSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setDecimals(3);
    box->setRange(low, high);
    box->setSingleStep(step);
    box->setValue(value);
    return box;
}

QSpinBox *NewCount(const char *name, int low, int high, int value, QWidget *parent)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(low, high);
    box->setValue(value);
    return box;
}

QLabel *NewLabel(const char *name, QWidget *buddy, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setBuddy(buddy);
    return label;
}

QString Text(TSelectedLang language, const char *english)
{
    return Tr(language, "StudyPlanDlg", english);
}

// The plan's text splits into blocks at empty rows: the lines, the table over k, the notes.
std::vector<TDetailsTable> Blocks(const TDetailsTable &table)
{
    std::vector<TDetailsTable> blocks(1);
    for (const TDetailsRow &row : table) {
        if (row.empty())
            blocks.emplace_back();
        else
            blocks.back().push_back(row);
    }
    return blocks;
}

QString Lines(const TDetailsTable &block, std::size_t first)
{
    QStringList lines;
    for (std::size_t i = first; i < block.size(); ++i)
        lines << QString::fromStdString(block[i].front());
    return lines.join(QLatin1Char('\n'));
}

} // namespace

TStudyPlanDlg::TStudyPlanDlg(TSelectedLang language, TNumberFormat format, QWidget *parent)
    : QDialog(parent)
    , FLanguage(language)
    , FFormat(std::move(format))
{
    setObjectName(QStringLiteral("StudyPlanDlg"));
    CreateControls();
    ApplyLanguage();
    Recompute();
}

void TStudyPlanDlg::CreateControls()
{
    EditExpectedIcc = NewFraction("EditExpectedIcc", 0.0, 0.999, 0.05, 0.8, this);
    EditRaters = NewCount("EditRaters", 2, 1000, 2, this);
    EditCiWidth = NewFraction("EditCiWidth", 0.01, 1.0, 0.05, 0.2, this);
    EditConfidence = NewFraction("EditConfidence", 0.5, 0.999, 0.01, DefaultConfidence, this);
    // 0 asks for no width.
    EditCodings = NewCount("EditCodings", 0, 10000000, 0, this);
    LabelExpectedIcc = NewLabel("LabelExpectedIcc", EditExpectedIcc, this);
    LabelRaters = NewLabel("LabelRaters", EditRaters, this);
    LabelCiWidth = NewLabel("LabelCiWidth", EditCiWidth, this);
    LabelConfidence = NewLabel("LabelConfidence", EditConfidence, this);
    LabelCodings = NewLabel("LabelCodings", EditCodings, this);
    LabelResult = NewLabel("LabelResult", nullptr, this);
    LabelResult->setTextInteractionFlags(Qt::TextSelectableByMouse);
    LabelSource = NewLabel("LabelSource", nullptr, this);
    LabelSource->setWordWrap(true);
    GridPlan = new QTableWidget(this);
    GridPlan->setObjectName(QStringLiteral("GridPlan"));
    GridPlan->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridPlan->verticalHeader()->hide();
    GridPlan->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    ButtonClose = new QPushButton(this);
    ButtonClose->setObjectName(QStringLiteral("ButtonClose"));
    connect(ButtonClose, &QPushButton::clicked, this, &QDialog::accept);

    auto *form = new QFormLayout;
    form->addRow(LabelExpectedIcc, EditExpectedIcc);
    form->addRow(LabelRaters, EditRaters);
    form->addRow(LabelCiWidth, EditCiWidth);
    form->addRow(LabelConfidence, EditConfidence);
    form->addRow(LabelCodings, EditCodings);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ButtonClose);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(LabelResult);
    layout->addWidget(GridPlan, 1);
    layout->addWidget(LabelSource);
    layout->addLayout(buttons);
    resize(520, 560);

    for (QDoubleSpinBox *box : {EditExpectedIcc, EditCiWidth, EditConfidence})
        connect(box, &QDoubleSpinBox::valueChanged, this, &TStudyPlanDlg::Recompute);
    for (QSpinBox *box : {EditRaters, EditCodings})
        connect(box, &QSpinBox::valueChanged, this, &TStudyPlanDlg::Recompute);
}

void TStudyPlanDlg::ApplyLanguage()
{
    setWindowTitle(Text(FLanguage, "Plan a study"));
    LabelExpectedIcc->setText(Text(FLanguage, "&Expected ICC:"));
    LabelRaters->setText(Text(FLanguage, "&Raters:"));
    LabelCiWidth->setText(Text(FLanguage, "&Width of the confidence interval:"));
    LabelConfidence->setText(Text(FLanguage, "Confidence &level:"));
    LabelCodings->setText(Text(FLanguage, "Expected width for &codings (0: none):"));
    ButtonClose->setText(Text(FLanguage, "Close"));
}

void TStudyPlanDlg::Recompute()
{
    const TStudyPlanInput input{EditExpectedIcc->value(), EditRaters->value(),
                                EditConfidence->value()};
    TDetailsTable table;
    try {
        table =
            BuildStudyPlan(input, EditCiWidth->value(), EditCodings->value(), FLanguage, FFormat);
    } catch (const std::exception &) {
        // The boxes' ranges keep every input valid; an empty plan is the fallback.
        LabelResult->clear();
        GridPlan->clear();
        return;
    }
    const std::vector<TDetailsTable> blocks = Blocks(table);
    // The title and the inputs are the dialog's own caption and boxes.
    LabelResult->setText(blocks.size() > 0 ? Lines(blocks[0], 2) : QString());
    if (blocks.size() > 1 && !blocks[1].empty()) {
        const TDetailsTable &grid = blocks[1];
        GridPlan->setColumnCount(static_cast<int>(grid.front().size()));
        GridPlan->setRowCount(static_cast<int>(grid.size()) - 1);
        QStringList header;
        for (const std::string &cell : grid.front())
            header << QString::fromStdString(cell);
        GridPlan->setHorizontalHeaderLabels(header);
        for (std::size_t r = 1; r < grid.size(); ++r) {
            for (std::size_t c = 0; c < grid[r].size(); ++c) {
                auto *item = new QTableWidgetItem(QString::fromStdString(grid[r][c]));
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                GridPlan->setItem(static_cast<int>(r) - 1, static_cast<int>(c), item);
            }
        }
    }
    LabelSource->setText(blocks.size() > 2 ? Lines(blocks[2], 0) : QString());
}
