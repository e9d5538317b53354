#pragma once

#include <QColor>
#include <QLabel>

// One link showing its address: link and hover colours of its own, cut with an ellipsis when the
// label is too narrow, and opened in the system's browser when clicked.
class TWebLinkLabel : public QLabel
{
    Q_OBJECT

public:
    TWebLinkLabel(const QString &address, const QString &text, QWidget *parent = nullptr);

    QString Address() const { return FAddress; }
    void SetLinkColors(const QColor &link, const QColor &hover);
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void UpdateText();

    QString FAddress;
    QString FText;
    QColor FLinkColor;
    QColor FHoverColor;
    bool FHovered = false;
};
