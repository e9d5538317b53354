#include "RatingGridView.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>

class TRatingGridDelegate : public QStyledItemDelegate
{
public:
    explicit TRatingGridDelegate(TRatingGridView *view)
        : QStyledItemDelegate(view)
        , FView(view)
    {
    }

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        auto *editor = new QLineEdit(parent);
        editor->setFrame(false);
        editor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        editor->setFont(option.font);
        FView->EditorCreated(editor, index);
        return editor;
    }

protected:
    // The delegate sees the editor's keys first and would open the next cell's editor on Tab.
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress &&
            FView->TabFromEditor(*static_cast<QKeyEvent *>(event)))
            return true;
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    TRatingGridView *FView;
};

TRatingGridView::TRatingGridView(QWidget *parent)
    : QTableView(parent)
{
    setItemDelegate(new TRatingGridDelegate(this));
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setShowGrid(true);
    setWordWrap(false);
    horizontalHeader()->setDefaultSectionSize(DefaultColumnWidth());
    horizontalHeader()->setHighlightSections(true);
}

int TRatingGridView::DefaultColumnWidth() const
{
    return fontMetrics().horizontalAdvance(QStringLiteral("0.0000000000")) + 12;
}

bool TRatingGridView::IsEditorOpen() const
{
    return !FEditor.isNull();
}

void TRatingGridView::CommitOpenEditor()
{
    if (FEditor)
        commitData(FEditor);
}

void TRatingGridView::CloseOpenEditor()
{
    if (!FEditor)
        return;
    QLineEdit *editor = FEditor;
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void TRatingGridView::reset()
{
    // A reset drops the editor without closing it, so it is forgotten here.
    FEditor = nullptr;
    FEditIndex = QPersistentModelIndex();
    QTableView::reset();
}

namespace {

bool IsEnter(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

bool IsClear(const QKeyEvent *event)
{
    return (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) &&
           (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

} // namespace

bool TRatingGridView::event(QEvent *event)
{
    // The grid's own copy, paste and clear come before the window's shortcuts for those keys.
    if (event->type() == QEvent::ShortcutOverride && state() != QAbstractItemView::EditingState) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Paste) || IsClear(key)) {
            event->accept();
            return true;
        }
    }
    return QTableView::event(event);
}

void TRatingGridView::MoveAfterEnter(Qt::KeyboardModifiers modifiers)
{
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return;
    const int row = current.row() + ((modifiers & Qt::ShiftModifier) ? -1 : 1);
    if (row >= 0 && row < model()->rowCount())
        setCurrentIndex(model()->index(row, current.column()));
}

void TRatingGridView::keyPressEvent(QKeyEvent *event)
{
    // Keys typed into the editor arrive through the event filter; some come back here unused.
    if (state() == QAbstractItemView::EditingState) {
        QTableView::keyPressEvent(event);
        return;
    }
    emit KeyDown(event->key(), event->modifiers());
    if (IsEnter(event)) {
        MoveAfterEnter(event->modifiers());
    } else if (IsClear(event)) {
        emit ClearRequested();
    } else if (event->matches(QKeySequence::Copy)) {
        emit CopyRequested();
    } else if (event->matches(QKeySequence::Paste)) {
        emit PasteRequested();
    } else {
        QTableView::keyPressEvent(event);
    }
}

// As Enter, sideways: the next cell is not opened, so typing replaces its score.
bool TRatingGridView::TabFromEditor(const QKeyEvent &event)
{
    if ((event.key() != Qt::Key_Tab && event.key() != Qt::Key_Backtab) || !FEditor)
        return false;
    const bool back = event.key() == Qt::Key_Backtab || (event.modifiers() & Qt::ShiftModifier);
    CloseOpenEditor();
    const QModelIndex current = currentIndex();
    const int column = current.column() + (back ? -1 : 1);
    if (current.isValid() && column >= 0 && column < model()->columnCount())
        setCurrentIndex(model()->index(current.row(), column));
    return true;
}

bool TRatingGridView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FEditor && event->type() == QEvent::KeyPress) {
        auto *keyEvent = static_cast<QKeyEvent *>(event);
        emit KeyDown(keyEvent->key(), keyEvent->modifiers());
        if (IsEnter(keyEvent) && FEditor) {
            const Qt::KeyboardModifiers modifiers = keyEvent->modifiers();
            CloseOpenEditor();
            MoveAfterEnter(modifiers);
            return true;
        }
    }
    return QTableView::eventFilter(watched, event);
}

void TRatingGridView::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    if (editor == FEditor) {
        const QPersistentModelIndex index = FEditIndex;
        FEditor = nullptr;
        FEditIndex = QPersistentModelIndex();
        if (index.isValid())
            emit EditTextChanged(index.column() + 1, index.row() + 1,
                                 index.data(Qt::EditRole).toString());
    }
    QTableView::closeEditor(editor, hint);
}

void TRatingGridView::EditorCreated(QLineEdit *editor, const QModelIndex &index)
{
    FEditor = editor;
    FEditIndex = index;
    editor->installEventFilter(this);
    connect(editor, &QLineEdit::textEdited, this, [this, editor](const QString &text) {
        if (editor == FEditor && FEditIndex.isValid())
            emit EditTextChanged(FEditIndex.column() + 1, FEditIndex.row() + 1, text);
    });
}
