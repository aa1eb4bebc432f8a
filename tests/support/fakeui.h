/*
 * Stands in for the real interface so that a command runs without opening a box: calls append to
 * lists a test reads afterwards, and clipboard calls act on a plain string.
 */
#pragma once

#include "commands/userinterface.h"
#include "model/pagestate.h"

#include <QList>
#include <QString>

// Records what a command shows and answers its questions from a script.
class FakeUi : public brelu::UserInterface
{
public:
    struct Shown
    {
        QString text;
        Icon icon;
        Buttons buttons;
    };

    QList<Shown> messages;
    QList<brelu::MismatchReport> mismatches;
    QString clipboard;
    int clipboardClears = 0;
    Answer nextAnswer = Answer::Yes; // what a Yes/No box answers

    // An Ok-only box gets Ok whatever nextAnswer holds; other boxes get nextAnswer, which is not
    // used up and so answers each later question until the test changes it.
    Answer message(const QString &text, Icon icon, Buttons buttons) override
    {
        messages.append({text, icon, buttons});
        return buttons == Buttons::Ok ? Answer::Ok : nextAnswer;
    }
    void showMismatch(const brelu::MismatchReport &report) override { mismatches.append(report); }
    brelu::ClipboardText clipboardText() override { return {clipboard, clipboard.size()}; }
    void clearClipboard() override
    {
        // The count tells a clearing from a clipboard that was already empty.
        clipboard.clear();
        ++clipboardClears;
    }
    void setClipboardText(const QString &text) override { clipboard = text; }
};
