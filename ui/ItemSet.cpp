#include "ItemSet.h"

#include "OnDemandLibrary.h"
#include "QV_ICCCalculationUnit.h"

#include <QThread>
#include <QUndoStack>

#include <algorithm>
#include <exception>
#include <new>
#include <utility>

TItemSet::TItemSet(std::vector<TNamedItemTable> &&items,
                   std::unique_ptr<TICCCalculation> &windowTable, QUndoStack *firstStack,
                   const std::function<QUndoStack *()> &makeStack)
{
    FItems.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        TItem item;
        item.Name = QString::fromStdString(items[i].Name);
        item.Table = std::make_unique<TICCCalculation>();
        item.Failure = std::move(items[i].Failure);
        StoreInCalculation(std::move(items[i].Table), *item.Table);
        item.Stack = i == 0 ? firstStack : makeStack();
        FItems.push_back(std::move(item));
    }
    windowTable = std::move(FItems.front().Table);
}

std::vector<std::string> TItemSet::Names() const
{
    std::vector<std::string> names;
    names.reserve(FItems.size());
    for (const TItem &item : FItems)
        names.push_back(item.Name.toStdString());
    return names;
}

void TItemSet::Switch(int index, std::unique_ptr<TICCCalculation> &windowTable,
                      QUndoStack *&windowStack, bool &reportShown)
{
    if (index == FCurrent || index < 0 || index >= Count())
        return;
    TItem &from = FItems[FCurrent];
    from.Table = std::move(windowTable);
    from.ReportShown = reportShown;
    TItem &to = FItems[index];
    windowTable = std::move(to.Table);
    windowStack = to.Stack;
    reportShown = to.ReportShown;
    FCurrent = index;
}

std::vector<std::unique_ptr<TICCCalculation>>
TItemSet::Snapshot(const TICCCalculation &current) const
{
    std::vector<std::unique_ptr<TICCCalculation>> tables;
    tables.reserve(FItems.size());
    for (int i = 0; i < Count(); ++i)
        tables.push_back(i == FCurrent ? current.Clone() : FItems[i].Table->Clone());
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
    return item.Stack->index() == 0 ? item.Failure : std::nullopt;
}

bool TItemSet::AnyModified() const
{
    return std::any_of(FItems.begin(), FItems.end(),
                       [](const TItem &item) { return !item.Stack->isClean(); });
}

void TItemSet::SetClean()
{
    for (TItem &item : FItems)
        item.Stack->setClean();
}

void TItemSet::DeleteOtherStacks()
{
    for (int i = 0; i < Count(); ++i) {
        if (i != FCurrent)
            delete FItems[i].Stack;
    }
}

TItemsRunner::~TItemsRunner()
{
    for (QThread *thread : FThreads) {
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
    for (std::size_t i = 0; i < failures.size() && i < tables.size(); ++i) {
        if (failures[i]) {
            (*results)[i].Error =
                language == deutschLang ? failures[i]->German : failures[i]->English;
            tables[i].reset();
        }
    }
    const uint64_t generation = ++FGeneration;
    auto shared =
        std::make_shared<std::vector<std::unique_ptr<TICCCalculation>>>(std::move(tables));
    QThread *thread = QThread::create([shared, results, confidence, language] {
        RunItemsInParallel(shared->size(), 0, [&](std::size_t i) {
            TItemResult &result = (*results)[i];
            if (!(*shared)[i])
                return;
            try {
                result = ComputeItemResult(*(*shared)[i], confidence, language);
            } catch (const std::bad_alloc &) {
                result.Error = language == deutschLang
                                   ? "nicht genug Speicher f\u00fcr diese Tabelle"
                                   : "not enough memory to compute this table";
            } catch (const std::exception &error) {
                result.Error = ErrorMessage(error, language);
            }
        });
    });
    FThreads.insert(thread);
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
