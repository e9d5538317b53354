#pragma once

#include "ItemResults.h"
#include "SelectedLang.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class QThread;
class QUndoStack;
class TICCCalculation;

// The items of one opened file, each with its own table and its own undo history. The window
// works on one of them at a time: it holds that item's table and stack, the set the others.
class TItemSet
{
public:
    // The first item's table goes to the window at once; stacks are made by makeStack.
    TItemSet(std::vector<TNamedItemTable> &&items, std::unique_ptr<TICCCalculation> &windowTable,
             QUndoStack *firstStack, const std::function<QUndoStack *()> &makeStack);

    int Count() const { return static_cast<int>(FItems.size()); }
    int Current() const { return FCurrent; }
    const QString &Name(int index) const { return FItems[index].Name; }
    std::vector<std::string> Names() const;
    QUndoStack *Stack(int index) const { return FItems[index].Stack; }

    // Hands the window's table and stack back to the current item and lends it item index's.
    void Switch(int index, std::unique_ptr<TICCCalculation> &windowTable, QUndoStack *&windowStack,
                bool &reportShown);
    // Copies of every item's table, the window's for the current one.
    std::vector<std::unique_ptr<TICCCalculation>> Snapshot(const TICCCalculation &current) const;
    // Why each item had no table when read, for those still as read: an item given a table
    // since (typed or pasted) is computed as any other.
    std::vector<std::optional<TBilingual>> ReadFailures() const;
    std::optional<TBilingual> ReadFailure(int index) const;
    bool AnyModified() const;
    void SetClean();
    // Every stack but the window's, which it keeps when the set goes.
    void DeleteOtherStacks();

private:
    struct TItem
    {
        QString Name;
        std::unique_ptr<TICCCalculation> Table; // null while the window holds it
        std::optional<TBilingual> Failure;
        QUndoStack *Stack = nullptr;
        bool ReportShown = true;
    };
    std::vector<TItem> FItems;
    int FCurrent = 0;
};

// Computes every item off the interface thread; only the newest run reports.
class TItemsRunner : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;
    ~TItemsRunner() override;

    // An item with a failure is not computed: its result names the failure.
    void Start(std::vector<std::unique_ptr<TICCCalculation>> tables,
               std::vector<std::optional<TBilingual>> failures, double confidence,
               TSelectedLang language);
    bool Running() const { return !FThreads.empty(); }
    const std::vector<TItemResult> &Results() const { return FResults; }

signals:
    void Finished();

private:
    std::set<QThread *> FThreads;
    uint64_t FGeneration = 0;
    std::vector<TItemResult> FResults;
};
