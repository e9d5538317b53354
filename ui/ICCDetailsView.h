#pragma once

#include "ICCDetails.h"

#include <QWidget>

class QDoubleSpinBox;
class QHBoxLayout;
class QLabel;
class QScrollArea;
class QVBoxLayout;

// The details beside the report: the level of the confidence intervals above the details table,
// one grid per block of columns and one line per row of prose.
class TICCDetailsView : public QWidget
{
    Q_OBJECT

public:
    explicit TICCDetailsView(QWidget *parent = nullptr);

    // The level of the intervals, between 0 and 1 exclusive.
    double Confidence() const;
    void SetConfidence(double confidence);
    void SetConfidenceCaption(const QString &caption);
    // Puts a control of the tab's own in a row below the level, after those put there before.
    void AddControl(QWidget *control);

    void ShowDetails(TDetailsTable table);
    // Shows a line of text where the details would be; there are no details then.
    void ShowMessage(const QString &text);
    void Clear();
    bool HasDetails() const { return FHasDetails; }
    // Sets in bold the rows whose first cell is name, such as the form the guide chose.
    void SetEmphasisedRow(const std::string &name);
    const std::string &EmphasisedRow() const { return FEmphasised; }
    // The table on screen, empty without details.
    const TDetailsTable &Table() const { return FTable; }

signals:
    void ConfidenceChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Prose wraps at the visible width, however wide the grids make the scrolled area.
    int ProseWidth() const;
    void FitProse();
    void ShowRows(const TDetailsTable &table);
    void AddProse(const std::string &text);
    void AddColumns(TDetailsTable::const_iterator begin, TDetailsTable::const_iterator end);

    TDetailsTable FTable;
    bool FHasDetails = false;
    std::string FEmphasised;
    int FGridCount = 0;

    QWidget *FControls = nullptr;
    QHBoxLayout *FControlsBar = nullptr;
    QLabel *LabelConfidence = nullptr;
    QDoubleSpinBox *SpinEditConfidence = nullptr;
    QScrollArea *ScrollBoxDetails = nullptr;
    QWidget *FContent = nullptr;
    QVBoxLayout *FContentLayout = nullptr;
};
