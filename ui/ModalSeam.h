#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QDialog;
class QWidget;

// Every modal dialog, message box and wait of the window goes through here, so that a test can
// answer a dialog in advance and read the messages instead of blocking on them.
class TModalSeam
{
public:
    // Acts on the dialog instead of the user (clicks a button, fills a field) and returns the
    // dialog's result.
    using TAnswer = std::function<int(QDialog &)>;

    static int ExecDialog(QDialog &dialog);
    static void ShowMessage(QWidget *parent, const QString &text);
    // Holds the program for a while; windows keep painting, input waits.
    static void Wait(int milliseconds);

    // Switches to answering without showing anything; a dialog without a queued answer is
    // then rejected and recorded as unanswered.
    static void SetInteractive(bool interactive);
    static void SetNextAnswer(TAnswer answer);
    // Ends the dialog with the given result, as closing it with that result would.
    static void SetNextAnswer(int result);

    static QStringList Messages();
    // Class names of the dialogs run so far without the user.
    static QStringList Dialogs();
    static int UnansweredDialogs();
    // The waits asked for while not interactive, in milliseconds; none of them took place.
    static QList<int> Waits();
    static void ClearRecords();
};
