#include "ModalSeam.h"

#include <QDialog>
#include <QGuiApplication>
#include <QMessageBox>

#include <deque>

namespace {

struct TSeamState
{
    bool Interactive = true;
    std::deque<TModalSeam::TAnswer> Answers;
    QStringList Messages;
    QStringList Dialogs;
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
    state.Unanswered = 0;
}
