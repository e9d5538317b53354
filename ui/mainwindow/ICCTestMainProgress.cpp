#include "ICCTestMainUnit.h"

#include "QV_ICCCalculationUnit.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QMetaObject>
#include <QProgressDialog>

#include <atomic>
#include <exception>
#include <thread>

// The table is frozen while the worker reads it: every command waits in RunGuarded, and the
// progress dialog keeps input away from the window.
void TFormMain::RunOnWorker(const QString &label, const QString &objectName,
                            const std::function<void(const std::atomic<bool> &)> &work)
{
    std::atomic<bool> cancel{false};
    std::exception_ptr failure;
    bool cancelled = false;
    QEventLoop loop;
    QProgressDialog progress(label, Text(SettingsLanguage(), "Cancel"), 0, 0, this);
    progress.setObjectName(objectName);
    progress.setWindowModality(Qt::WindowModal);
    progress.setAutoReset(false);
    progress.setMinimumDuration(ProgressDelay);
    connect(&progress, &QProgressDialog::canceled, this, [&cancel] { cancel = true; });

    FCalculating = true;
    std::thread worker([&] {
        try {
            work(cancel);
        } catch (const TCalculationCancelled &) {
            cancelled = true;
        } catch (...) {
            failure = std::current_exception();
        }
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    worker.join();
    FCalculating = false;
    progress.reset();
    if (FCloseRequested) {
        FCloseRequested = false;
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    }
    if (failure)
        std::rethrow_exception(failure);
    if (cancelled)
        throw TCalculationCancelled();
}

void TFormMain::closeEvent(QCloseEvent *event)
{
    // The worker still reads the table; it stops at the next step and the window closes then.
    if (FCalculating) {
        FCloseRequested = true;
        if (auto *progress = findChild<QProgressDialog *>())
            emit progress->canceled();
        event->ignore();
        return;
    }
    bool close = false;
    RunGuarded([this, &close] { close = MaybeSaveChanges(); });
    if (!close) {
        event->ignore();
        return;
    }
    SaveWindowState();
    QMainWindow::closeEvent(event);
}
