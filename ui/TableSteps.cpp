/*
 * Undo steps for the table. A replace step swaps the document's state with the one it holds, so
 * undo and redo are the same exchange. A cells step writes its change list back or forward.
 * Release drops the held data and marks the step obsolete, after which neither step does anything.
 */
#include "TableSteps.h"

#include "QV_ICCCalculationUnit.h"

TReplaceTableStep::TReplaceTableStep(TRatingDocument &document, TWindowText name,
                                     TDocumentState state, std::optional<TFileIdentity> file)
    : TTableStep(document, name)
    , FOther(std::move(state))
    , FOtherFile(std::move(file))
{
}

TReplaceTableStep::~TReplaceTableStep() = default;

void TReplaceTableStep::Exchange()
{
    // After Release the held state has no table, so the exchange is skipped.
    if (FOther.Table)
        FDocument.ExchangeState(FOther, FOtherFile);
}

size_t TReplaceTableStep::Bytes() const
{
    return FOther.Table ? FOther.Table->MemoryBytes() : 0;
}

void TReplaceTableStep::Release()
{
    FOther = {};
    setObsolete(true);
}

void TCellsStep::undo()
{
    if (!FReleased)
        FDocument.WriteCells(FChanges, false, FOtherNotice, FReportBefore);
}

void TCellsStep::redo()
{
    if (!FReleased)
        FDocument.WriteCells(FChanges, true, FOtherNotice, true);
}

size_t TCellsStep::Bytes() const
{
    // Capacity rather than size counts the whole buffer the vector holds.
    return FChanges.capacity() * sizeof(TCellChange);
}

void TCellsStep::Release()
{
    FChanges = {};
    FReleased = true;
    setObsolete(true);
}
