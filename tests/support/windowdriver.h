#pragma once

#include "ui/mainwindow.h"
#include "ui/mismatchdialog.h"

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

// The window as the program starts it on a page file, shown and active, driven
// as the master drives it: controls found by name, clicks, keys and menus.
// Each call of endProgram is counted in ends.
struct Window
{
    explicit Window(const QString &path) : form([this] { ++ends; })
    {
        started = form.StartUp(path);
        if (started) {
            form.show();
            // Without a window manager (a bare X server) no one else activates it.
            form.activateWindow();
            started = QTest::qWaitForWindowActive(&form);
        }
    }

    // The control of that name; a name the window lacks ends the run.
    template <typename T = QWidget> T *child(const QString &name) const
    {
        T *widget = form.findChild<T *>(name);
        if (!widget)
            qFatal("no control %s", qPrintable(name));
        return widget;
    }
    template <typename T = QWidget> T *inDialog(const QString &name) const
    {
        T *widget = form.mismatchDialog()->findChild<T *>(name);
        if (!widget)
            qFatal("no dialog control %s", qPrintable(name));
        return widget;
    }
    QPlainTextEdit *ref() const { return child<QPlainTextEdit>(QStringLiteral("ref")); }
    QPlainTextEdit *soluce() const { return child<QPlainTextEdit>(QStringLiteral("soluce")); }
    QTextEdit *propal() const { return child<QTextEdit>(QStringLiteral("propal")); }
    QPlainTextEdit *lettres() const { return child<QPlainTextEdit>(QStringLiteral("lettres")); }
    QString count(const QString &name) const { return child<QLabel>(name)->text(); }

    void click(const QString &button) const
    {
        QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton);
    }
    // Typing where the master clicked: the focus first, then the keys.
    void type(QWidget *field, const QString &keys) const
    {
        field->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(field, keys);
    }
    // A turn as the master plays it: the reference typed and "Initialiser",
    // then the proposal typed and "Générer".
    void playTurn(const QString &reference, const QString &proposal) const
    {
        type(ref(), reference);
        click(QStringLiteral("init"));
        type(propal(), proposal);
        click(QStringLiteral("Générer"));
    }
    // One key, such as Ctrl+V, in the field the master clicked.
    void press(QWidget *field, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) const
    {
        field->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(field, key, modifiers);
    }
    // Chooses a menu item with the mouse: the menu bar, then the item.
    void choose(const QString &menuName, const QString &itemName) const
    {
        QMenuBar *bar = form.menuBar();
        auto *menu = child<QMenu>(menuName);
        QTest::mouseClick(bar, Qt::LeftButton, {},
                          bar->actionGeometry(menu->menuAction()).center());
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        auto *item = form.findChild<QAction *>(itemName);
        // The pointer travels along the item to its middle, as a hand's does:
        // a menu ignores a click from a pointer that has not moved since it
        // opened (less than the drag distance and a few motions), and Qt 6.8
        // can open the menu with the item right under the pointer.
        const QRect row = menu->actionGeometry(item);
        const QPoint at = row.center();
        for (int x = row.left() + 1; x < at.x(); x += qMax(1, (at.x() - row.left()) / 8))
            QTest::mouseMove(menu, QPoint(x, at.y()));
        QTest::mouseMove(menu, at);
        QTest::mouseClick(menu, Qt::LeftButton, {}, at);
    }

    brelu::Form1 form;
    int ends = 0;
    bool started = false;
};
