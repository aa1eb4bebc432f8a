#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cstdio>

// What the window benchmarks set before their QApplication: Qt's offscreen
// platform unless QT_QPA_PLATFORM names another, and none of its lines about
// each window it cannot raise or size.
namespace benchsetup {

inline QtMessageHandler &qtMessages()
{
    static QtMessageHandler handler = nullptr;
    return handler;
}

inline void quietPlatform(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (text.startsWith(QStringLiteral("This plugin does not support")))
        return;
    if (qtMessages())
        qtMessages()(type, context, text);
    else
        std::fprintf(stderr, "%s\n", qPrintable(text));
}

inline void offscreenUnlessTold()
{
    qtMessages() = qInstallMessageHandler(quietPlatform);
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

} // namespace benchsetup
