/*
 * Keeps two menu actions matched to an undo stack: each index change rebuilds their captions and
 * enabled state, and the key test reads those same actions' shortcuts.
 */
#include "historyitems.h"

#include <QAction>
#include <QKeyEvent>
#include <QUndoStack>

namespace brelu {

HistoryItems::HistoryItems(QAction *undo, QAction *redo, const QUndoStack &stack, QObject *parent)
    : QObject(parent), m_undo(undo), m_redo(redo), m_undoCaption(undo->text()),
      m_redoCaption(redo->text()), m_stack(stack)
{
    m_undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    m_redo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    connect(&stack, &QUndoStack::indexChanged, this, &HistoryItems::update);
    // The signal only reports later changes, so the starting state is set here.
    update();
}

bool HistoryItems::isHistoryKey(const QKeyEvent *event) const
{
    const QKeySequence key(event->keyCombination());
    return m_undo->shortcuts().contains(key) || m_redo->shortcuts().contains(key);
}

void HistoryItems::update()
{
    const auto caption = [](const QString &shown, const QString &step) {
        // Built from the caption saved at construction, so step names don't pile up: "&Annuler"
        // with "Générer" gives "&Annuler Générer", with no step "&Annuler".
        return step.isEmpty() ? shown : shown + u' ' + step;
    };
    m_undo->setText(caption(m_undoCaption, m_stack.undoText()));
    m_undo->setEnabled(m_stack.canUndo());
    m_redo->setText(caption(m_redoCaption, m_stack.redoText()));
    m_redo->setEnabled(m_stack.canRedo());
}

} // namespace brelu
