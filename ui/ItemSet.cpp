/*
 * Keeps the items of one opened file and computes them all off the interface thread. TItemSet
 * holds each item's name, state, read failure, undo stack and the fingerprint of its table as
 * read, while the document holds the shown item's state, which Switch trades for another item's.
 * Snapshot clones every table, taking the shown one from the caller, and ReadFailures gives each
 * item's failure while its stack's index is 0. TItemsRunner::Start takes both lists and computes
 * the items in parallel on one QThread; when it finishes, its results are kept and announced only
 * if no later Start or Forget came in between.
 */
#include "ItemSet.h"

#include "Catalogue.h"
#include "OnDemandLibrary.h"
#include "QV_ICCCalculationUnit.h"

#include <QThread>
#include <QUndoStack>

#include <algorithm>
#include <exception>
#include <new>
#include <utility>

TItemSet::TItemSet(std::vector<TNamedItemTable> &&items, TDocumentState &first,
                   const std::function<QUndoStack *()> &makeStack)
{
    FItems.reserve(items.size());
    for (TNamedItemTable &read : items) {
        TItem item;
        item.Name = QString::fromStdString(read.Name);
        // Each read table is moved into a fresh TICCCalculation, and the fingerprint is taken of
        // that stored table, the same form Switch later compares against.
        item.State.Table = std::make_unique<TICCCalculation>();
        item.Failure = std::move(read.Failure);
        StoreInCalculation(std::move(read.Table), *item.State.Table);
        item.ReadContent = TRatingDocument::Fingerprint(*item.State.Table);
        // Computed when first shown.
        item.State.Results.State = TDocumentResults::TState::rs_Stale;
        item.Stack = makeStack();
        FItems.push_back(std::move(item));
    }
    // items must hold at least one entry for front() to exist; the first item's state, table
    // included, moves to the document, leaving that item's own State emptied while it is shown.
    first = std::move(FItems.front().State);
}

// The shown item's stack is the document's, which keeps it.
TItemSet::~TItemSet()
{
    for (int i = 0; i < Count(); ++i)
        if (i != FCurrent)
            delete FItems[i].Stack;
}

std::vector<std::string> TItemSet::Names() const
{
    std::vector<std::string> names;
    names.reserve(FItems.size());
    for (const TItem &item : FItems)
        names.push_back(item.Name.toStdString());
    return names;
}

void TItemSet::Switch(int index, TDocumentState &shown, uint64_t shownContent)
{
    // Switching to the item already shown, or to an index out of range, does nothing and leaves
    // shown as it was.
    if (index == FCurrent || index < 0 || index >= Count())
        return;
    TItem &from = FItems[FCurrent];
    // Modified comes from the fingerprint alone, so edits undone back to the read content count as
    // unmodified again: read 0x10 and shown 0x10 give false.
    from.Modified = shownContent != from.ReadContent;
    // The shown state is stored in the old item before the new item's is moved out, so shown ends
    // holding item index's state and that item's slot is left emptied.
    from.State = std::move(shown);
    shown = std::move(FItems[index].State);
    FCurrent = index;
}

std::vector<std::unique_ptr<TICCCalculation>>
TItemSet::Snapshot(const TICCCalculation &current) const
{
    std::vector<std::unique_ptr<TICCCalculation>> tables;
    tables.reserve(FItems.size());
    for (int i = 0; i < Count(); ++i)
        tables.push_back(i == FCurrent ? current.Clone() : FItems[i].State.Table->Clone());
    return tables;
}

std::vector<std::optional<TBilingual>> TItemSet::ReadFailures() const
{
    std::vector<std::optional<TBilingual>> failures;
    failures.reserve(FItems.size());
    for (int i = 0; i < Count(); ++i)
        failures.push_back(ReadFailure(i));
    return failures;
}

std::optional<TBilingual> TItemSet::ReadFailure(int index) const
{
    const TItem &item = FItems[index];
    // The failure counts only while the stack's index is 0; once a command is applied, as by
    // typing or pasting, the item is computed like any other.
    return item.Stack->index() == 0 ? item.Failure : std::nullopt;
}

bool TItemSet::OthersModified() const
{
    for (int i = 0; i < Count(); ++i)
        if (i != FCurrent && FItems[i].Modified)
            return true;
    return false;
}

TItemsRunner::~TItemsRunner()
{
    for (QThread *thread : FThreads) {
        // Waits for each thread still in FThreads to end before deleting it, which can block until
        // its run is done; finished threads were already removed by the finished handler.
        thread->wait();
        delete thread;
    }
}

void TItemsRunner::Start(std::vector<std::unique_ptr<TICCCalculation>> tables,
                         std::vector<std::optional<TBilingual>> failures, double confidence,
                         TSelectedLang language)
{
    // An item that could not be read names why, as raterix-cli's row for it does.
    auto results = std::make_shared<std::vector<TItemResult>>(tables.size());
    // Bounded by both sizes, so items beyond a shorter failures list are computed; a failed item's
    // table is reset so the worker skips it and its result keeps only Error.
    for (std::size_t i = 0; i < failures.size() && i < tables.size(); ++i) {
        if (failures[i]) {
            (*results)[i].Error = failures[i]->In(language);
            tables[i].reset();
        }
    }
    // Each Start takes a new generation; the finished handler compares against it so that only the
    // newest run, not one since replaced or forgotten, stores results.
    const uint64_t generation = ++FGeneration;
    auto shared =
        std::make_shared<std::vector<std::unique_ptr<TICCCalculation>>>(std::move(tables));
    // Tables and results sit behind shared_ptrs so the lambda copied into the thread and the
    // finished handler share them; each index writes only its own result slot.
    QThread *thread = QThread::create([shared, results, confidence, language] {
        RunItemsInParallel(shared->size(), 0, [&](std::size_t i) {
            TItemResult &result = (*results)[i];
            if (!(*shared)[i])
                return;
            try {
                result = ComputeItemResult(*(*shared)[i], confidence, language);
            } catch (const std::bad_alloc &) {
                result.Error =
                    Translate(language, "ItemSet", "not enough memory to compute this table");
            } catch (const std::exception &error) {
                result.Error = ErrorMessage(error, language);
            }
        });
    });
    FThreads.insert(thread);
    // With this as context the handler runs in this object's thread; the thread is erased before
    // the generation check, so Running() turns false even after an outdated run.
    connect(thread, &QThread::finished, this, [this, thread, generation, results] {
        FThreads.erase(thread);
        thread->deleteLater();
        if (generation != FGeneration)
            return;
        FResults = std::move(*results);
        emit Finished();
    });
    thread->start();
}
