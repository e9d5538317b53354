#pragma once

#include "ICCPlotPainter.h"

#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class TICCCalculation;

// The plot itself: drawn by PaintPlot, with a tooltip for the point under the mouse.
class TICCPlotCanvas : public QWidget
{
    Q_OBJECT

public:
    explicit TICCPlotCanvas(QWidget *parent = nullptr);

    void SetContent(TPlotContent content);
    const TPlotContent &Content() const { return FContent; }
    const std::vector<TPlotHit> &Hits() const { return FHits; }
    // The plot at the canvas's size: twice its pixels in the image, vectors in the SVG.
    QImage RenderImage(double scale = 2.0) const;
    QByteArray RenderSvg() const;
    QByteArray RenderSvg(QSize size) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    TPlotContent FContent;
    std::vector<TPlotHit> FHits;
};

// The Plots tab: which plot, its options, the canvas and its export commands.
class TICCPlotsView : public QWidget
{
    Q_OBJECT

public:
    explicit TICCPlotsView(QWidget *parent = nullptr);

    // Reads the table now; the series are built for the plot on show only.
    void ShowTable(const TICCCalculation &table, const TICCAnalysis &analysis, TICCFormKind chosen,
                   TSelectedLang language, const TNumberFormat &format);
    void Clear();
    void SetChosenForm(TICCFormKind chosen);
    void ApplyLanguage(TSelectedLang language);

    TICCPlotCanvas *Canvas() const { return FCanvas; }
    // Each of the three plots for a report, as SVG at a fixed size.
    std::vector<std::pair<QString, QByteArray>> ReportSvgs(QSize size) const;
    // The three plots' contents, for painting them into a printed report.
    std::vector<TPlotContent> ReportContents() const;

    bool ExportPng(const QString &path) const;
    bool ExportSvg(const QString &path) const;
    void CopyImage() const;

    // Asks for a file name; a test replaces it.
    std::function<QString(const QString &caption, const QString &filter)> AskFileName;

private:
    void Rebuild();
    void FillRaterBoxes(int raters);
    TPlotContent ContentFor(TPlotKind kind) const;
    // "Rater 1": the plots name the raters by number, as the grid does.
    QString RaterName(int rater) const;
    void SaveAs(bool svg);

    const TICCCalculation *FTable = nullptr;
    TICCAnalysis FAnalysis;
    TICCFormKind FChosen = TICCFormKind::fk_ICCA1;
    TSelectedLang FLanguage = defaultLang;
    TNumberFormat FFormat;

    QLabel *LabelPlotKind = nullptr;
    QComboBox *ComboPlotKind = nullptr;
    QLabel *LabelProfileOrder = nullptr;
    QComboBox *ComboProfileOrder = nullptr;
    QLabel *LabelRaters = nullptr;
    QComboBox *ComboRaterA = nullptr;
    QComboBox *ComboRaterB = nullptr;
    QPushButton *ButtonExportPng = nullptr;
    QPushButton *ButtonExportSvg = nullptr;
    QPushButton *ButtonCopyImage = nullptr;
    TICCPlotCanvas *FCanvas = nullptr;
};
