#pragma once

#include <QPersistentModelIndex>
#include <QPointer>
#include <QTableView>

class QLineEdit;

// The score grid: a table view that reports its in-place editor's text changes and key presses
// (also those made inside the editor) in grid coordinates, where column and row 0 are the
// headers.
class TRatingGridView : public QTableView
{
    Q_OBJECT

public:
    explicit TRatingGridView(QWidget *parent = nullptr);

    int DefaultColumnWidth() const;
    bool IsEditorOpen() const;
    // Tab or Shift+Tab in the editor: closes it with its text and moves sideways.
    bool TabFromEditor(const QKeyEvent &event);
    // Hands the open editor's text to the model and leaves the editor open.
    void CommitOpenEditor();
    // Hands the open editor's text to the model and closes the editor.
    void CloseOpenEditor();

signals:
    // On every change while the editor is open, and once more, with the editor already marked
    // closed, when it closes.
    void EditTextChanged(int col, int row, const QString &text);
    void KeyDown(int key, Qt::KeyboardModifiers modifiers);
    // Delete or Backspace, Ctrl+C and Ctrl+V on the selected cells, outside the editor.
    void ClearRequested();
    void CopyRequested();
    void PasteRequested();

public slots:
    void reset() override;

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    friend class TRatingGridDelegate;
    void EditorCreated(QLineEdit *editor, const QModelIndex &index);
    // Enter goes down and Shift+Enter up, as in a spreadsheet.
    void MoveAfterEnter(Qt::KeyboardModifiers modifiers);

    QPointer<QLineEdit> FEditor;
    QPersistentModelIndex FEditIndex;
};
