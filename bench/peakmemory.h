#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// The peak resident memory of this process so far (VmHWM), in KiB; -1 when
// /proc cannot tell.
inline qint64 peakKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}
