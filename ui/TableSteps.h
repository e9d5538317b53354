#pragma once

#include "WindowTexts.h"

#include <QString>
#include <QUndoCommand>

#include <cstdint>
#include <memory>
#include <vector>

class TFormMain;
class TICCCalculation;

// One cell changed by a step, with what it held before and after.
struct TCellChange
{
    int32_t Rater;
    int32_t Coding;
    double Before;
    double After;
};

// A change of the table on the window's undo stack. Each step keeps what it needs to bring the
// table, the grid and the report back exactly, and can let go of it when the history outgrows
// its memory budget; a step let go of does nothing any more.
class TTableStep : public QUndoCommand
{
public:
    TTableStep(TFormMain &form, TWindowText name);
    TWindowText Name() const { return FName; }
    virtual size_t Bytes() const = 0;
    virtual void Release() = 0;
    // The step opened path: undoing it returns to the file the table came from before, so a
    // Save after the undo never writes the old table over the opened file.
    void SetOpenedFile(const QString &path) { FFileAfter = path; }

protected:
    // After the table is exchanged: the file the table now shown belongs to.
    void RestoreFile(bool after);
    TFormMain &FForm;

private:
    TWindowText FName;
    QString FFileBefore;
    QString FFileAfter;
};

// The whole table replaced: a paste, a new table, test data, a grown table.
class TReplaceTableStep : public TTableStep
{
public:
    TReplaceTableStep(TFormMain &form, TWindowText name, std::unique_ptr<TICCCalculation> table,
                      bool reportShown);
    ~TReplaceTableStep() override;
    void undo() override;
    void redo() override;
    size_t Bytes() const override;
    void Release() override;

private:
    void Exchange();
    // The table not on screen: the new one before redo, the old one after it.
    std::unique_ptr<TICCCalculation> FOther;
    bool FOtherReportShown;
};

// Cells of the table on screen changed in place: typed, cleared or pasted into.
class TCellsStep : public TTableStep
{
public:
    TCellsStep(TFormMain &form, TWindowText name, std::vector<TCellChange> changes,
               bool reportShownBefore);
    void undo() override;
    void redo() override;
    size_t Bytes() const override;
    void Release() override;

private:
    std::vector<TCellChange> FChanges;
    bool FReportShownBefore;
    bool FReleased = false;
};
