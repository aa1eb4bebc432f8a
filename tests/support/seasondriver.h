#pragma once

#include "ui/season/archivewindow.h"
#include "windowdriver.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QStringList>
#include <QTableView>

// The season played as the master plays it, on a window the caller made:
// the menu items, each new puzzle typed over the last, and the tables of
// the window of the puzzles played before read as text.
namespace seasondriver {

inline QAction *item(const Window &w, const QString &name)
{
    return w.form.findChild<QAction *>(name);
}

// A new puzzle on reference, typed over the one before.
inline void initialise(const Window &w, const QString &reference)
{
    w.press(w.ref(), Qt::Key_A, Qt::ControlModifier);
    w.type(w.ref(), reference);
    w.click(QStringLiteral("init"));
}

// The cells of a table of the window of the puzzles played before, a row a
// line, cells joined by "|".
inline QStringList rows(brelu::ArchiveWindow *archive, const QString &table)
{
    const QAbstractItemModel *model = archive->findChild<QTableView *>(table)->model();
    QStringList lines;
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model->columnCount(); ++column)
            cells << model->index(row, column).data().toString();
        lines << cells.join(u'|');
    }
    return lines;
}

} // namespace seasondriver
