#pragma once

#include <QColor>
#include <QLabel>

// One link whose text is its address: link and hover colours of its own, cut with an ellipsis
// when the label is too narrow, and opened in the system's browser when clicked.
class TWebLinkLabel : public QLabel
{
    Q_OBJECT

public:
    explicit TWebLinkLabel(const QString &address, QWidget *parent = nullptr);

    QString Address() const { return FAddress; }
    void SetLinkColors(const QColor &link, const QColor &hover);
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void UpdateText();

    QString FAddress;
    QColor FLinkColor;
    QColor FHoverColor;
    bool FHovered = false;
};
