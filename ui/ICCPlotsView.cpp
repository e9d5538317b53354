/*
 * Runs the Plots tab: a canvas widget that hands its stored content to PaintPlot on every paint
 * and keeps the returned hit points for tooltips, and a view that holds the last table, analysis,
 * chosen form, language and number format and turns them into that content. ShowTable stores those
 * values, refills the rater boxes and then applies the language, which ends in Rebuild. Every
 * option change also calls Rebuild, which shows only the options of the chosen kind and gives the
 * canvas fresh content from ContentFor. The view keeps a pointer to the table, not a copy, so the
 * table must stay alive until Clear or the next ShowTable. PNG and clipboard images, SVG files and
 * report SVGs are all painted by the same PaintPlot call as the screen.
 */
#include "ICCPlotsView.h"

#include "ForestPlotText.h"
#include "ModalSeam.h"
#include "QV_ICCCalculationUnit.h"
#include "WindowTexts.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSvgGenerator>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

// Tooltip reach in widget units, the same units as the hit points PaintPlot returns for the
// widget's rect.
constexpr double HitRadius = 8.0;

// Every text of this tab is looked up through Tr under the one context "PlotsView".
QString Text(TSelectedLang language, const char *english)
{
    return Tr(language, "PlotsView", english);
}

} // namespace

TICCPlotCanvas::TICCPlotCanvas(QWidget *parent)
    : QWidget(parent)
{
    // Move events arrive even when no mouse button is held.
    setMouseTracking(true);
    // Small enough that the tab never pushes the grid above it aside.
    setMinimumSize(240, 120);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void TICCPlotCanvas::SetContent(TPlotContent content)
{
    // The content is taken by value and moved in, so the caller's copy is not shared.
    FContent = std::move(content);
    // Only schedules a repaint; the hits used by tooltips stay those of the previous paint until
    // that repaint runs.
    update();
}

void TICCPlotCanvas::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Hits are recomputed on each paint from the current rect, so after a resize tooltips match
    // where the points now lie.
    FHits = PaintPlot(painter, rect(), FContent, TPlotColors::FromPalette(palette()));
}

bool TICCPlotCanvas::event(QEvent *event)
{
    // The tooltip text depends on which point is under the mouse, so it is chosen here rather than
    // set once on the widget.
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        if (const TPlotHit *hit = NearestHit(FHits, help->pos(), HitRadius))
            QToolTip::showText(help->globalPos(), hit->Text, this);
        else
            QToolTip::hideText();
        // The event is marked handled either way, so QWidget::event does not process it a second
        // time.
        return true;
    }
    return QWidget::event(event);
}

void TICCPlotCanvas::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Colours are read from the palette at paint time, so a palette or theme change needs only a
    // repaint.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ThemeChange)
        update();
}

