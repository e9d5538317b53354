/*
 * Builds and runs the results' Agreement tab. Its weight, basis and population choices are
 * remembered in the settings, and it shares its confidence level with the details tab.
 * FAgreementState tracks the tab's figures: as_None has nothing to compute, as_Stale is due, and
 * as_Shown is current. Every trigger (a tab change, new results, a changed choice or confidence)
 * marks the state where needed and then calls RefreshAgreementIfShown. That method computes only
 * when the tab is current and its state is as_Stale, so hidden changes cost nothing until the tab
 * is opened.
 */
#include "ICCTestMainUnit.h"

#include "AgreementDetails.h"
#include "AgreementStatistics.h"
#include "AgreementWeights.h"
#include "ICCDetailsView.h"
#include "NumberSpinBox.h"
#include "QV_ICCCalculationUnit.h"
#include "SettingsStore.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QSignalBlocker>
#include <QTabWidget>

#include <array>
#include <new>
#include <stdexcept>
#include <utility>

namespace {

// The weights' names in the order of WeightKinds, after "none" (the fixed figures only).
constexpr std::array<const char *, 9> WeightTexts{"none",      "identity", "linear",
                                                  "quadratic", "ordinal",  "radical",
                                                  "ratio",     "circular", "bipolar"};

// In the order of TWeightBasis.
constexpr std::array<const char *, 2> BasisTexts{"by value", "by rank"};

} // namespace

