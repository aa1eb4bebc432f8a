#pragma once

#include "model/bounds.h"

#include <QString>

#include <chrono>

namespace brelu {

// The X selections a paste or a drop takes text from: the clipboard (Ctrl+V,
// the context menu, the right click), PRIMARY (the middle click) and the
// drag's XdndSelection (a drop from another program).
enum class Selection { Clipboard, Primary, Drop };

// How long a read waits on the selection's owner: for each of its answers to
// a request (its formats, then its text or the start of an INCR transfer),
// and for the whole transfer from the start.
struct SelectionDeadlines
{
    std::chrono::milliseconds eachAnswer{300};
    std::chrono::milliseconds whole{2000};
};

// What a read of a selection's text found.
struct SelectionText
{
    enum class Status {
        Unread,  // not read here: another platform than X11, no display
                 // connection of its own, or the program's own offer
        Text,    // text holds the offer
        Nothing, // no owner, no text offered, or a deadline passed
        TooLong, // longer than the bound: length gives its length, text is empty
    };
    Status status = Status::Unread;
    QString text;
    qsizetype length = 0; // in UTF-16 code units
};

// Reads the plain text of selection on a display connection of its own, in
// the first format offered of UTF8_STRING, text/plain;charset=utf-8,
// text/plain, STRING and TEXT, INCR transfers included, within deadlines.
// Qt's own read waits five seconds on each of its requests to an owner that
// hangs; this one takes nothing once a deadline has passed. A text over bound
// code units is not kept: its length is only counted to the transfer's end.
SelectionText ReadSelectionText(Selection selection, SelectionDeadlines deadlines = {},
                                qsizetype bound = FieldBound);

// Whether the owner of selection offers a text format, asked within
// eachAnswer (no owner, or no answer in time: Nothing; Text when it does). Unread (another
// platform, the program's own offer) when it cannot be asked here.
SelectionText::Status
SelectionOffersText(Selection selection,
                    std::chrono::milliseconds eachAnswer = std::chrono::milliseconds(300));

// Sends at once what Qt's own display connection holds queued (a frame drawn
// waits there until the event loop is next idle). Nothing on another platform.
// Here because this file is the one that speaks X11.
void FlushDisplay();

} // namespace brelu
