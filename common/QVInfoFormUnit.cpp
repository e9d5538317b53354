#include "QVInfoFormUnit.h"

#include "InfoFormArtwork.h"
#include "RaterixConfig.h"

#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QToolButton>

namespace {

const QString WebAddress = QStringLiteral(RATERIX_WEB_ADDRESS);
const QString WebText = QStringLiteral(RATERIX_WEB_ADDRESS_TEXT);

QFont PixelFont(const QStringList &families, int pixels, bool bold = false)
{
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QFont ArialFont(int pixels, bool bold = false)
{
    return PixelFont(
        {QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("Helvetica")},
        pixels, bold);
}

QFont NarrowFont(int pixels)
{
    QFont font =
        PixelFont({QStringLiteral("Arial Narrow"), QStringLiteral("Liberation Sans Narrow"),
                   QStringLiteral("DejaVu Sans Condensed")},
                  pixels, true);
    font.setStretch(QFont::Condensed);
    return font;
}

// The window keeps its white look whatever the desktop theme, so its colours are fixed.
QPalette InfoPalette()
{
    QPalette palette;
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::Button, QColor(240, 242, 247));
    palette.setColor(QPalette::ButtonText, Qt::black);
    palette.setColor(QPalette::Link, BrandBlue);
    return palette;
}

QLabel *NewLabel(QWidget *parent, const char *name, QPoint position, const QFont &font,
                 const QColor &colour = Qt::black)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->move(position);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

QLabel *NewPicture(QWidget *parent, const char *name)
{
    auto *picture = new QLabel(parent);
    picture->setObjectName(QString::fromLatin1(name));
    picture->setGeometry(0, 0, TQVInfoForm::ClientWidth, TQVInfoForm::ClientHeight);
    return picture;
}

QString WeblinkHtml(const QColor &colour)
{
    return QStringLiteral("<a href=\"%1\" style=\"color:%2\">%3</a>")
        .arg(WebAddress, colour.name(), WebText);
}

void SetLabelText(QLabel *label, const QString &text)
{
    label->setText(text);
    label->adjustSize();
}

} // namespace

