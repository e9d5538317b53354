/*
 * Draws one of three plots with a QPainter into a given rectangle and returns the points that
 * carry tooltips. The plots are a rater profile, a Bland-Altman plot and a forest plot of ICC
 * forms. PaintPlot is the entry point: it puts the font in pixel units, fills the background,
 * trims a margin and hands the rest to the painter chosen by content.Kind. Each painter first
 * calls DrawTitle, which moves the area's top down, then sets up a TFrame (through DrawAxes or
 * directly) and draws through it. NearestHit later searches the returned TPlotHit list for the hit
 * nearest the cursor.
 */
#include "ICCPlotPainter.h"

#include "WindowTexts.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace {

// Pixels trimmed from every side of the whole plot by PaintPlot, and kept clear to the right of
// each frame.
constexpr double Margin = 10.0;
// Markers and tooltips for every point only while there are this few of them.
constexpr std::size_t MaxMarkedPoints = 400;
// Cap on tooltip points. The profile keeps a hit per rater point only while raters times codings
// stays within it; the Bland-Altman plot stops adding point hits once the list reaches it.
constexpr std::size_t MaxHits = 20000;

// Both helpers convert the std::string from the shared formatters: Number uses the ICC value
// format, General the general one.
QString Number(double value, const TNumberFormat &format)
{
    return QString::fromStdString(FormatICCValue(value, format));
}

QString General(double value, const TNumberFormat &format)
{
    return QString::fromStdString(FormatGeneral(value, format));
}

// Eight colours told apart in light and dark palettes and by most colour-blind readers.
QColor SeriesColor(std::size_t index, bool dark)
{
    // Indexed modulo eight, so a ninth series repeats the first colour. In a dark palette each
    // colour is lightened to 130% so that it stands out on the dark base.
    static const QColor light[] = {"#0072b2", "#d55e00", "#009e73", "#cc79a7",
                                   "#e69f00", "#56b4e9", "#8c6d31", "#7f7f7f"};
    const QColor color = light[index % std::size(light)];
    return dark ? color.lighter(130) : color;
}

// Ticks at 1, 2 or 5 times a power of ten, about `count` of them over [low, high].
std::vector<double> NiceTicks(double low, double high, int count)
{
    std::vector<double> ticks;
    // An empty, reversed or non-finite range gives no ticks. This also keeps log10 below from
    // seeing zero or a negative spacing.
    if (!(high > low) || !std::isfinite(low) || !std::isfinite(high))
        return ticks;
    // raw is the spacing that exactly count ticks would have. A count below 1 is treated as 1.
    const double raw = (high - low) / std::max(count, 1);
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    // The step is the first of 1, 2, 5 or 10 times the power of ten that reaches raw. For low 0,
    // high 7 and count 6: raw is 1.167 and power is 1, so 1 is too small and the step is 2, giving
    // ticks 0, 2, 4 and 6.
    double step = power;
    for (double factor : {1.0, 2.0, 5.0, 10.0}) {
        step = factor * power;
        if (step >= raw)
            break;
    }
    // Starts at the first multiple of step at or above low. The tolerance keeps the top tick
    // despite accumulated rounding, and values within a billionth of a step of zero are written as
    // exactly 0 so the label does not read as a tiny number.
    for (double t = std::ceil(low / step) * step; t <= high + step * 1e-9; t += step)
        ticks.push_back(std::abs(t) < step * 1e-9 ? 0.0 : t);
    return ticks;
}

// Starts inverted (Low +inf, High -inf), so a range with no finite value has High below Low. NaN
// and infinite values are ignored by Add.
struct TRange
{
    double Low = std::numeric_limits<double>::infinity();
    double High = -std::numeric_limits<double>::infinity();

    void Add(double value)
    {
        if (std::isfinite(value)) {
            Low = std::min(Low, value);
            High = std::max(High, value);
        }
    }
    // Widened by a share of itself, never empty.
    TRange Padded(double share) const
    {
        // No finite value was added, so the range falls back to [0, 1].
        if (!(High >= Low))
            return {0.0, 1.0};
        // A single value is padded by half its magnitude, at least 0.5: 4 gives [2, 6] and 0 gives
        // [-0.5, 0.5]. Otherwise the pad is a share of the width: [0, 10] with 0.08 becomes [-0.8,
        // 10.8].
        const double pad = High > Low ? (High - Low) * share : std::max(std::abs(High), 1.0) * 0.5;
        return {Low - pad, High + pad};
    }
};