QImage TICCPlotCanvas::RenderImage(double scale) const
{
    // A 400 by 300 canvas at scale 2.0 gives an 800 by 600 image; with the device pixel ratio set
    // the painter still works in widget units, so PaintPlot lays the plot out exactly as on
    // screen.
    QImage image(size() * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    QPainter painter(&image);
    // The hits returned here are not needed and are dropped; only the live paint keeps hits.
    PaintPlot(painter, QRectF(QPointF(0, 0), QSizeF(size())), FContent,
              TPlotColors::FromPalette(palette()));
    return image;
}

QByteArray TICCPlotCanvas::RenderSvg() const
{
    return RenderSvg(size());
}

QByteArray TICCPlotCanvas::RenderSvg(QSize size) const
{
    // The SVG is written into memory and handed back as bytes.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(size);
    // With the view box equal to the size, one SVG unit is one painter unit, so the layout matches
    // a widget of that size.
    generator.setViewBox(QRect(QPoint(0, 0), size));
    generator.setTitle(PlotTitle(FContent));
    QPainter painter(&generator);
    PaintPlot(painter, QRectF(QPointF(0, 0), QSizeF(size)), FContent,
              TPlotColors::FromPalette(palette()));
    // The generator finishes the SVG document only when painting ends, so the buffer is read after
    // end().
    painter.end();
    return buffer.data();
}

TICCPlotsView::TICCPlotsView(QWidget *parent)
    : QWidget(parent)
{
    // Object names let these widgets be found by name.
    const auto named = [](QWidget *widget, const char *name) {
        widget->setObjectName(QString::fromLatin1(name));
        return widget;
    };
    LabelPlotKind = new QLabel(this);
    ComboPlotKind = new QComboBox(this);
    named(ComboPlotKind, "ComboPlotKind");
    LabelProfileOrder = new QLabel(this);
    ComboProfileOrder = new QComboBox(this);
    named(ComboProfileOrder, "ComboProfileOrder");
    LabelRaters = new QLabel(this);
    ComboRaterA = new QComboBox(this);
    named(ComboRaterA, "ComboRaterA");
    ComboRaterB = new QComboBox(this);
    named(ComboRaterB, "ComboRaterB");
    ButtonExportPng = new QPushButton(this);
    named(ButtonExportPng, "ButtonExportPng");
    ButtonExportSvg = new QPushButton(this);
    named(ButtonExportSvg, "ButtonExportSvg");
    ButtonCopyImage = new QPushButton(this);
    named(ButtonCopyImage, "ButtonCopyImage");
    FCanvas = new TICCPlotCanvas(this);
    named(FCanvas, "PlotCanvas");
    // One empty item per TPlotKind, in enum order, so a combo index is a kind value; ApplyLanguage
    // fills the texts.
    for (int i = 0; i < 3; ++i)
        ComboPlotKind->addItem(QString());
    // No signals are connected yet, so this selection triggers no Rebuild.
    ComboPlotKind->setCurrentIndex(static_cast<int>(TPlotKind::pk_Forest));
    // Item 0 is "by coding mean" and item 1 "as in the table", the order ContentFor tests.
    ComboProfileOrder->addItem(QString());
    ComboProfileOrder->addItem(QString());

    auto *options = new QHBoxLayout;
    options->addWidget(LabelPlotKind);
    options->addWidget(ComboPlotKind);
    options->addWidget(LabelProfileOrder);
    options->addWidget(ComboProfileOrder);
    options->addWidget(LabelRaters);
    options->addWidget(ComboRaterA);
    options->addWidget(ComboRaterB);
    options->addStretch(1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ButtonCopyImage);
    buttons->addWidget(ButtonExportPng);
    buttons->addWidget(ButtonExportSvg);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(options);
    layout->addWidget(FCanvas, 1);
    layout->addLayout(buttons);

    // Connected only after every box is filled, so building the boxes fires no Rebuild.
    for (QComboBox *box : {ComboPlotKind, ComboProfileOrder, ComboRaterA, ComboRaterB})
        connect(box, &QComboBox::currentIndexChanged, this, [this] { Rebuild(); });
    connect(ButtonExportPng, &QPushButton::clicked, this, [this] { SaveAs(false); });
    connect(ButtonExportSvg, &QPushButton::clicked, this, [this] { SaveAs(true); });
    connect(ButtonCopyImage, &QPushButton::clicked, this, [this] { CopyImage(); });
    // The default asks through a save dialog; an empty result means cancelled.
    AskFileName = [this](const QString &caption, const QString &filter) {
        return QFileDialog::getSaveFileName(this, caption, QString(), filter);
    };
    // FLanguage already equals defaultLang here, so no rater renaming runs; Clear then rebuilds
    // with no table.
    ApplyLanguage(defaultLang);
    Clear();
}

void TICCPlotsView::ApplyLanguage(TSelectedLang language)
{
    // Compared before FLanguage is overwritten, to know whether rater names must be retranslated.
    const bool renamed = language != FLanguage;
    FLanguage = language;
    LabelPlotKind->setText(Text(FLanguage, "Plot:"));
    const QString kinds[] = {Text(FLanguage, "Rater profile"), Text(FLanguage, "Bland-Altman"),
                             Text(FLanguage, "ICC forest")};
    for (int i = 0; i < 3; ++i)
        ComboPlotKind->setItemText(i, kinds[i]);
    LabelProfileOrder->setText(Text(FLanguage, "Order:"));
    ComboProfileOrder->setItemText(0, Text(FLanguage, "by coding mean"));
    ComboProfileOrder->setItemText(1, Text(FLanguage, "as in the table"));
    LabelRaters->setText(Text(FLanguage, "Raters:"));
    // Item 0 of ComboRaterB is the "mean of the others" entry, present once FillRaterBoxes has
    // run.
    if (ComboRaterB->count() > 0)
        ComboRaterB->setItemText(0, Text(FLanguage, "mean of the others"));
    // Only on a change: a table of thousands of raters lists them all.
    for (int r = 0; renamed && r < ComboRaterA->count(); ++r) {
        // ComboRaterB's raters sit one item later because of its first entry: with 3 raters, A
        // holds items 0 to 2 and B items 1 to 3.
        ComboRaterA->setItemText(r, RaterName(r));
        ComboRaterB->setItemText(r + 1, RaterName(r));
    }
    ButtonExportPng->setText(Text(FLanguage, "Export PNG..."));
    ButtonExportSvg->setText(Text(FLanguage, "Export SVG..."));
    ButtonCopyImage->setText(Text(FLanguage, "Copy as image"));
    // The rebuilt content carries the new language to the canvas.
    Rebuild();
}

void TICCPlotsView::FillRaterBoxes(int raters)
{
    // When the counts already match, the boxes and the user's rater choice are kept across a new
    // table.
    if (ComboRaterA->count() == raters && ComboRaterB->count() == raters + 1)
        return;
    // Without blocking, clear and addItem would fire currentIndexChanged and rebuild from
    // half-filled boxes.
    const QSignalBlocker blockA(ComboRaterA);
    const QSignalBlocker blockB(ComboRaterB);
    ComboRaterA->clear();
    ComboRaterB->clear();
    ComboRaterB->addItem(Text(FLanguage, "mean of the others"));
    for (int r = 0; r < raters; ++r) {
        const QString name = RaterName(r);
        ComboRaterA->addItem(name);
        ComboRaterB->addItem(name);
    }
    // An empty box has no current item.
    ComboRaterA->setCurrentIndex(raters > 0 ? 0 : -1);
    // Two raters compare with each other; more compare the first with the mean of the rest.
    ComboRaterB->setCurrentIndex(raters == 2 ? 2 : 0);
}

QString TICCPlotsView::RaterName(int rater) const
{
    // Raters are zero-based inside and shown from one: rater 0 reads "Rater 1".
    return Text(FLanguage, "Rater %1").arg(rater + 1);
}

void TICCPlotsView::ShowTable(const TICCCalculation &table, const TICCAnalysis &analysis,
                              TICCFormKind chosen, TSelectedLang language,
                              const TNumberFormat &format)
{
    // Only the address is kept; ContentFor dereferences it later.
    FTable = &table;
    FAnalysis = analysis;
    FChosen = chosen;
    FFormat = format;
    // The boxes are filled first so the language pass and its final Rebuild see the table's
    // raters.
    FillRaterBoxes(table.maxrater());
    ApplyLanguage(language);
}

void TICCPlotsView::Clear()
{
    // The rater boxes keep their items; Rebuild gives the canvas empty series and disables the
    // export buttons.
    FTable = nullptr;
    FAnalysis = TICCAnalysis{};
    Rebuild();
}

void TICCPlotsView::SetChosenForm(TICCFormKind chosen)
{
    FChosen = chosen;
    Rebuild();
}

TPlotContent TICCPlotsView::ContentFor(TPlotKind kind) const
{
    TPlotContent content;
    content.Kind = kind;
    content.ChosenForm = FChosen;
    content.Language = FLanguage;
    content.Format = FFormat;
    // Without a table the content has its kind, form, language and format but no series and no
    // rater names.
    if (FTable == nullptr)
        return content;
    for (int r = 0; r < FTable->maxrater(); ++r)
        content.RaterNames << RaterName(r);
    switch (kind) {
    case TPlotKind::pk_Profile:
        // Order item 1 means table order; item 0 and an unset index mean order by mean.
        content.Profile = BuildRaterProfile(*FTable, ComboProfileOrder->currentIndex() == 1
                                                         ? TProfileOrder::po_Table
                                                         : TProfileOrder::po_Mean);
        break;
    case TPlotKind::pk_BlandAltman: {
        const int a = ComboRaterA->currentIndex();
        // B's index is shifted down by one: item 0 becomes -1 and so BlandAltmanOthers, and item 3
        // becomes rater 2.
        const int b = ComboRaterB->currentIndex() - 1;
        content.BlandAltman =
            BuildBlandAltman(*FTable, a, b < 0 ? BlandAltmanOthers : b, FAnalysis.Main.Confidence);
        break;
    }
    case TPlotKind::pk_Forest:
        // The forest plot comes from the analysis alone, not from the table.
        content.Forest = BuildForestPlot(FAnalysis, FLanguage);
        break;
    }
    return content;
}

void TICCPlotsView::Rebuild()
{
    // An unset index of -1 is clamped to the first kind.
    const auto kind = static_cast<TPlotKind>(std::max(0, ComboPlotKind->currentIndex()));
    const bool profile = kind == TPlotKind::pk_Profile;
    const bool pairs = kind == TPlotKind::pk_BlandAltman;
    LabelProfileOrder->setVisible(profile);
    ComboProfileOrder->setVisible(profile);
    LabelRaters->setVisible(pairs);
    ComboRaterA->setVisible(pairs);
    ComboRaterB->setVisible(pairs);
    // Export and copy are offered only while a table is shown.
    const bool any = FTable != nullptr;
    for (QPushButton *button : {ButtonExportPng, ButtonExportSvg, ButtonCopyImage})
        button->setEnabled(any);
    FCanvas->SetContent(ContentFor(kind));
}

std::vector<TPlotContent> TICCPlotsView::ReportContents() const
{
    if (FTable == nullptr)
        return {};
    // Forest first, then profile, then Bland-Altman; the profile order and rater pair are those
    // currently chosen in the tab.
    return {ContentFor(TPlotKind::pk_Forest), ContentFor(TPlotKind::pk_Profile),
            ContentFor(TPlotKind::pk_BlandAltman)};
}

std::vector<std::pair<QString, QByteArray>> TICCPlotsView::ReportSvgs(QSize size) const
{
    std::vector<std::pair<QString, QByteArray>> svgs;
    // A separate canvas that is never shown; the live canvas and its colours are left as they are.
    TICCPlotCanvas canvas;
    // Reports are read on paper: always the light colours.
    canvas.setPalette(QPalette(Qt::black, Qt::white));
    for (TPlotContent &content : ReportContents()) {
        // The title is taken before the content is moved into the canvas.
        const QString title = PlotTitle(content);
        canvas.SetContent(std::move(content));
        svgs.emplace_back(title, canvas.RenderSvg(size));
    }
    return svgs;
}

bool TICCPlotsView::ExportPng(const QString &path) const
{
    // Twice the canvas's pixels; false from save reaches SaveAs, which reports it.
    return FCanvas->RenderImage(2.0).save(path, "PNG");
}

bool TICCPlotsView::ExportSvg(const QString &path) const
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray svg = FCanvas->RenderSvg();
    // A short or failed write returns false.
    return file.write(svg) == svg.size();
}

void TICCPlotsView::CopyImage() const
{
    // The same doubled image as the PNG export.
    QApplication::clipboard()->setImage(FCanvas->RenderImage(2.0));
}

void TICCPlotsView::SaveAs(bool svg)
{
    const QString path = AskFileName(
        svg ? Text(FLanguage, "Export plot as SVG") : Text(FLanguage, "Export plot as PNG"),
        svg ? QStringLiteral("SVG (*.svg)") : QStringLiteral("PNG (*.png)"));
    if (path.isEmpty())
        return;
    // Either exporter returning false shows one message; the file name is not repeated in it.
    if (!(svg ? ExportSvg(path) : ExportPng(path)))
        TModalSeam::ShowMessage(window(), Text(FLanguage, "The file could not be written."));
}
