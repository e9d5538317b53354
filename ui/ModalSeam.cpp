#include "ModalSeam.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMessageBox>
#include <QThread>

#include <algorithm>
#include <deque>

namespace {

struct TSeamState
{
    bool Interactive = true;
    std::deque<TModalSeam::TAnswer> Answers;
    QStringList Messages;
    QStringList Dialogs;
    QList<int> Waits;
    int Unanswered = 0;
};

TSeamState &State()
{
    static TSeamState state;
    return state;
}

} // namespace

int TModalSeam::ExecDialog(QDialog &dialog)
{
    TSeamState &state = State();
    if (state.Interactive)
        return dialog.exec();
    state.Dialogs.append(QString::fromLatin1(dialog.metaObject()->className()));
    if (state.Answers.empty()) {
        ++state.Unanswered;
        return QDialog::Rejected;
    }
    const TAnswer answer = std::move(state.Answers.front());
    state.Answers.pop_front();
    return answer(dialog);
}

void TModalSeam::ShowMessage(QWidget *parent, const QString &text)
{
    TSeamState &state = State();
    if (!state.Interactive) {
        state.Messages.append(text);
        return;
    }
    QMessageBox box(QMessageBox::Critical, QGuiApplication::applicationDisplayName(), text,
                    QMessageBox::Ok, parent);
    box.exec();
}

void TModalSeam::Wait(int milliseconds)
{
    TSeamState &state = State();
    if (!state.Interactive) {
        state.Waits.append(milliseconds);
        return;
    }
    // A window shown just before the wait is mapped and painted during it rather than after.
    const QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QThread::msleep(static_cast<unsigned long>(std::min<qint64>(deadline.remainingTime(), 10)));
    }
}

void TModalSeam::SetInteractive(bool interactive)
{
    State().Interactive = interactive;
}

void TModalSeam::SetNextAnswer(TAnswer answer)
{
    State().Answers.push_back(std::move(answer));
}

void TModalSeam::SetNextAnswer(int result)
{
    SetNextAnswer([result](QDialog &dialog) {
        dialog.done(result);
        return result;
    });
}

QStringList TModalSeam::Messages()
{
    return State().Messages;
}

QStringList TModalSeam::Dialogs()
{
    return State().Dialogs;
}

QList<int> TModalSeam::Waits()
{
    return State().Waits;
}

int TModalSeam::UnansweredDialogs()
{
    return State().Unanswered;
}

void TModalSeam::ClearRecords()
{
    TSeamState &state = State();
    state.Answers.clear();
    state.Messages.clear();
    state.Dialogs.clear();
    state.Waits.clear();
    state.Unanswered = 0;
}
