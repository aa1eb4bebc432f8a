#pragma once

#include <QClipboard>

#include <chrono>

namespace brelu {

// Whether the program that holds the clipboard (or the selection) answers a
// request within timeout. Qt's own read waits five seconds for each of its
// requests to an owner that hangs; a paste asks this first and takes nothing
// from an owner that does not answer. True where the question cannot be put
// (another platform than X11, no display connection of its own).
bool ClipboardOwnerAnswers(QClipboard::Mode mode,
                           std::chrono::milliseconds timeout = std::chrono::milliseconds(300));

} // namespace brelu