// Maps data to a plot rectangle.
class TFrame
{
public:
    // A linear map from the data ranges onto area. It divides by each range's width, so both
    // ranges need High above Low.
    TFrame(QRectF area, TRange x, TRange y)
        : FArea(area)
        , FX(x)
        , FY(y)
    {
    }
    double X(double x) const
    {
        return FArea.left() + (x - FX.Low) / (FX.High - FX.Low) * FArea.width();
    }
    double Y(double y) const
    {
        // Screen y grows downward, so the data's Low lands on the bottom edge and High on the top.
        return FArea.bottom() - (y - FY.Low) / (FY.High - FY.Low) * FArea.height();
    }
    QPointF At(double x, double y) const { return {X(x), Y(y)}; }
    const QRectF &Area() const { return FArea; }
    const TRange &XRange() const { return FX; }
    const TRange &YRange() const { return FY; }

private:
    QRectF FArea;
    TRange FX;
    TRange FY;
};

// Draws the title in bold, then the note in normal weight if there is one, and moves area's top
// below both plus a 4 px gap so that callers lay out the rest underneath. The painter is left with
// the non-bold font.
void DrawTitle(QPainter &painter, QRectF &area, const QString &title, const QString &note,
               const TPlotColors &colors)
{
    QFont font = painter.font();
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(colors.Text);
    const QFontMetricsF metrics(font);
    painter.drawText(QRectF(area.left(), area.top(), area.width(), metrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter, title);
    area.setTop(area.top() + metrics.height() + 2);
    font.setBold(false);
    painter.setFont(font);
    if (!note.isEmpty()) {
        const QFontMetricsF small(font);
        painter.drawText(QRectF(area.left(), area.top(), area.width(), small.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, note);
        area.setTop(area.top() + small.height() + 2);
    }
    area.setTop(area.top() + 4);
}

// Axes with ticks and labels; returns the frame inside them.
TFrame DrawAxes(QPainter &painter, const QRectF &area, TRange x, TRange y, const QString &xLabel,
                const QString &yLabel, const TPlotColors &colors, const TNumberFormat &format,
                bool xTicks = true)
{
    // The frame's left edge leaves room for the widest y tick label, a line height for the rotated
    // y label and 8 px. Its bottom leaves two line heights plus 8 for the x tick labels and the x
    // label.
    const QFontMetricsF metrics(painter.font());
    double labelWidth = 0.0;
    const auto yTicks = NiceTicks(y.Low, y.High, 6);
    for (double t : yTicks)
        labelWidth = std::max(labelWidth, metrics.horizontalAdvance(General(t, format)));
    const QRectF inner(area.left() + labelWidth + metrics.height() + 8, area.top(),
                       area.width() - labelWidth - metrics.height() - 8 - Margin,
                       area.height() - 2 * metrics.height() - 8);
    const TFrame frame(inner, x, y);
    // A pen width of 0 is a cosmetic hairline, one device pixel wide at any scale.
    painter.setPen(QPen(colors.Grid, 0));
    for (double t : yTicks) {
        const double py = frame.Y(t);
        painter.drawLine(QPointF(inner.left(), py), QPointF(inner.right(), py));
        // save and restore bring back the grid pen after each label is drawn in the text colour.
        painter.save();
        painter.setPen(colors.Text);
        painter.drawText(QRectF(area.left() + metrics.height() + 2, py - metrics.height() / 2,
                                labelWidth, metrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter, General(t, format));
        painter.restore();
    }
    // The profile passes false, because its x positions are coding slots rather than values.
    if (xTicks) {
        for (double t : NiceTicks(x.Low, x.High, 8)) {
            const double px = frame.X(t);
            painter.drawLine(QPointF(px, inner.top()), QPointF(px, inner.bottom()));
            painter.save();
            painter.setPen(colors.Text);
            painter.drawText(QRectF(px - 40, inner.bottom() + 2, 80, metrics.height()),
                             Qt::AlignHCenter | Qt::AlignTop, General(t, format));
            painter.restore();
        }
    }
    painter.setPen(QPen(colors.Text, 0));
    painter.drawRect(inner);
    painter.drawText(
        QRectF(inner.left(), area.bottom() - metrics.height(), inner.width(), metrics.height()),
        Qt::AlignHCenter | Qt::AlignVCenter, xLabel);
    // The y label is drawn rotated a quarter turn about a point at the area's left edge, level
    // with the frame's middle. In the rotated coordinates the label rectangle spans the frame's
    // height, centred on that point.
    painter.save();
    painter.translate(area.left(), inner.center().y());
    painter.rotate(-90);
    painter.drawText(QRectF(-inner.height() / 2, 0, inner.height(), metrics.height()),
                     Qt::AlignHCenter | Qt::AlignVCenter, yLabel);
    painter.restore();
    return frame;
}

// Translates an English text with Tr, using the content's language and the "PlotPainter" context.
QString Text(const TPlotContent &content, const char *english)
{
    return Tr(content.Language, "PlotPainter", english);
}

void DrawMessage(QPainter &painter, const QRectF &area, const QString &text,
                 const TPlotColors &colors)
{
    painter.setPen(colors.Text);
    painter.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, text);
}

// A rater without a name in RaterNames gets a numbered name counted from one, so rater 2 becomes
// "Rater 3".
QString RaterName(const TPlotContent &content, int32_t rater)
{
    if (rater >= 0 && rater < content.RaterNames.size())
        return content.RaterNames[rater];
    return Text(content, "Rater %1").arg(rater + 1);
}

// Draws one line per drawn rater across the codings in their chosen order, with the coding means
// on top and a legend column on the right.
std::vector<TPlotHit> PaintProfile(QPainter &painter, QRectF area, const TPlotContent &content,
                                   const TPlotColors &colors)
{
    const TRaterProfile &profile = content.Profile;
    QString note;
    // The shown step is total codings over shown codings, using integer division and at least 1.
    // For example, 2500 shown of 10000 reads "Every 4th coding shown: 2500 of 10000".
    if (profile.Sampled)
        note =
            Text(content, "Every %1th coding shown: %2 of %3")
                .arg(std::max<qsizetype>(
                    1, profile.TotalCodings / std::max<qsizetype>(1, std::ssize(profile.Codings))))
                .arg(profile.Codings.size())
                .arg(profile.TotalCodings);
    if (profile.SampledRaters)
        note += (note.isEmpty() ? QString() : QStringLiteral("; ")) +
                Text(content, "%1 of %2 raters drawn")
                    .arg(profile.Raters.size())
                    .arg(profile.TotalRaters);
    DrawTitle(painter, area, PlotTitle(content), note, colors);
    std::vector<TPlotHit> hits;
    // With no codings or no raters, only the title and a message are drawn, and there are no hits.
    if (profile.Codings.empty() || profile.Raters.empty()) {
        DrawMessage(painter, area, Text(content, "No scores to show."), colors);
        return hits;
    }
    // The legend takes a column on the right.
    const QFontMetricsF metrics(painter.font());
    double legendWidth = metrics.horizontalAdvance(Text(content, "Coding mean"));
    for (int32_t rater : profile.Raters)
        legendWidth = std::max(legendWidth, metrics.horizontalAdvance(RaterName(content, rater)));
    // The extra 30 px covers the 14 px sample line and the gaps around it.
    legendWidth += 30;
    const QRectF plotArea(area.left(), area.top(), area.width() - legendWidth, area.height());

    TRange y;
    for (const auto &scores : profile.Scores)
        for (double s : scores)
            y.Add(s);
    const std::size_t m = profile.Codings.size();
    // Coding p sits at x = p with half a slot on either side, so the end points stay off the
    // frame's edges. For example, m = 4 gives [-0.5, 3.5].
    const TRange x{-0.5, static_cast<double>(m) - 0.5};
    const TFrame frame =
        DrawAxes(painter, plotArea, x, y.Padded(0.08), Text(content, "Codings (ordered as chosen)"),
                 Text(content, "Score"), colors, content.Format, false);

    painter.save();
    // Clipping keeps lines and markers inside the frame's padded ranges.
    painter.setClipRect(frame.Area());
    // Antialiasing is used only up to 1600 codings, to limit drawing cost on large data.
    painter.setRenderHint(QPainter::Antialiasing, m <= MaxMarkedPoints * 4);
    const bool marked = m <= MaxMarkedPoints;
    // For example, 5 raters by 5000 codings makes 25000, which is over the cap: no rater points
    // get hits, and only the means do.
    const bool hitEach = m * profile.Raters.size() <= MaxHits;
    for (std::size_t r = 0; r < profile.Raters.size(); ++r) {
        const QColor color = SeriesColor(r, colors.Dark);
        // Wide pens over thousands of segments cost hundreds of milliseconds; hairlines do not.
        painter.setPen(QPen(color, marked ? 1.2 : 0.0));
        QPolygonF line;
        // Draws the pending run once it has two or more points, then empties it. A missing score
        // (NaN) ends the run so that no segment bridges the gap. A lone point between gaps shows
        // only as a marker, and only when markers are drawn.
        const auto flush = [&] {
            if (line.size() > 1)
                painter.drawPolyline(line);
            line.clear();
        };
        for (std::size_t p = 0; p < m; ++p) {
            // Scores is indexed by the rater's place in Raters, then by the coding's place in
            // Codings.
            const double s = profile.Scores[r][p];
            if (std::isnan(s)) {
                flush();
                continue;
            }
            const QPointF at = frame.At(static_cast<double>(p), s);
            line << at;
            if (hitEach)
                hits.push_back({at, Text(content, "%1, coding %2: %3")
                                        .arg(RaterName(content, profile.Raters[r]),
                                             QString::number(profile.Codings[p] + 1),
                                             General(s, content.Format))});
        }
        flush();
        if (marked) {
            painter.setBrush(color);
            for (std::size_t p = 0; p < m; ++p) {
                if (!std::isnan(profile.Scores[r][p]))
                    painter.drawEllipse(frame.At(static_cast<double>(p), profile.Scores[r][p]), 2.5,
                                        2.5);
            }
            painter.setBrush(Qt::NoBrush);
        }
    }
    // The coding mean on top, thick, in the text colour.
    painter.setPen(QPen(colors.Text, marked ? 3.0 : 0.0));
    QPolygonF means;
    for (std::size_t p = 0; p < m; ++p) {
        // Missing means are skipped without breaking the polyline, so the mean line joins across
        // them, unlike the rater lines.
        if (std::isnan(profile.CodingMeans[p]))
            continue;
        const QPointF at = frame.At(static_cast<double>(p), profile.CodingMeans[p]);
        means << at;
        // Mean hits are added while the list is under twice MaxHits.
        if (hits.size() < MaxHits * 2)
            hits.push_back({at, Text(content, "Coding %1: mean %2")
                                    .arg(profile.Codings[p] + 1)
                                    .arg(Number(profile.CodingMeans[p], content.Format))});
    }
    painter.drawPolyline(means);
    // Drops the clip and the antialiasing setting before the legend is drawn outside the frame.
    painter.restore();

    // Legend
    double ly = area.top() + 4;
    const double lx = area.right() - legendWidth + 10;
    painter.setPen(QPen(colors.Text, 3.0));
    painter.drawLine(QPointF(lx, ly + metrics.height() / 2),
                     QPointF(lx + 14, ly + metrics.height() / 2));
    painter.drawText(QPointF(lx + 18, ly + metrics.ascent()), Text(content, "Coding mean"));
    ly += metrics.height() + 2;
    // Entries stop once the next one would pass the bottom. Raters beyond that are still plotted
    // but go unnamed in the legend.
    for (std::size_t r = 0; r < profile.Raters.size() && ly < area.bottom() - metrics.height();
         ++r) {
        painter.setPen(QPen(SeriesColor(r, colors.Dark), 2.0));
        painter.drawLine(QPointF(lx, ly + metrics.height() / 2),
                         QPointF(lx + 14, ly + metrics.height() / 2));
        painter.setPen(colors.Text);
        painter.drawText(QPointF(lx + 18, ly + metrics.ascent()),
                         RaterName(content, profile.Raters[r]));
        ly += metrics.height() + 2;
    }
    return hits;
}

// Plots rater A's score minus the second score against their mean for each coding, with the bias
// and both limits of agreement drawn as lines over bands showing their confidence intervals.
std::vector<TPlotHit> PaintBlandAltman(QPainter &painter, QRectF area, const TPlotContent &content,
                                       const TPlotColors &colors)
{
    const TBlandAltman &plot = content.BlandAltman;
    const TNumberFormat &format = content.Format;
    // The BlandAltmanOthers value in RaterB stands for the mean of the other raters instead of a
    // single rater.
    const QString second = plot.RaterB == BlandAltmanOthers ? Text(content, "mean of the others")
                                                            : RaterName(content, plot.RaterB);
    const QString first = RaterName(content, plot.RaterA);
    // U+2212 is the typographic minus sign.
    QString note = first + QStringLiteral(" \u2212 ") + second;
    if (plot.Defined) {
        note += Text(content, "; n = %1 codings; %2 outside the limits of agreement")
                    .arg(plot.Pairs)
                    .arg(plot.Outside);
        if (plot.Sampled)
            note += Text(content, "; %1 of %2 points shown (even sample)")
                        .arg(plot.Means.size())
                        .arg(plot.Pairs);
    }
    DrawTitle(painter, area, PlotTitle(content), note, colors);
    std::vector<TPlotHit> hits;
    if (!plot.Defined) {
        DrawMessage(painter, area,
                    Text(content, "Fewer than 2 codings scored by both: no limits of agreement."),
                    colors);
        return hits;
    }
    const QFontMetricsF metrics(painter.font());
    // The right-hand label column is sized to a sample label, not to the actual values.
    const double labelWidth = metrics.horizontalAdvance(QStringLiteral("+1.96 SD: 00000.000")) + 8;
    const QRectF plotArea(area.left(), area.top(), area.width() - labelWidth, area.height());
    TRange x;
    TRange y;
    for (double v : plot.Means)
        x.Add(v);
    for (double v : plot.Differences)
        y.Add(v);
    // The y range also takes in every interval end, so each line's band fits inside the frame.
    for (const TEstimateCI *line : {&plot.Bias, &plot.LowerLimit, &plot.UpperLimit}) {
        y.Add(line->Lower);
        y.Add(line->Upper);
    }
    const TFrame frame = DrawAxes(painter, plotArea, x.Padded(0.05), y.Padded(0.08),
                                  Text(content, "Mean of %1 and %2").arg(first, second),
                                  Text(content, "Difference"), colors, format);
    const QRectF &inner = frame.Area();
    painter.save();
    painter.setClipRect(inner);
    const QColor accent = colors.Accent;
    // Bias is drawn solid; the limits are dashed and labelled with Z rounded to two decimals, so a
    // Z of 1.959964 reads "+1.96 SD".
    const struct
    {
        const TEstimateCI *Line;
        QString Label;
        Qt::PenStyle Style;
    } lines[] = {
        {&plot.Bias, Text(content, "Bias"), Qt::SolidLine},
        {&plot.UpperLimit,
         Text(content, "+%1 SD").arg(General(std::round(plot.Z * 100.0) / 100.0, format)),
         Qt::DashLine},
        {&plot.LowerLimit,
         Text(content, "\u2212%1 SD").arg(General(std::round(plot.Z * 100.0) / 100.0, format)),
         Qt::DashLine}};
    // Each line gets a translucent band from its interval's Lower to Upper, then the line itself
    // at its Value.
    for (const auto &line : lines) {
        QColor band = accent;
        band.setAlpha(45);
        painter.fillRect(QRectF(QPointF(inner.left(), frame.Y(line.Line->Upper)),
                                QPointF(inner.right(), frame.Y(line.Line->Lower))),
                         band);
        painter.setPen(QPen(accent, 1.5, line.Style));
        painter.drawLine(QPointF(inner.left(), frame.Y(line.Line->Value)),
                         QPointF(inner.right(), frame.Y(line.Line->Value)));
    }
    painter.setPen(QPen(colors.Grid, 1.0, Qt::DotLine));
    // A dotted line marks a difference of zero.
    painter.drawLine(QPointF(inner.left(), frame.Y(0.0)), QPointF(inner.right(), frame.Y(0.0)));
    painter.setRenderHint(QPainter::Antialiasing, plot.Means.size() <= MaxMarkedPoints * 4);
    const QColor pointColor = SeriesColor(0, colors.Dark);
    // Points shrink from radius 3 to 1.5 above 400 points.
    const double radius = plot.Means.size() <= MaxMarkedPoints ? 3.0 : 1.5;
    for (std::size_t i = 0; i < plot.Means.size(); ++i) {
        const QPointF at = frame.At(plot.Means[i], plot.Differences[i]);
        // A point counts as outside only when strictly beyond a limit's value; such points take
        // the second series colour.
        const bool outside = plot.Differences[i] < plot.LowerLimit.Value ||
                             plot.Differences[i] > plot.UpperLimit.Value;
        painter.setPen(Qt::NoPen);
        painter.setBrush(outside ? SeriesColor(1, colors.Dark) : pointColor);
        painter.drawEllipse(at, radius, radius);
        if (hits.size() < MaxHits)
            hits.push_back(
                {at, Text(content, "Coding %1: mean %2, difference %3")
                         .arg(plot.PointCodings[i] + 1)
                         .arg(Number(plot.Means[i], format), Number(plot.Differences[i], format))});
    }
    painter.restore();
    // The lines' values beside the frame, with their intervals in the tooltips.
    painter.setPen(colors.Text);
    for (const auto &line : lines) {
        const QPointF at(inner.right() + 4, frame.Y(line.Line->Value));
        painter.drawText(
            QRectF(at.x(), at.y() - metrics.height() / 2, labelWidth, metrics.height()),
            Qt::AlignLeft | Qt::AlignVCenter,
            line.Label + QStringLiteral(": ") + Number(line.Line->Value, format));
        // Each line's hit sits at the frame's horizontal centre on the line, so hovering mid-line
        // shows its interval.
        hits.push_back(
            {QPointF(inner.center().x(), at.y()),
             Text(content, "%1 %2, %3% CI %4 to %5")
                 .arg(line.Label, Number(line.Line->Value, format),
                      General(plot.Confidence * 100.0, format), Number(line.Line->Lower, format),
                      Number(line.Line->Upper, format))});
    }
    return hits;
}

// Series after the first take another shape, so that they differ in grey print as well.
void DrawForestMarker(QPainter &painter, QPointF at, double half, std::size_t series)
{
    if (series % 2 == 0)
        painter.drawRect(QRectF(at.x() - half, at.y() - half, 2 * half, 2 * half));
    else
        painter.drawEllipse(at, half * 1.15, half * 1.15);
}

// One line naming each method with its marker, where more than one is shown.
void DrawForestLegend(QPainter &painter, QRectF &area, const TForestPlot &plot,
                      const TPlotColors &colors)
{
    const QFontMetricsF metrics(painter.font());
    double x = area.left();
    const double cy = area.top() + metrics.height() / 2;
    for (std::size_t s = 0; s < plot.Series.size(); ++s) {
        const TForestSeries &series = plot.Series[s];
        // Falls back to the method's name when the series has no legend text.
        const QString text =
            QString::fromStdString(series.Legend.empty() ? series.Method : series.Legend);
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(Qt::NoPen);
        painter.setBrush(SeriesColor(s, colors.Dark));
        DrawForestMarker(painter, QPointF(x + 5, cy), 4.5, s);
        painter.restore();
        painter.setPen(colors.Text);
        const double width = metrics.horizontalAdvance(text);
        painter.drawText(QRectF(x + 14, area.top(), width + 2, metrics.height()),
                         Qt::AlignLeft | Qt::AlignVCenter, text);
        x += 14 + width + 20;
    }
    area.setTop(area.top() + metrics.height() + 4);
}

// Draws one row for each form and series, grouped by form in ICCFormKinds order from the top, over
// Koo and Li's bands. Within a group, the rows follow the order of the series.
std::vector<TPlotHit> PaintForest(QPainter &painter, QRectF area, const TPlotContent &content,
                                  const TPlotColors &colors)
{
    const TForestPlot &plot = content.Forest;
    const TNumberFormat &format = content.Format;
    const QString note = Text(content, "%1% confidence intervals; bands after Koo and Li (2016)")
                             .arg(General(plot.Confidence * 100.0, format));
    DrawTitle(painter, area, PlotTitle(content), note, colors);
    // The legend and the method suffixes in tooltips appear only when there is more than one
    // series.
    const bool methods = plot.Series.size() > 1;
    if (methods)
        DrawForestLegend(painter, area, plot, colors);
    std::vector<TPlotHit> hits;
    const QFontMetricsF metrics(painter.font());
    // Each form is labelled once; the legend tells its methods' rows apart.
    const double labelWidth = metrics.horizontalAdvance(QStringLiteral("ICC(A,k)")) + 16;

    // Starting from [0, 1] keeps 0 and 1 in view. Defined values are added, with anything below -1
    // counted as -1.
    TRange x{0.0, 1.0};
    for (const TForestSeries &series : plot.Series)
        for (const TICCForm &form : series.Forms)
            for (const TICCValue *value : {&form.Estimate, &form.Lower, &form.Upper})
                if (value->Defined)
                    x.Add(std::max(value->Value, -1.0));
    // Low is rounded down to a tenth and High is fixed at 1, so a lowest value of -0.23 gives an
    // axis from -0.3 to 1.
    x.Low = std::floor(x.Low * 10.0) / 10.0;
    x.High = 1.0;
    const std::size_t rows = ICCFormKinds.size() * plot.Series.size();
    // Above the frame there is room for the band names; below it, room for the tick labels and the
    // axis label.
    const QRectF inner(area.left() + labelWidth, area.top() + metrics.height() + 4,
                       area.width() - labelWidth - Margin,
                       area.height() - 3 * metrics.height() - 12);
    // The y scale runs from 0 to rows, so row i is centred at rows - i - 0.5 and row 0 sits at the
    // top.
    const TFrame frame(inner, x, {0.0, static_cast<double>(rows)});

    // Koo and Li's bands behind everything, named along the top.
    const double edges[] = {x.Low, 0.5, 0.75, 0.9, 1.0};
    const QColor bandColors[] = {QColor(214, 39, 40), QColor(255, 127, 14), QColor(44, 160, 44),
                                 QColor(23, 120, 60)};
    const QString bandNames[] = {Text(content, "poor"), Text(content, "moderate"),
                                 Text(content, "good"), Text(content, "excellent")};
    for (int b = 0; b < 4; ++b) {
        const double from = std::max(edges[b], x.Low);
        if (edges[b + 1] <= from)
            continue;
        QColor band = bandColors[b];
        band.setAlpha(colors.Dark ? 70 : 45);
        const QRectF rect(QPointF(frame.X(from), inner.top()),
                          QPointF(frame.X(edges[b + 1]), inner.bottom()));
        painter.fillRect(rect, band);
        painter.setPen(colors.Text);
        painter.drawText(QRectF(rect.left(), area.top(), rect.width(), metrics.height()),
                         Qt::AlignHCenter | Qt::AlignVCenter,
                         metrics.elidedText(bandNames[b], Qt::ElideRight, rect.width()));
    }
    painter.setPen(QPen(colors.Grid, 0));
    for (double t : NiceTicks(x.Low, x.High, 8)) {
        const double px = frame.X(t);
        painter.drawLine(QPointF(px, inner.top()), QPointF(px, inner.bottom()));
        painter.save();
        painter.setPen(colors.Text);
        painter.drawText(QRectF(px - 30, inner.bottom() + 2, 60, metrics.height()),
                         Qt::AlignHCenter | Qt::AlignTop, General(t, format));
        painter.restore();
    }
    // A dotted line marks an ICC of zero.
    painter.setPen(QPen(colors.Text, 1.0, Qt::DotLine));
    painter.drawLine(QPointF(frame.X(0.0), inner.top()), QPointF(frame.X(0.0), inner.bottom()));
    painter.drawText(
        QRectF(inner.left(), area.bottom() - metrics.height(), inner.width(), metrics.height()),
        Qt::AlignHCenter | Qt::AlignVCenter, Text(content, "ICC"));

    painter.setRenderHint(QPainter::Antialiasing, true);
    const std::size_t perForm = plot.Series.size();
    const double rowHeight = inner.height() / static_cast<double>(rows);
    // Labels and markers shrink where the rows are too close for them.
    QFont labelFont = painter.font();
    // When a form's group of rows is shorter than a text line, its label font is cut to 90% of the
    // group height, but not below 7 px.
    const double groupHeight = rowHeight * static_cast<double>(perForm);
    if (groupHeight < metrics.height())
        labelFont.setPixelSize(std::max(7, static_cast<int>(groupHeight * 0.9)));
    // Markers scale with row height relative to 12 px, kept between 0.45 and 1. For example, a 6
    // px row gives 0.5.
    const double markerScale = std::clamp(rowHeight / 12.0, 0.45, 1.0);
    std::size_t row = 0;
    for (std::size_t f = 0; f < ICCFormKinds.size(); ++f) {
        const bool chosen = ICCFormKinds[f] == content.ChosenForm;
        // perForm equals groupHeight / rowHeight, so the centre sits perForm/2 rows below the
        // group's top. With 12 rows, 2 series and f = 1, the group's top is at 10 and its centre
        // at 9.
        const double groupCentre =
            frame.Y(static_cast<double>(rows - f * perForm) - groupHeight / rowHeight / 2.0);
        // The chosen form's group is tinted across the whole plot width, including the label
        // column.
        if (chosen) {
            QColor mark = colors.Accent;
            mark.setAlpha(40);
            painter.fillRect(QRectF(area.left(), groupCentre - groupHeight / 2,
                                    area.width() - Margin, groupHeight),
                             mark);
        }
        QFont font = labelFont;
        font.setBold(chosen);
        painter.setFont(font);
        painter.setPen(chosen ? colors.Accent : colors.Text);
        // The form's name is drawn once, centred on its group. The bold font is used only for this
        // name.
        const QString name = QString::fromLatin1(ICCFormName(ICCFormKinds[f]));
        painter.drawText(QRectF(area.left(), groupCentre - metrics.height() / 2, labelWidth - 8,
                                metrics.height()),
                         Qt::AlignRight | Qt::AlignVCenter, name);
        font.setBold(false);
        painter.setFont(font);
        for (std::size_t s = 0; s < perForm; ++s, ++row) {
            const TForestSeries &series = plot.Series[s];
            const TICCForm &form = series.Forms[f];
            const double cy = frame.Y(static_cast<double>(rows - row) - 0.5);
            QString label = name;
            if (methods)
                label += QLatin1Char(' ') + QString::fromStdString(series.Method);
            // An undefined estimate is shown as text across the row, with no marker and no hit.
            if (!form.Estimate.Defined) {
                painter.setPen(colors.Text);
                painter.drawText(QRectF(inner.left() + 6, cy - metrics.height() / 2,
                                        inner.width() - 12, metrics.height()),
                                 Qt::AlignLeft | Qt::AlignVCenter,
                                 (methods
                                      ? QString::fromStdString(series.Method) + QStringLiteral(": ")
                                      : QString()) +
                                     Text(content, "undefined"));
                continue;
            }
            // Beside another method the colour names the method; the row's mark names the choice.
            const QColor color = chosen && !methods ? colors.Accent : SeriesColor(s, colors.Dark);
            const double width = chosen ? 3.0 : 1.8;
            painter.setPen(QPen(color, width));
            const double tick = 4.0 * markerScale;
            QString interval;
            if (form.Lower.Defined && form.Upper.Defined) {
                // A lower end below the axis minimum is drawn from x.Low, both for the line and
                // its end tick.
                const double lo = std::max(form.Lower.Value, x.Low);
                painter.drawLine(QPointF(frame.X(lo), cy), QPointF(frame.X(form.Upper.Value), cy));
                for (double end : {lo, form.Upper.Value})
                    painter.drawLine(QPointF(frame.X(end), cy - tick),
                                     QPointF(frame.X(end), cy + tick));
                interval =
                    Text(content, ", %1% CI %2 to %3")
                        .arg(General(plot.Confidence * 100.0, format),
                             Number(form.Lower.Value, format), Number(form.Upper.Value, format));
            }
            // The estimate marker is likewise kept at or above the axis minimum, but its tooltip
            // shows the true value.
            const QPointF at(frame.X(std::max(form.Estimate.Value, x.Low)), cy);
            const double half = (chosen ? 6.0 : 4.5) * markerScale;
            painter.setPen(Qt::NoPen);
            painter.setBrush(color);
            DrawForestMarker(painter, at, half, s);
            painter.setBrush(Qt::NoBrush);
            hits.push_back({at, label + QStringLiteral(" = ") +
                                    Number(form.Estimate.Value, format) + interval});
        }
    }
    painter.setPen(QPen(colors.Text, 0));
    painter.drawRect(inner);
    return hits;
}

} // namespace

// A palette counts as dark when its Base colour's lightness is under one half. The grid colour is
// then a darkened text colour, or else translucent black, and each mode gets its own accent.
TPlotColors TPlotColors::FromPalette(const QPalette &palette)
{
    TPlotColors colors;
    colors.Background = palette.color(QPalette::Base);
    colors.Text = palette.color(QPalette::Text);
    colors.Dark = colors.Background.lightnessF() < 0.5;
    colors.Grid = colors.Dark ? colors.Text.darker(250) : QColor(0, 0, 0, 40);
    colors.Accent = colors.Dark ? QColor(255, 200, 60) : QColor(160, 40, 160);
    return colors;
}

// The forest title is also what any Kind outside the listed cases gets.
QString PlotTitle(const TPlotContent &content)
{
    switch (content.Kind) {
    case TPlotKind::pk_Profile:
        return Text(content, "Rater profile");
    case TPlotKind::pk_BlandAltman:
        return Text(content, "Bland-Altman plot");
    case TPlotKind::pk_Forest:
        break;
    }
    return Text(content, "ICC forms with confidence intervals");
}

std::vector<TPlotHit> PaintPlot(QPainter &painter, const QRectF &area, const TPlotContent &content,
                                const TPlotColors &colors)
{
    // save and restore around the whole drawing return the caller's painter state, font included.
    painter.save();
    // Sizes in the plot's own units, so that a 1200 dpi PDF lays it out as the screen does.
    QFont font = painter.font();
    // A point-size font is converted to pixels at 96 per inch, so 9 pt becomes 12 px. Later sizes
    // then follow the painter's coordinates instead of the device's resolution.
    if (font.pixelSize() <= 0)
        font.setPixelSize(std::max(1, qRound(font.pointSizeF() * 96.0 / 72.0)));
    painter.setFont(font);
    painter.fillRect(area, colors.Background);
    const QRectF inner = area.adjusted(Margin, Margin, -Margin, -Margin);
    std::vector<TPlotHit> hits;
    switch (content.Kind) {
    case TPlotKind::pk_Profile:
        hits = PaintProfile(painter, inner, content, colors);
        break;
    case TPlotKind::pk_BlandAltman:
        hits = PaintBlandAltman(painter, inner, content, colors);
        break;
    case TPlotKind::pk_Forest:
        hits = PaintForest(painter, inner, content, colors);
        break;
    }
    painter.restore();
    return hits;
}

// Scans every hit, comparing squared distances with the squared radius. Ties go to the later hit
// because of the <= test. Returns null when no hit lies within radius. The pointer points into
// hits and stays valid only while that vector is unchanged.
const TPlotHit *NearestHit(const std::vector<TPlotHit> &hits, QPointF at, double radius)
{
    const TPlotHit *nearest = nullptr;
    double best = radius * radius;
    for (const TPlotHit &hit : hits) {
        const QPointF d = hit.At - at;
        const double distance = d.x() * d.x() + d.y() * d.y();
        if (distance <= best) {
            best = distance;
            nearest = &hit;
        }
    }
    return nearest;
}
