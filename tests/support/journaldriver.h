#pragma once

#include "ui/season/journalwindow.h"
#include "ui/mainwindow.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

// The journal played as the master plays it, on a window the caller made:
// the window opened by its menu item, the next player typed in its field,
// the proposal typed and "Générer" clicked.
namespace journaldriver {

inline brelu::JournalWindow *open(brelu::Form1 &form)
{
    form.findChild<QAction *>(QStringLiteral("menu_journal"))->trigger();
    return form.journalWindow();
}

// Puts name over the next player's field, as typing or an input method
// would (QTest types ASCII only), and leaves it with Enter.
inline void nameNext(brelu::JournalWindow *journal, const QString &name)
{
    auto *field = journal->findChild<QLineEdit *>(QStringLiteral("journal_joueur"));
    field->setFocus(Qt::MouseFocusReason);
    field->selectAll();
    field->insert(name);
    QTest::keyClick(field, Qt::Key_Return);
}

// One turn of player's: named in the journal, then the proposal played.
inline void playTurn(brelu::Form1 &form, const QString &player, const QString &proposal)
{
    nameNext(open(form), player);
    auto *propal = form.findChild<QTextEdit *>(QStringLiteral("propal"));
    propal->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(propal, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(propal, proposal);
    QTest::mouseClick(form.findChild<QPushButton *>(QStringLiteral("Générer")), Qt::LeftButton);
}

} // namespace journaldriver
