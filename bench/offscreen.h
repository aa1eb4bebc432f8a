#pragma once

#include <QString>
#include <QtGlobal>

#include <cstdio>

// The window benchmarks run on Qt's offscreen platform unless QT_QPA_PLATFORM
// says otherwise; that platform says so for each window it cannot raise or
// size, and those lines are dropped. Call before the QApplication is made.
inline void onOffscreenPlatform()
{
    static QtMessageHandler previous = nullptr;
    previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext &context, const QString &text) {
            if (text.startsWith(QStringLiteral("This plugin does not support")))
                return;
            if (previous)
                previous(type, context, text);
            else
                std::fprintf(stderr, "%s\n", qPrintable(text));
        });
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}