TQVInfoForm::TQVInfoForm(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint)
{
    setPalette(InfoPalette());
    setFont(
        PixelFont({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif")}, 11));
    setFixedSize(ClientWidth, ClientHeight);
    CreateControls();
    PaintArtwork();
    CenterOnScreen();
    FormCreate();
}

void TQVInfoForm::CreateControls()
{
    // Created first, so the labels lie above them.
    ImageGeneralAboutScreen = NewPicture(this, "ImageGeneralAboutScreen");
    ImageGeneralAboutScreen->hide();
    ImageBackGroundNone = NewPicture(this, "ImageBackGroundNone");
    CreateTextLabels();

    ButtonClose = new QToolButton(this);
    ButtonClose->setObjectName(QStringLiteral("ButtonClose"));
    ButtonClose->setGeometry(461, 3, 24, 23);
    ButtonClose->setAutoRaise(true);
    ButtonClose->setFocusPolicy(Qt::NoFocus);
    ButtonClose->setIcon(CloseCrossIcon());
    ButtonClose->setIconSize(QSize(16, 16));
    connect(ButtonClose, &QToolButton::clicked, this, &TQVInfoForm::ButtonCloseClick);
}

void TQVInfoForm::CreateTextLabels()
{
    LabelFreeProductName =
        NewLabel(this, "LabelFreeProductName", QPoint(23, 82), NarrowFont(35), BrandBlue);
    LabelBenchrowVersion = NewLabel(this, "LabelBenchrowVersion", QPoint(25, 142), ArialFont(11));
    LabelProgramVersion = NewLabel(this, "LabelProgramVersion", QPoint(25, 159), ArialFont(11));
    LabelAdditionalVersionInfo =
        NewLabel(this, "LabelAdditionalVersionInfo", QPoint(25, 176), ArialFont(11));
    LabelAdditionalVersionInfo->resize(168, 92);
    LabelAdditionalVersionInfo->setWordWrap(true);
    LabelAdditionalVersionInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LabelDebugVersion =
        NewLabel(this, "LabelDebugVersion", QPoint(223, 239), ArialFont(24, true), Qt::red);

    LabelWeblink = NewLabel(this, "LabelWeblink", QPoint(25, 323), font());
    LabelWeblink->setTextFormat(Qt::RichText);
    // Mouse only: a keyboard-focusable link would draw a focus frame on the splash.
    LabelWeblink->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    LabelWeblink->setOpenExternalLinks(true);
    SetLabelText(LabelWeblink, WeblinkHtml(BrandBlue));
    connect(LabelWeblink, &QLabel::linkHovered, this, &TQVInfoForm::LabelWeblinkHovered);

    LabelCopyright = NewLabel(this, "LabelCopyright", QPoint(25, 342), font(), QColor(90, 97, 114));
}

// tr(): the main window serves it from the catalogue of the language it applied last.
void TQVInfoForm::ApplyTexts()
{
    SetLabelText(LabelDebugVersion, tr("DEBUG VERSION"));
    SetLabelText(LabelBenchrowVersion, tr("Benchrow Version %1").arg(FBenchrowVersion));
    SetLabelText(LabelProgramVersion, tr("Program Version %1").arg(FProgramVersion));
    SetLabelText(LabelCopyright,
                 tr("\u00A9 2015 Quenvar International GmbH. All rights reserved."));
}

void TQVInfoForm::FormCreate()
{
    SetInfoFormType(ift_None);
    SetBenchrowVersion(QString());
    SetProgramVersion(QString());
    SetAdditionalVersionInfo(QString());
    SetisDebugVersion(false);
    SetCloseButtonVisible(false);
}

void TQVInfoForm::CenterOnScreen()
{
    QScreen *screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame(QPoint(), size());
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}

void TQVInfoForm::PaintArtwork()
{
    const qreal ratio = devicePixelRatioF();
    if (qFuzzyCompare(ratio, FArtworkPixelRatio))
        return;
    FArtworkPixelRatio = ratio;
    ImageGeneralAboutScreen->setPixmap(GeneralAboutArtwork(ratio));
    ImageBackGroundNone->setPixmap(NeutralBackgroundArtwork(ratio));
}

void TQVInfoForm::SetInfoFormType(TInfoFormType type)
{
    ImageBackGroundNone->hide();
    switch (type) {
    case ift_FreeName:
        ImageGeneralAboutScreen->show();
        break;
    case ift_None:
        ImageBackGroundNone->show();
        break;
    }
    // isVisible() would read false while the window itself is still hidden.
    LabelFreeProductName->setVisible(ImageGeneralAboutScreen->isVisibleTo(this));
}

void TQVInfoForm::SetProductName(const QString &name)
{
    SetLabelText(LabelFreeProductName, name);
}

void TQVInfoForm::SetBenchrowVersion(const QString &version)
{
    FBenchrowVersion = version;
    ApplyTexts();
}

void TQVInfoForm::SetProgramVersion(const QString &version)
{
    FProgramVersion = version;
    ApplyTexts();
}

void TQVInfoForm::SetAdditionalVersionInfo(const QString &info)
{
    LabelAdditionalVersionInfo->setText(info);
}

void TQVInfoForm::SetisDebugVersion(bool debug)
{
    LabelDebugVersion->setVisible(debug);
}

void TQVInfoForm::SetCloseButtonVisible(bool visible)
{
    ButtonClose->setVisible(visible);
}

QPoint TQVInfoForm::KeptOnDesktop(const QRect &window, const QRect &desktop)
{
    const int desktopRight = desktop.left() + desktop.width();
    const int desktopBottom = desktop.top() + desktop.height();
    int left = window.left();
    int top = window.top();
    if (left + window.width() > desktopRight)
        left = desktopRight - window.width();
    if (left < desktop.left())
        left = desktop.left();
    if (top < desktop.top())
        top = desktop.top();
    if (top + window.height() > desktopBottom)
        top = desktopBottom - window.height();
    return {left, top};
}

void TQVInfoForm::KeepOnDesktop()
{
    const QRect frame = frameGeometry();
    QScreen *screen = QGuiApplication::screenAt(frame.center());
    if (!screen)
        screen = this->screen();
    if (!screen)
        return;
    const QPoint kept = KeptOnDesktop(frame, screen->availableGeometry());
    if (kept != frame.topLeft())
        move(kept);
}

void TQVInfoForm::showEvent(QShowEvent *event)
{
    PaintArtwork();
    KeepOnDesktop();
    QDialog::showEvent(event);
}

void TQVInfoForm::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        ApplyTexts();
    QDialog::changeEvent(event);
}

void TQVInfoForm::closeEvent(QCloseEvent *event)
{
    KeepOnDesktop();
    QDialog::closeEvent(event);
}

void TQVInfoForm::keyPressEvent(QKeyEvent *event)
{
    // close() rather than QDialog's own reject(), so the close handling runs for Escape too.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TQVInfoForm::ButtonCloseClick()
{
    close();
}

void TQVInfoForm::LabelWeblinkHovered(const QString &link)
{
    LabelWeblink->setText(WeblinkHtml(link.isEmpty() ? BrandBlue : BrandBlueHover));
}
