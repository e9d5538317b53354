#pragma once

#include "RatingDocument.h"
#include "WindowTexts.h"

#include <QUndoCommand>

#include <cstdint>
#include <optional>
#include <vector>

// One cell changed by a step, with what it held before and after.
struct TCellChange
{
    int32_t Rater;
    int32_t Coding;
    double Before;
    double After;
};

// A change of the document's table on its undo stack. Each step keeps what it needs to bring
// the table, its results, its notice and its file back exactly, and can let go of it when the
// history outgrows its memory budget; a step let go of does nothing any more.
class TTableStep : public QUndoCommand
{
public:
    TTableStep(TRatingDocument &document, TWindowText name)
        : FDocument(document)
        , FName(name)
    {
    }
    TWindowText Name() const { return FName; }
    virtual size_t Bytes() const = 0;
    virtual void Release() = 0;

protected:
    TRatingDocument &FDocument;

private:
    TWindowText FName;
};

// The whole table replaced: a paste, an opened file, a new table, test data, a grown table.
// The state not shown (the new one before redo, the old one after it) waits in the step, with
// its file where the step changes the file.
class TReplaceTableStep : public TTableStep
{
public:
    TReplaceTableStep(TRatingDocument &document, TWindowText name, TDocumentState state,
                      std::optional<TFileIdentity> file);
    ~TReplaceTableStep() override;
    void undo() override { Exchange(); }
    void redo() override { Exchange(); }
    size_t Bytes() const override;
    void Release() override;

private:
    void Exchange();
    TDocumentState FOther;
    std::optional<TFileIdentity> FOtherFile;
};

// Cells of the table shown changed in place: typed, cleared or pasted into. The notice that
// described the table before comes back with an undo.
class TCellsStep : public TTableStep
{
public:
    TCellsStep(TRatingDocument &document, TWindowText name, std::vector<TCellChange> changes,
               bool reportBefore)
        : TTableStep(document, name)
        , FChanges(std::move(changes))
        , FReportBefore(reportBefore)
    {
    }
    void undo() override;
    void redo() override;
    size_t Bytes() const override;
    void Release() override;

private:
    std::vector<TCellChange> FChanges;
    TReadNotice FOtherNotice;
    // A table created empty has no report until scores are typed into it.
    bool FReportBefore;
    bool FReleased = false;
};