// The agreement beside the details: computed only when its tab is shown, so that a table of
// millions of scores costs nothing more until someone asks for it.
void TFormMain::CreateAgreementTab()
{
    // A second details view is reused for the agreement, so it comes with its own confidence field
    // and scroll area.
    TabSheetAgreement = new TICCDetailsView(TabResults);
    TabSheetAgreement->setObjectName(QStringLiteral("TabSheetAgreement"));
    // Names of its own, so that the details' controls stay the only ones of theirs.
    const std::pair<const char *, QString> names[] = {
        {"LabelConfidence", QStringLiteral("LabelAgreementConfidence")},
        {"SpinEditConfidence", QStringLiteral("SpinEditAgreementConfidence")},
        {"ScrollBoxDetails", QStringLiteral("ScrollBoxAgreement")}};
    // Each listed name must exist among the view's children: findChild's result is used directly.
    for (const auto &[name, rename] : names)
        TabSheetAgreement->findChild<QWidget *>(QLatin1String(name))->setObjectName(rename);
    // The tab is added first in English; ApplyAgreementLanguage below sets its text by this tab's
    // index.
    TabResults->addTab(TabSheetAgreement, Text(defaultLang, "Agreement"));

    // The weights of the weighted coefficients' extra figures and the population the codings
    // were drawn from, both remembered for the next start.
    LabelAgreementWeights = new QLabel(TabSheetAgreement);
    LabelAgreementWeights->setObjectName(QStringLiteral("LabelAgreementWeights"));
    ComboAgreementWeights = new QComboBox(TabSheetAgreement);
    ComboAgreementWeights->setObjectName(QStringLiteral("ComboAgreementWeights"));
    ComboAgreementWeightsBy = new QComboBox(TabSheetAgreement);
    ComboAgreementWeightsBy->setObjectName(QStringLiteral("ComboAgreementWeightsBy"));
    // Items are created empty, one for each entry of WeightTexts and BasisTexts.
    // ApplyAgreementLanguage fills them by the same index in each language, so the item count must
    // match the arrays.
    for (std::size_t i = 0; i < WeightTexts.size(); ++i)
        ComboAgreementWeights->addItem(QString());
    for (std::size_t i = 0; i < BasisTexts.size(); ++i)
        ComboAgreementWeightsBy->addItem(QString());
    LabelAgreementWeights->setBuddy(ComboAgreementWeights);
    LabelAgreementPopulation = new QLabel(TabSheetAgreement);
    LabelAgreementPopulation->setObjectName(QStringLiteral("LabelAgreementPopulation"));
    SpinEditAgreementPopulation = new TNumberSpinBox(TabSheetAgreement);
    SpinEditAgreementPopulation->setObjectName(QStringLiteral("SpinEditAgreementPopulation"));
    // Whole numbers from 0 upwards. The value 0 is shown with the special text "infinite" and
    // means no population (see AgreementOptions).
    SpinEditAgreementPopulation->setDecimals(0);
    SpinEditAgreementPopulation->setRange(0, LargestPopulation);
    // valueChanged fires only when the entry is finished, not on every digit typed, so typing
    // "1000" writes the settings and recomputes once, not four times.
    SpinEditAgreementPopulation->setKeyboardTracking(false);
    LabelAgreementPopulation->setBuddy(SpinEditAgreementPopulation);
    // Room for ten digits; the field's range alone would ask for fifteen.
    SpinEditAgreementPopulation->setMaximumWidth(
        SpinEditAgreementPopulation->fontMetrics().horizontalAdvance(QStringLiteral("0000000000")) +
        40);
    // The left margin sets the population apart from the weight combo boxes on the same row of
    // controls.
    LabelAgreementPopulation->setContentsMargins(12, 0, 0, 0);
    for (QWidget *control : {static_cast<QWidget *>(LabelAgreementWeights),
                             static_cast<QWidget *>(ComboAgreementWeights),
                             static_cast<QWidget *>(ComboAgreementWeightsBy),
                             static_cast<QWidget *>(LabelAgreementPopulation),
                             static_cast<QWidget *>(SpinEditAgreementPopulation)})
        TabSheetAgreement->AddControl(control);

    // The stored choices are applied before the signals below are connected, so restoring them
    // neither writes the settings back nor starts a computation.
    TAgreementOptions remembered;
    TSettingsStore::Instance().ReadAgreementChoices(remembered);
    // Index 0 is "none"; a stored weight kind k is shown at index k + 1, the inverse of
    // AgreementOptions.
    ComboAgreementWeights->setCurrentIndex(
        remembered.Weights ? static_cast<int>(*remembered.Weights) + 1 : 0);
    ComboAgreementWeightsBy->setCurrentIndex(
        static_cast<int>(remembered.WeightsBy.value_or(TWeightBasis::wb_Value)));
    // The basis matters only with weights, so it is disabled when none were stored.
    ComboAgreementWeightsBy->setEnabled(remembered.Weights.has_value());
    SpinEditAgreementPopulation->setValue(remembered.Population.value_or(0.0));
    // All three controls share one handler, which reads the whole set of choices again rather than
    // the value that changed.
    connect(ComboAgreementWeights, &QComboBox::currentIndexChanged, this,
            [this] { AgreementChoiceChanged(); });
    connect(ComboAgreementWeightsBy, &QComboBox::currentIndexChanged, this,
            [this] { AgreementChoiceChanged(); });
    connect(SpinEditAgreementPopulation, &QDoubleSpinBox::valueChanged, this,
            [this] { AgreementChoiceChanged(); });
    // The window starts in English; the language in force replaces the texts when it differs.
    ApplyAgreementLanguage(defaultLang);

    // The context menu's only entry is the copy action, which the refresh and ClearAgreement
    // enable and disable.
    PopupMenuAgreement = new QMenu(this);
    PopupMenuAgreement->setObjectName(QStringLiteral("PopupMenuAgreement"));
    PopupMenuAgreement->addAction(ActCopyAgreementToClipboard);
    TabSheetAgreement->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(TabSheetAgreement, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) {
                PopupMenuAgreement->popup(TabSheetAgreement->mapToGlobal(at));
            });

    // Opening the tab computes any figures that became stale while it was hidden. RunGuarded wraps
    // the refresh, so its errors are handled like those of the window's other commands.
    connect(TabResults, &QTabWidget::currentChanged, this,
            [this] { RunGuarded([this] { RefreshAgreementIfShown(); }); });
    connect(this, &TFormMain::ResultsShown, this, [this] {
        // New results make the agreement due even from as_None, because a table is now computed.
        FAgreementState = TAgreementState::as_Stale;
        RunGuarded([this] { RefreshAgreementIfShown(); });
    });
    // One level for the details and the agreement, set in either tab.
    connect(TabSheetAgreement, &TICCDetailsView::ConfidenceChanged, this,
            [this] { TabSheetDetails->SetConfidence(TabSheetAgreement->Confidence()); });
    connect(TabSheetDetails, &TICCDetailsView::ConfidenceChanged, this, [this] {
        // Blocks the agreement view's own ConfidenceChanged during SetConfidence. Without it, the
        // two handlers would copy the level back and forth.
        const QSignalBlocker blocker(TabSheetAgreement);
        TabSheetAgreement->SetConfidence(TabSheetDetails->Confidence());
        // Only figures on show become stale. as_None stays as_None, because there is no table to
        // compute yet.
        if (FAgreementState == TAgreementState::as_Shown)
            FAgreementState = TAgreementState::as_Stale;
        RunGuarded([this] { RefreshAgreementIfShown(); });
    });
}

