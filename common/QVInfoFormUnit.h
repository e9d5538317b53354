#pragma once

#include <QDialog>

class QLabel;
class QToolButton;

enum TInfoFormType
{
    ift_None,
    ift_FreeName
};

// The borderless picture window shown as splash at start-up and as the About box.
class TQVInfoForm : public QDialog
{
    Q_OBJECT

public:
    explicit TQVInfoForm(QWidget *owner = nullptr);

    void SetInfoFormType(TInfoFormType type);
    void SetProductName(const QString &name);
    void SetBenchrowVersion(const QString &version);
    void SetProgramVersion(const QString &version);
    void SetAdditionalVersionInfo(const QString &info);
    void SetisDebugVersion(bool debug);
    void SetCloseButtonVisible(bool visible);

    // Moves the window back inside the desktop where it sticks out.
    void KeepOnDesktop();
    // Where KeepOnDesktop puts a window with the given frame on the given desktop area.
    static QPoint KeptOnDesktop(const QRect &window, const QRect &desktop);

    static constexpr int ClientWidth = 490;
    static constexpr int ClientHeight = 368;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // The main window applied another language.
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void FormCreate();
    void CreateControls();
    void CreateTextLabels();
    void ApplyTexts();
    void CenterOnScreen();
    void PaintArtwork();
    void ButtonCloseClick();
    void LabelWeblinkHovered(const QString &link);

    QLabel *ImageGeneralAboutScreen = nullptr;
    QLabel *ImageBackGroundNone = nullptr;
    QLabel *LabelFreeProductName = nullptr;
    QLabel *LabelBenchrowVersion = nullptr;
    QLabel *LabelProgramVersion = nullptr;
    QLabel *LabelAdditionalVersionInfo = nullptr;
    QLabel *LabelDebugVersion = nullptr;
    QLabel *LabelWeblink = nullptr;
    QLabel *LabelCopyright = nullptr;
    QToolButton *ButtonClose = nullptr;

    qreal FArtworkPixelRatio = 0.0;
    QString FBenchrowVersion;
    QString FProgramVersion;
};
