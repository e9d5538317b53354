#include "TableSteps.h"

#include "ICCTestMainUnit.h"
#include "QV_ICCCalculationUnit.h"

TTableStep::TTableStep(TFormMain &form, TWindowText name)
    : FForm(form)
    , FName(name)
    , FFileBefore(form.CurrentFile())
    , FFileAfter(form.CurrentFile())
{
}

void TTableStep::RestoreFile(bool after)
{
    if (FFileBefore != FFileAfter)
        FForm.RestoreFile(after ? FFileAfter : FFileBefore);
}

TReplaceTableStep::TReplaceTableStep(TFormMain &form, TWindowText name,
                                     std::unique_ptr<TICCCalculation> table, bool reportShown)
    : TTableStep(form, name)
    , FOther(std::move(table))
    , FOtherReportShown(reportShown)
{
}

TReplaceTableStep::~TReplaceTableStep() = default;

void TReplaceTableStep::undo()
{
    Exchange();
    RestoreFile(false);
}

void TReplaceTableStep::redo()
{
    Exchange();
    RestoreFile(true);
}

void TReplaceTableStep::Exchange()
{
    if (FOther)
        FForm.ExchangeTable(FOther, FOtherReportShown);
}

size_t TReplaceTableStep::Bytes() const
{
    return FOther ? FOther->MemoryBytes() : 0;
}

void TReplaceTableStep::Release()
{
    FOther.reset();
    setObsolete(true);
}

TCellsStep::TCellsStep(TFormMain &form, TWindowText name, std::vector<TCellChange> changes,
                       bool reportShownBefore)
    : TTableStep(form, name)
    , FChanges(std::move(changes))
    , FReportShownBefore(reportShownBefore)
{
}

void TCellsStep::undo()
{
    if (!FReleased)
        FForm.WriteCells(FChanges, false, FReportShownBefore);
}

void TCellsStep::redo()
{
    if (!FReleased)
        FForm.WriteCells(FChanges, true, true);
}

size_t TCellsStep::Bytes() const
{
    return FChanges.capacity() * sizeof(TCellChange);
}

void TCellsStep::Release()
{
    FChanges = {};
    FReleased = true;
    setObsolete(true);
}
