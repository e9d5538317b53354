#pragma once

#include "ItemResults.h"
#include "RatingDocument.h"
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

// The items of one opened file, each with its own table and its own undo history. The document
// works on one of them at a time: it holds that item's state and stack, the set the others.
class TItemSet
{
public:
    // Every item's stack is made by makeStack; the first item's state is taken at once. The
    // stack of the item shown when the set goes is left to the document.
    TItemSet(std::vector<TNamedItemTable> &&items, TDocumentState &first,
             const std::function<QUndoStack *()> &makeStack);
    ~TItemSet();

    int Count() const { return static_cast<int>(FItems.size()); }
    int Current() const { return FCurrent; }
    const QString &Name(int index) const { return FItems[index].Name; }
    std::vector<std::string> Names() const;
    QUndoStack *Stack(int index) const { return FItems[index].Stack; }
    // The fingerprint of the item's table as read.
    uint64_t ReadContent(int index) const { return FItems[index].ReadContent; }

    // Hands the shown state, whose table has the fingerprint shownContent, back to the current
    // item and takes item index's.
    void Switch(int index, TDocumentState &shown, uint64_t shownContent);
    // Copies of every item's table, current's for the one shown.
    std::vector<std::unique_ptr<TICCCalculation>> Snapshot(const TICCCalculation &current) const;
    // Why each item had no table when read, for those still as read: an item given a table
    // since (typed or pasted) is computed as any other.
    std::vector<std::optional<TBilingual>> ReadFailures() const;
    std::optional<TBilingual> ReadFailure(int index) const;
    // Whether an item not shown differs from its table as read.
    bool OthersModified() const;

private:
    struct TItem
    {
        QString Name;
        TDocumentState State; // its table null while the document shows the item
        std::optional<TBilingual> Failure;
        QUndoStack *Stack = nullptr;
        uint64_t ReadContent = 0;
        bool Modified = false;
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
    // A run started before no longer reports.
    void Forget() { ++FGeneration; }
    bool Running() const { return !FThreads.empty(); }
    const std::vector<TItemResult> &Results() const { return FResults; }

signals:
    void Finished();

private:
    std::set<QThread *> FThreads;
    uint64_t FGeneration = 0;
    std::vector<TItemResult> FResults;
};
