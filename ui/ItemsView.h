#pragma once

#include "ICCStatistics.h"
#include "ItemResults.h"
#include "NumberFormat.h"
#include "SelectedLang.h"

#include <QWidget>

#include <string>
#include <vector>

class QLabel;
class QPushButton;
class QSortFilterProxyModel;
class QStandardItemModel;
class QTableView;

// The Items tab: one row per item with its codings, raters, missing scores, method, the chosen
// form's ICC with its interval drawn as a bar, SEM and MDC95; sortable by every column.
class TItemsView : public QWidget
{
    Q_OBJECT

public:
    enum TColumn
    {
        ic_Item,
        ic_Codings,
        ic_Raters,
        ic_Missing,
        ic_Method,
        ic_Icc,
        ic_Sem,
        ic_Mdc95,
        ic_Note,
        ic_Count
    };
    // The role the rows sort by: numbers as numbers, an undefined figure below every other.
    static constexpr int SortRole = Qt::UserRole;
    // The estimate, lower and upper bound the bar draws, as a list of three doubles.
    static constexpr int IntervalRole = Qt::UserRole + 1;

    explicit TItemsView(QWidget *parent = nullptr);

    void SetLanguage(TSelectedLang language);
    void ShowItems(const std::vector<std::string> &names, const std::vector<TItemResult> &results,
                   TICCFormKind form, const TNumberFormat &format);
    void ShowMessage(const QString &text);
    void Clear();
    // The rows as raterix-cli writes them with --format csv (',') or tsv ('\t').
    std::string DelimitedText(char delimiter) const;
    QTableView *View() const { return GridItems; }

signals:
    void CopyRequested();
    void ExportRequested();

private:
    void SetHeaders();

    TSelectedLang FLanguage = defaultLang;
    TICCFormKind FForm = TICCFormKind::fk_ICCA1;
    std::vector<std::string> FNames;
    std::vector<TItemResult> FResults;

    QLabel *LabelItemsState = nullptr;
    QTableView *GridItems = nullptr;
    QStandardItemModel *FModel = nullptr;
    QSortFilterProxyModel *FSorted = nullptr;
    QPushButton *ButtonCopyItems = nullptr;
    QPushButton *ButtonExportItems = nullptr;
};
