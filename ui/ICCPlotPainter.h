#pragma once

#include "ICCPlotData.h"
#include "NumberFormat.h"
#include "SelectedLang.h"

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <vector>

class QPainter;
class QPalette;

enum class TPlotKind
{
    pk_Profile,
    pk_BlandAltman,
    pk_Forest
};

// What one plot shows; only the series of Kind is read.
struct TPlotContent
{
    TPlotKind Kind = TPlotKind::pk_Forest;
    TRaterProfile Profile;
    TBlandAltman BlandAltman;
    TForestPlot Forest;
    TICCFormKind ChosenForm = TICCFormKind::fk_ICCA1;
    QStringList RaterNames; // every rater of the table
    TSelectedLang Language = defaultLang;
    TNumberFormat Format;
};

struct TPlotColors
{
    QColor Background;
    QColor Text;
    QColor Grid;
    QColor Accent;
    bool Dark = false;

    static TPlotColors FromPalette(const QPalette &palette);
};

// A point a tooltip describes.
struct TPlotHit
{
    QPointF At;
    QString Text;
};

// Draws onto any paint device (widget, image, SVG, PDF) and returns where its points are.
std::vector<TPlotHit> PaintPlot(QPainter &painter, const QRectF &area, const TPlotContent &content,
                                const TPlotColors &colors);

// The plot's title in its language.
QString PlotTitle(const TPlotContent &content);

// The nearest hit within radius of at, or nullptr.
const TPlotHit *NearestHit(const std::vector<TPlotHit> &hits, QPointF at, double radius);
