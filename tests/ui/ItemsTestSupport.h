#pragma once

#include "ItemsView.h"
#include "MainWindowFixture.h"

#include <QComboBox>
#include <QProcess>
#include <QTabWidget>
#include <QTest>

// The item selector above the grid of a window that has opened items.
inline QComboBox *ItemSelector(const TMainWindowFixture &f)
{
    return f.Form->findChild<QComboBox *>(QStringLiteral("ComboItems"));
}

inline TItemsView *ItemsTabOf(const TMainWindowFixture &f)
{
    return f.Form->findChild<TItemsView *>(QStringLiteral("TabSheetItems"));
}

// Shows the Items tab and waits for its figures.
inline void ShowItemsTab(TMainWindowFixture &f)
{
    auto *tabs = f.Form->findChild<QTabWidget *>(QStringLiteral("TabResults"));
    tabs->setCurrentWidget(ItemsTabOf(f));
    QTRY_VERIFY(!f.Form->ItemsComputing());
}

// What raterix-cli prints for the arguments, run in folder where one is given.
inline QByteArray RunCli(const QStringList &arguments, const QString &folder = {})
{
    QProcess cli;
    cli.setWorkingDirectory(folder);
    cli.start(QStringLiteral(RATERIX_CLI), arguments);
    if (!cli.waitForFinished(30000))
        return {};
    return cli.readAllStandardOutput();
}
