#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

// Answers the next modal message box with one of its buttons, as the master
// would, and remembers what it said. Polls, since the box opens inside the
// command that the test started.
class BoxAnswerer : public QObject
{
public:
    explicit BoxAnswerer(QMessageBox::StandardButton answer = QMessageBox::Ok) : m_answer(answer)
    {
        connect(&m_timer, &QTimer::timeout, this, &BoxAnswerer::poll);
        m_timer.start(10);
    }

    int count = 0; // boxes answered so far
    QString text;  // the last box's text
    QString title; // its window title
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons; // its button texts

private:
    void poll()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || box->property("answered").toBool())
            return;
        box->setProperty("answered", true);
        ++count;
        text = box->text();
        title = box->windowTitle();
        icon = box->icon();
        buttons.clear();
        for (QAbstractButton *button : box->buttons())
            buttons.append(button->text());
        if (QAbstractButton *button = box->button(m_answer))
            button->click();
        else
            box->reject();
    }

    QMessageBox::StandardButton m_answer;
    QTimer m_timer;
};
