#include "ReportPrinter.h"

#include <QAbstractTextDocumentLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPalette>
#include <QTextDocument>

namespace {

// The text is laid out in these units per inch whatever the device's resolution.
constexpr double LayoutDpi = 96.0;

} // namespace

void PaintReport(QPagedPaintDevice &device, const QString &html,
                 const std::vector<TPlotContent> &plots)
{
    QPainter painter(&device);
    const double scale = device.logicalDpiX() / LayoutDpi;
    painter.scale(scale, scale);
    const QSizeF page(device.width() / scale, device.height() / scale);

    QTextDocument document;
    document.setDocumentMargin(0);
    document.setHtml(html);
    document.setPageSize(page);
    const int pages = document.pageCount();
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, Qt::black);
    for (int p = 0; p < pages; ++p) {
        if (p > 0)
            device.newPage();
        painter.save();
        const QRectF clip(0, p * page.height(), page.width(), page.height());
        painter.translate(0, -clip.top());
        painter.setClipRect(clip);
        context.clip = clip;
        document.documentLayout()->draw(&painter, context);
        painter.restore();
    }

    // Paper is light, whatever the screen's palette.
    const TPlotColors colors = TPlotColors::FromPalette(QPalette(Qt::black, Qt::white));
    const double height = page.height() / 2.0 - 10.0;
    for (std::size_t i = 0; i < plots.size(); ++i) {
        if (i % 2 == 0)
            device.newPage();
        const QRectF area(0, static_cast<double>(i % 2) * (height + 20.0), page.width(), height);
        PaintPlot(painter, area, plots[i], colors);
    }
}
