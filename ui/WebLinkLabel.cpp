/*
 * A label that shows a link text cut with an ellipsis to the width it has, in a colour that
 * depends on hover and is lightened on dark windows. Changes of size, palette, font, hover state
 * or link colours each rebuild its rich text through UpdateText. The Ignored size policy and a
 * minimum width of zero let layouts shrink it below its text, which is when the eliding applies.
 */
#include "WebLinkLabel.h"

#include <QEvent>
#include <QFontMetrics>

#include <algorithm>

TWebLinkLabel::TWebLinkLabel(const QString &address, const QString &text, QWidget *parent)
    : QLabel(parent)
    , FAddress(address)
    , FText(text)
    , FLinkColor(37, 58, 118)
    , FHoverColor(49, 77, 157)
{
    setTextFormat(Qt::RichText);
    setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    setOpenExternalLinks(true);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setToolTip(address);
    connect(this, &QLabel::linkHovered, this, [this](const QString &link) {
        // The label treats an empty link as the pointer having left it.
        FHovered = !link.isEmpty();
        UpdateText();
    });
    UpdateText();
}

void TWebLinkLabel::SetLinkColors(const QColor &link, const QColor &hover)
{
    FLinkColor = link;
    FHoverColor = hover;
    UpdateText();
}

QSize TWebLinkLabel::minimumSizeHint() const
{
    return {0, QLabel::minimumSizeHint().height()};
}

void TWebLinkLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    UpdateText();
}

void TWebLinkLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange)
        UpdateText();
}

void TWebLinkLabel::UpdateText()
{
    // On a very narrow label the room can be negative, so it is clamped to 0.
    const int room = contentsRect().width() - 2 * margin();
    const QString shown = fontMetrics().elidedText(FText, Qt::ElideRight, std::max(room, 0));
    QColor color = FHovered ? FHoverColor : FLinkColor;
    // The dark blues of the link vanish on a dark window; keep their hue, raise their lightness.
    if (palette().color(QPalette::Window).lightness() < 110)
        color = color.lighter(220);
    // Both the address and the shown text are HTML-escaped, so quotes or angle brackets in them
    // cannot break the markup.
    setText(QStringLiteral("<a href=\"%1\" style=\"color:%2;\">%3</a>")
                .arg(FAddress.toHtmlEscaped(), color.name(), shown.toHtmlEscaped()));
}