void TFormMain::ApplyAgreementLanguage(TSelectedLang language)
{
    // The tab is found by index each time, so this works whatever its position among the result
    // tabs.
    TabResults->setTabText(TabResults->indexOf(TabSheetAgreement), Text(language, "Agreement"));
    TabSheetAgreement->SetConfidenceCaption(Text(language, "Confidence level:"));
    ActCopyAgreementToClipboard->setText(Text(language, "Copy agreement to clipboard"));
    LabelAgreementWeights->setText(Text(language, "&Weights:"));
    for (std::size_t i = 0; i < WeightTexts.size(); ++i)
        ComboAgreementWeights->setItemText(static_cast<int>(i), Text(language, WeightTexts[i]));
    for (std::size_t i = 0; i < BasisTexts.size(); ++i)
        ComboAgreementWeightsBy->setItemText(static_cast<int>(i), Text(language, BasisTexts[i]));
    LabelAgreementPopulation->setText(Text(language, "&Population:"));
    // The text shown for the minimum value, 0, which AgreementOptions reads as no population.
    SpinEditAgreementPopulation->setSpecialValueText(Text(language, "infinite"));
    SpinEditAgreementPopulation->setToolTip(
        Text(language, "The number of codings the table's codings were drawn from"));
}

TAgreementOptions TFormMain::AgreementOptions() const
{
    TAgreementOptions options;
    options.Confidence = TabSheetAgreement->Confidence();
    // Index 0 leaves Weights and WeightsBy empty. Index 3 gives WeightKinds[2], the kind named
    // "quadratic" in WeightTexts, together with the selected basis.
    if (const int weights = ComboAgreementWeights->currentIndex(); weights > 0) {
        options.Weights = WeightKinds[static_cast<std::size_t>(weights - 1)];
        options.WeightsBy = static_cast<TWeightBasis>(ComboAgreementWeightsBy->currentIndex());
    }
    // The 0 of "infinite" leaves Population empty. Any value of 1 or more is passed on.
    if (const double population = SpinEditAgreementPopulation->value(); population >= 1.0)
        options.Population = population;
    return options;
}

void TFormMain::AgreementChoiceChanged()
{
    const TAgreementOptions options = AgreementOptions();
    // Persisting every change means the next start restores the choices as they were last left.
    ComboAgreementWeightsBy->setEnabled(options.Weights.has_value());
    TSettingsStore::Instance().WriteAgreementChoices(options);
    // Changes while nothing is computed leave the state as_None.
    if (FAgreementState == TAgreementState::as_Shown)
        FAgreementState = TAgreementState::as_Stale;
    RunGuarded([this] { RefreshAgreementIfShown(); });
}

void TFormMain::RefreshAgreementIfShown()
{
    if (TabResults->currentWidget() != TabSheetAgreement ||
        FAgreementState != TAgreementState::as_Stale)
        return;
    // Shown before computing, so that a failure is not retried on every change of tab.
    FAgreementState = TAgreementState::as_Shown;
    const TAgreementOptions options = AgreementOptions();
    const TSelectedLang language = SettingsLanguage();
    // Computation, report building and display happen in one step, so a failure leaves the
    // previous figures replaced only by the message.
    try {
        TabSheetAgreement->ShowDetails(
            BuildAgreementDetails(ComputeAgreementStatistics(FDocument->Table(), options), language,
                                  WindowNumberFormat()));
    } catch (const std::invalid_argument &) {
        // The only choice the table can refuse: a population smaller than its codings.
        TabSheetAgreement->ShowMessage(
            Text(language, "The population holds fewer codings than the table has with a score: "
                           "raise it, or set it to infinite."));
    } catch (const std::bad_alloc &) {
        // A table too large for the agreement's statistics ends here, not in RunGuarded, so the
        // rest of the window stays as it is.
        TabSheetAgreement->ShowMessage(
            Text(language, "There is not enough memory for the agreement."));
    }
    // After a message the view holds no details, so the copy action is disabled.
    ActCopyAgreementToClipboard->setEnabled(TabSheetAgreement->HasDetails());
}

void TFormMain::ClearAgreement()
{
    // as_None means tab changes and confidence changes do nothing until ResultsShown marks the
    // state stale again.
    FAgreementState = TAgreementState::as_None;
    TabSheetAgreement->Clear();
    ActCopyAgreementToClipboard->setEnabled(false);
}

void TFormMain::ActCopyAgreementToClipboardExecute()
{
    // Copies the tab's table as tab-separated text; an empty tab copies nothing.
    if (TabSheetAgreement->HasDetails())
        PutOnClipboard(QString::fromStdString(DetailsAsTabText(TabSheetAgreement->Table())));
}
