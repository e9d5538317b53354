#include "InfoFormArtwork.h"

#include <QPainter>
#include <QPainterPath>

#include <array>
#include <cmath>

namespace {

constexpr int CanvasWidth = 490;
constexpr int CanvasHeight = 368;
constexpr int FooterTop = 308;

constexpr QColor FooterFill{245, 247, 251};
constexpr QColor FooterRule{226, 231, 240};
constexpr QColor HaloFill{242, 245, 251};
constexpr QColor AxisColour{214, 221, 235};
constexpr QColor LightAccent{150, 170, 214};
constexpr QColor EdgeColour{200, 207, 220};

QPixmap NewCanvas(qreal devicePixelRatio)
{
    const QSize size(qRound(CanvasWidth * devicePixelRatio),
                     qRound(CanvasHeight * devicePixelRatio));
    QPixmap canvas(size);
    canvas.setDevicePixelRatio(devicePixelRatio);
    canvas.fill(Qt::white);
    return canvas;
}

void DrawFrame(QPainter &painter)
{
    painter.fillRect(QRectF(0, FooterTop, CanvasWidth, CanvasHeight - FooterTop), FooterFill);
    painter.fillRect(QRectF(0, FooterTop, CanvasWidth, 1), FooterRule);
    // A borderless white window needs its own edge to stand out on a light desktop.
    painter.setPen(QPen(EdgeColour, 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(0.5, 0.5, CanvasWidth - 1, CanvasHeight - 1));
    painter.fillRect(QRectF(0, 0, CanvasWidth, 3), BrandBlue);
}

// Raters' scores for six codings: each row stays close to its own level, as agreeing raters do.
constexpr int RaterCount = 5;
constexpr std::array<std::array<double, RaterCount>, 6> Scores{{
    {88, 82, 90, 85, 87},
    {121, 128, 119, 124, 122},
    {156, 150, 158, 153, 160},
    {190, 196, 188, 194, 189},
    {226, 221, 229, 224, 231},
    {259, 264, 257, 262, 258},
}};
constexpr int HighlightedRow = 2;

double AxisX(int rater)
{
    return 298.0 + rater * 40.0;
}

QPainterPath ScoreLine(const std::array<double, RaterCount> &row)
{
    QPainterPath path(QPointF(AxisX(0), row[0]));
    for (int rater = 1; rater < RaterCount; ++rater) {
        const double midX = (AxisX(rater - 1) + AxisX(rater)) / 2.0;
        path.cubicTo(QPointF(midX, row[rater - 1]), QPointF(midX, row[rater]),
                     QPointF(AxisX(rater), row[rater]));
    }
    return path;
}

void DrawAxes(QPainter &painter)
{
    painter.setPen(QPen(AxisColour, 1.0));
    for (int rater = 0; rater < RaterCount; ++rater)
        painter.drawLine(QPointF(AxisX(rater), 62), QPointF(AxisX(rater), 284));
}

void DrawScoreLines(QPainter &painter)
{
    painter.setBrush(Qt::NoBrush);
    for (std::size_t row = 0; row < Scores.size(); ++row) {
        const bool highlighted = row == HighlightedRow;
        painter.setPen(QPen(highlighted ? BrandBlue : LightAccent, highlighted ? 2.4 : 1.4,
                            Qt::SolidLine, Qt::RoundCap));
        painter.drawPath(ScoreLine(Scores[row]));
    }
}

void DrawScoreDots(QPainter &painter)
{
    for (std::size_t row = 0; row < Scores.size(); ++row) {
        const bool highlighted = row == HighlightedRow;
        painter.setPen(QPen(Qt::white, 2.0));
        painter.setBrush(highlighted ? BrandBlue : LightAccent.darker(115));
        const double radius = highlighted ? 5.5 : 4.2;
        for (int rater = 0; rater < RaterCount; ++rater)
            painter.drawEllipse(QPointF(AxisX(rater), Scores[row][rater]), radius, radius);
    }
}

void DrawAgreementMotif(QPainter &painter)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(HaloFill);
    painter.drawEllipse(QPointF(378, 173), 142, 142);
    DrawAxes(painter);
    DrawScoreLines(painter);
    DrawScoreDots(painter);
}

void DrawMakerMark(QPainter &painter)
{
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 3; ++i) {
        painter.setBrush(i == 1 ? BrandBlue : LightAccent);
        painter.drawEllipse(QPointF(29.5 + i * 9, 36.5), 3.5, 3.5);
    }
    QFont font;
    font.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("DejaVu Sans")});
    font.setPixelSize(11);
    font.setBold(true);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 2.2);
    painter.setFont(font);
    painter.setPen(BrandBlue);
    painter.drawText(QPointF(57, 40.5), QStringLiteral("QUENVAR"));
}

QPixmap CrossPixmap(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 16.0, size / 16.0);
    painter.setPen(QPen(QColor(90, 97, 114), 1.6, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(4, 4), QPointF(12, 12));
    painter.drawLine(QPointF(12, 4), QPointF(4, 12));
    return pixmap;
}

} // namespace

QPixmap GeneralAboutArtwork(qreal devicePixelRatio)
{
    QPixmap canvas = NewCanvas(devicePixelRatio);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    DrawAgreementMotif(painter);
    DrawFrame(painter);
    DrawMakerMark(painter);
    return canvas;
}

QPixmap NeutralBackgroundArtwork(qreal devicePixelRatio)
{
    QPixmap canvas = NewCanvas(devicePixelRatio);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    QRadialGradient wash(QPointF(CanvasWidth, 0), CanvasWidth);
    wash.setColorAt(0.0, HaloFill);
    wash.setColorAt(1.0, Qt::white);
    painter.fillRect(QRectF(0, 0, CanvasWidth, FooterTop), wash);
    DrawFrame(painter);
    DrawMakerMark(painter);
    return canvas;
}

QIcon CloseCrossIcon()
{
    QIcon icon;
    for (int size : {16, 32})
        icon.addPixmap(CrossPixmap(size));
    return icon;
}
