#include "NoticeBar.h"

#include "WindowTexts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

TNoticeBar::TNoticeBar(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("NoticeBar"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    // A wash of the highlight colour, readable on light and dark themes alike.
    QPalette colors = palette();
    QColor wash = colors.color(QPalette::Highlight);
    wash.setAlphaF(0.18F);
    colors.setColor(QPalette::Window, wash);
    setPalette(colors);

    // The text takes the whole width; the answers sit on a line of their own below it.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 4, 4, 4);
    layout->setSpacing(2);
    auto *textLine = new QHBoxLayout;
    FText = new QLabel(this);
    FText->setObjectName(QStringLiteral("NoticeText"));
    FText->setWordWrap(true);
    FText->setTextFormat(Qt::PlainText);
    textLine->addWidget(FText, 1);
    FClose = new QToolButton(this);
    FClose->setObjectName(QStringLiteral("NoticeClose"));
    FClose->setAutoRaise(true);
    FClose->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    FClose->setToolTip(WindowText(TWindowText::wt_DismissNotice, defaultLang));
    connect(FClose, &QToolButton::clicked, this, &TNoticeBar::Dismiss);
    textLine->addWidget(FClose, 0, Qt::AlignTop);
    layout->addLayout(textLine);
    FAnswers = new QHBoxLayout;
    layout->addLayout(FAnswers);
    hide();
}

void TNoticeBar::ShowNotice(const QStringList &lines, std::vector<TAnswer> answers)
{
    // An answer may show the next notice from its own click: its button goes later.
    while (QLayoutItem *item = FAnswers->takeAt(0)) {
        if (QWidget *button = item->widget()) {
            button->hide();
            button->deleteLater();
        }
        delete item;
    }
    FText->setText(lines.join(u'\n'));
    for (TAnswer &answer : answers) {
        auto *button = new QPushButton(answer.Caption, this);
        button->setObjectName(answer.ObjectName);
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QPushButton::clicked, this, [this, run = std::move(answer.Run)] {
            hide();
            run();
        });
        FAnswers->addWidget(button);
    }
    if (!answers.empty())
        FAnswers->addStretch(1);
    show();
}

void TNoticeBar::Dismiss()
{
    hide();
}

QString TNoticeBar::Text() const
{
    return isHidden() ? QString() : FText->text();
}

void TNoticeBar::SetCloseCaption(const QString &caption)
{
    FClose->setToolTip(caption);
}
