#pragma once

#include <QObject>

class QAction;
class QKeyEvent;
class QUndoStack;

namespace brelu {

// The Édition menu's «Annuler» and «Rétablir» as the page's history stands:
// Ctrl+Z, and Ctrl+Y or Ctrl+Shift+Z, their captions naming the step they
// would undo or redo («Annuler Générer»), each enabled when it has one.
class HistoryItems : public QObject
{
    Q_OBJECT

public:
    // undo and redo carry the menu table's captions, mnemonic marks included.
    HistoryItems(QAction *undo, QAction *redo, const QUndoStack &stack, QObject *parent);

    QAction *undo() const { return m_undo; }
    QAction *redo() const { return m_redo; }
    // Whether event is one of the two items' keys.
    bool isHistoryKey(const QKeyEvent *event) const;

private:
    void update();

    QAction *m_undo;
    QAction *m_redo;
    QString m_undoCaption;
    QString m_redoCaption;
    const QUndoStack &m_stack;
};

} // namespace brelu
