/*
 * Draws the toolbar pictures as vector paths through a QIconEngine, so they can be painted at any
 * size. paint centres a square the size of the shorter side, scales the 32-unit grid onto it,
 * picks colours from the palette and the icon mode, and hands off through DrawIcon to one routine
 * per picture. Those routines share helpers for grids, clipboards, arrows and pages. KnockOut
 * clears the space under a front shape before that shape is drawn, so the order of the drawing
 * calls matters. The engine keeps a copy of the palette given to ToolbarIcon, so a later palette
 * change needs new icons.
 */
#include "ToolbarIcons.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>

#include <cmath>
#include <numbers>

namespace {

// Every picture is drawn on a 32 x 32 grid: outlines 2 units wide on whole units and inner
// lines 1 unit wide on half units, so they stay sharp at 32 and 64 pixels.
constexpr qreal GridSize = 32.0;
constexpr qreal Outline = 2.0;
constexpr qreal InnerLine = 1.0;

constexpr QColor BrandBlue{37, 58, 118};

// Ink draws the outlines, Accent draws the highlighted part, and AccentFill is the translucent
// fill of grid header rows and the die.
struct TIconColours
{
    QColor Ink;
    QColor Accent;
    QColor AccentFill;
};

// Blends each channel linearly, with share as the weight of a: a share of 0.82 takes 82% of a and
// 18% of b. Alpha is not carried over, so the result is opaque.
QColor Mix(const QColor &a, const QColor &b, qreal share)
{
    const auto mixed = [share](float x, float y) {
        return static_cast<float>(x * share + y * (1 - share));
    };
    return QColor::fromRgbF(mixed(a.redF(), b.redF()), mixed(a.greenF(), b.greenF()),
                            mixed(a.blueF(), b.blueF()));
}

// The theme counts as dark when the window background is less light than its text.
bool IsDark(const QPalette &palette)
{
    return palette.color(QPalette::Window).lightness() <
           palette.color(QPalette::WindowText).lightness();
}

TIconColours ColoursFor(const QPalette &palette, QIcon::Mode mode)
{
    // The Active group is read for every mode; the disabled look is mixed from these colours
    // rather than taken from the palette's Disabled group.
    const QColor text = palette.color(QPalette::Active, QPalette::WindowText);
    const QColor window = palette.color(QPalette::Active, QPalette::Window);
    if (mode == QIcon::Disabled) {
        // Ink and accent both become one grey, 38% text and 62% window, with a faint fill of the
        // same grey.
        const QColor grey = Mix(text, window, 0.38);
        QColor fill = grey;
        fill.setAlphaF(0.18);
        return {grey, grey, fill};
    }
    QColor accent = BrandBlue;
    if (IsDark(palette))
        accent = QColor::fromHslF(BrandBlue.hslHueF(), 0.62, 0.72);
    QColor fill = accent;
    fill.setAlphaF(IsDark(palette) ? 0.30 : 0.16);
    return {Mix(text, window, 0.82), accent, fill};
}

// Round caps and joins soften the ends and corners of the short strokes.
QPen StrokePen(const QColor &colour, qreal width = Outline)
{
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Clears what lies under a front shape, with a gap, so overlapping parts stay apart.
void KnockOut(QPainter &painter, const QPainterPath &shape, qreal gap = 2.0)
{
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    // The pen is as wide as an outline plus the gap on both sides: with the default gap of 2 it is
    // 6 wide, reaching 2 units beyond a 2-unit outline on each side. The brush clears the inside
    // as well.
    painter.setPen(QPen(Qt::black, Outline + 2 * gap, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::black);
    painter.drawPath(shape);
    painter.restore();
}

QPainterPath RoundedRect(const QRectF &rect, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

void DrawGrid(QPainter &painter, const QRectF &rect, int columns, int rows, const QColor &line,
              const QColor &headerFill)
{
    // The header row is filled first, then the 1-unit inner lines, and the outline last, so the
    // outline covers the inner lines' ends.
    const qreal cellHeight = rect.height() / rows;
    const qreal cellWidth = rect.width() / columns;
    painter.setPen(Qt::NoPen);
    painter.setBrush(headerFill);
    painter.drawRect(QRectF(rect.left(), rect.top(), rect.width(), cellHeight));
    painter.setPen(StrokePen(line, InnerLine));
    for (int row = 1; row < rows; ++row) {
        // Rounding and then adding 0.5 centres each 1-unit line on a pixel row. For a top of 15, a
        // height of 14 and 3 rows, the first line lies at round(19.67) + 0.5 = 20.5.
        const qreal y = std::round(rect.top() + row * cellHeight) + 0.5;
        painter.drawLine(QPointF(rect.left(), y), QPointF(rect.right(), y));
    }
    for (int column = 1; column < columns; ++column) {
        const qreal x = std::round(rect.left() + column * cellWidth) + 0.5;
        painter.drawLine(QPointF(x, rect.top()), QPointF(x, rect.bottom()));
    }
    painter.setPen(StrokePen(line));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(rect, 1.5, 1.5);
}

QPainterPath ClipboardShape(const QRectF &body)
{
    return RoundedRect(body, 2.5);
}

void DrawClipboard(QPainter &painter, const QRectF &body, const QColor &ink)
{
    painter.setPen(StrokePen(ink));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(ClipboardShape(body));
    // The clip is 45% of the body, rounded to whole units (18 gives 8), and 6 tall, centred on the
    // top edge so it straddles it.
    const qreal clipWidth = std::round(body.width() * 0.45);
    const QRectF clip(body.center().x() - clipWidth / 2, body.top() - 3, clipWidth, 6);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    painter.drawRoundedRect(clip, 1.5, 1.5);
}

// angle is the direction of travel in radians. The two back points lie length units behind the
// tip, turned 0.7 radians to either side, and are drawn as an open V with the current pen.
void DrawArrowHead(QPainter &painter, QPointF tip, qreal angle, qreal length = 5.0)
{
    const qreal spread = 0.7;
    const QPointF back1(tip.x() - length * std::cos(angle - spread),
                        tip.y() - length * std::sin(angle - spread));
    const QPointF back2(tip.x() - length * std::cos(angle + spread),
                        tip.y() - length * std::sin(angle + spread));
    painter.drawPolyline(QPolygonF{back1, tip, back2});
}

void DrawArrow(QPainter &painter, QPointF from, QPointF to, const QColor &colour)
{
    painter.setPen(StrokePen(colour));
    painter.drawLine(from, to);
    DrawArrowHead(painter, to, std::atan2(to.y() - from.y(), to.x() - from.x()));
}

void DrawTextLines(QPainter &painter, const QRectF &area, int count, const QColor &colour)
{
    painter.setPen(StrokePen(colour, 1.5));
    for (int i = 0; i < count; ++i) {
        // The lines span the area from its top edge to its bottom edge, so count must be at least
        // 2. Three lines in a height of 8 from 9 lie at 9, 13 and 17, and the last is cut to 60%
        // so it reads as a paragraph end.
        const qreal y = area.top() + i * (area.height() / (count - 1));
        const qreal right = i == count - 1 ? area.left() + area.width() * 0.6 : area.right();
        painter.drawLine(QPointF(area.left(), y), QPointF(right, y));
    }
}

// A page outline whose top right corner is cut off diagonally by fold units.
QPainterPath DocumentShape(const QRectF &rect, qreal fold)
{
    QPainterPath path;
    path.moveTo(rect.topLeft());
    path.lineTo(rect.right() - fold, rect.top());
    path.lineTo(rect.right(), rect.top() + fold);
    path.lineTo(rect.bottomRight());
    path.lineTo(rect.bottomLeft());
    path.closeSubpath();
    return path;
}

void DrawRecalc(QPainter &painter, const TIconColours &colours)
{
    const QPointF centre(16, 16);
    const qreal radius = 12;
    const QRectF circle(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    painter.setPen(StrokePen(colours.Ink));
    painter.setBrush(Qt::NoBrush);
    // Two arcs turning clockwise, each ending in a head along its direction of travel.
    for (qreal start : {150.0, -30.0}) {
        const qreal span = -120.0;
        QPainterPath arc;
        // Qt arc angles are degrees counter-clockwise from three o'clock, so a span of -120 runs
        // clockwise: from 150 to 30, and from -30 to -150.
        arc.arcMoveTo(circle, start);
        arc.arcTo(circle, start, span);
        painter.drawPath(arc);
        const qreal end = (start + span) * std::numbers::pi / 180.0;
        // The sine is subtracted because screen y grows downwards.
        const QPointF tip(centre.x() + radius * std::cos(end), centre.y() - radius * std::sin(end));
        // Moving clockwise at angle θ heads along (sin θ, cos θ) in screen coordinates, hence
        // atan2(cos, sin). At 30° this points down and to the right.
        DrawArrowHead(painter, tip, std::atan2(std::cos(end), std::sin(end)));
    }
    // Square caps and a miter join keep the corners of the polyline sharp.
    painter.setPen(QPen(colours.Accent, Outline, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.drawPolyline(QPolygonF{{21, 11}, {11, 11}, {16, 16}, {11, 21}, {21, 21}});
}

void DrawPasteToGrid(QPainter &painter, const TIconColours &colours)
{
    DrawClipboard(painter, QRectF(4, 5, 18, 24), colours.Ink);
    DrawArrow(painter, QPointF(9, 11), QPointF(9, 19), colours.Accent);
    const QRectF grid(14, 15, 15, 14);
    // The knock-out runs before the grid is drawn so that the clipboard outline beneath it is
    // cleared with a gap.
    KnockOut(painter, RoundedRect(grid, 1.5));
    DrawGrid(painter, grid, 3, 3, colours.Accent, colours.AccentFill);
}

// The lower right clipboard that the copy commands put their content on.
void DrawArrowToClipboard(QPainter &painter, const TIconColours &colours)
{
    const QRectF board(17, 14, 12, 15);
    // This clears whatever the caller drew first under the board, so callers draw their page or
    // grid before calling it.
    KnockOut(painter, ClipboardShape(board));
    DrawClipboard(painter, board, colours.Ink);
    DrawArrow(painter, QPointF(8, 25), QPointF(14, 25), colours.Accent);
}

void DrawCopyResults(QPainter &painter, const TIconColours &colours)
{
    const QRectF document(3, 3, 14, 18);
    painter.setPen(StrokePen(colours.Ink));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(DocumentShape(document, 4));
    DrawTextLines(painter, QRectF(6.5, 9, 7, 8), 3, colours.Accent);
    DrawArrowToClipboard(painter, colours);
}

void DrawIndividualGrid(QPainter &painter, const TIconColours &colours)
{
    // A transparent header fill leaves this grid without a shaded top row.
    DrawGrid(painter, QRectF(3, 5, 22, 20), 3, 4, colours.Ink, Qt::transparent);
    QPainterPath plus;
    plus.moveTo(24, 17);
    plus.lineTo(24, 29);
    plus.moveTo(18, 23);
    plus.lineTo(30, 23);
    // The clearing pen is 2 + 2 × 1.5 = 5 wide around a plus drawn 3 wide, leaving 1 unit of gap
    // on each side.
    KnockOut(painter, plus, 1.5);
    painter.setPen(StrokePen(colours.Accent, 3.0));
    painter.drawPath(plus);
}

void DrawCopyFromGrid(QPainter &painter, const TIconColours &colours)
{
    DrawGrid(painter, QRectF(3, 3, 15, 14), 3, 3, colours.Accent, colours.AccentFill);
    DrawArrowToClipboard(painter, colours);
}

void DrawTestData(QPainter &painter, const TIconColours &colours)
{
    DrawGrid(painter, QRectF(3, 11, 20, 18), 3, 3, colours.Ink, Qt::transparent);
    painter.save();
    // The frame is moved to the die's centre and turned 14° counter-clockwise (a negative Qt
    // rotation on a y-down screen). save and restore confine both the transform and the tilted
    // knock-out to the die.
    painter.translate(21.5, 10.5);
    painter.rotate(-14);
    const QRectF die(-7, -7, 14, 14);
    KnockOut(painter, RoundedRect(die, 3));
    painter.setPen(StrokePen(colours.Accent));
    painter.setBrush(colours.AccentFill);
    painter.drawRoundedRect(die, 3, 3);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colours.Accent);
    for (QPointF pip : {QPointF(-3.2, -3.2), QPointF(0, 0), QPointF(3.2, 3.2)})
        painter.drawEllipse(pip, 1.5, 1.5);
    painter.restore();
}

void DrawIcon(QPainter &painter, TToolbarIcon icon, const TIconColours &colours)
{
    // Every enum value returns from its case; a value outside the enum draws nothing.
    switch (icon) {
    case ti_Recalc:
        return DrawRecalc(painter, colours);
    case ti_PasteToGrid:
        return DrawPasteToGrid(painter, colours);
    case ti_CopyResults:
        return DrawCopyResults(painter, colours);
    case ti_IndividualGrid:
        return DrawIndividualGrid(painter, colours);
    case ti_CopyFromGrid:
        return DrawCopyFromGrid(painter, colours);
    case ti_TestData:
        return DrawTestData(painter, colours);
    }
}

// Draws at whatever size and pixel ratio is asked for, so the pictures stay sharp on any screen.
class TToolbarIconEngine : public QIconEngine
{
public:
    TToolbarIconEngine(TToolbarIcon icon, const QPalette &palette)
        : FIcon(icon)
        , FPalette(palette)
    {
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        // A rect of 40 × 32 gives a side of 32, an x offset of 4 and a scale of 1. Antialiasing
        // keeps the curves and the half-unit lines smooth.
        const qreal side = std::min(rect.width(), rect.height());
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->translate(rect.x() + (rect.width() - side) / 2.0,
                           rect.y() + (rect.height() - side) / 2.0);
        painter->scale(side / GridSize, side / GridSize);
        DrawIcon(*painter, FIcon, ColoursFor(FPalette, mode));
        painter->restore();
    }

    // Qt asks for the size in device pixels and sets the pixel ratio on the result itself.
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap pixmap(size);
        // The transparent start lets the cleared knock-out areas and the space around the picture
        // show the toolbar behind them.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(), size), mode, state);
        return pixmap;
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        // These sizes fit the 32-unit grid exactly, though paint serves any size it is asked for.
        return {QSize(32, 32), QSize(64, 64)};
    }

    QIconEngine *clone() const override { return new TToolbarIconEngine(FIcon, FPalette); }
    QString key() const override { return QStringLiteral("TToolbarIconEngine"); }

private:
    TToolbarIcon FIcon;
    QPalette FPalette;
};

} // namespace

QIcon ToolbarIcon(TToolbarIcon icon, const QPalette &palette)
{
    // QIcon takes ownership of the engine.
    return QIcon(new TToolbarIconEngine(icon, palette));
}
