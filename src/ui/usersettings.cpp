/*
 * Gives the path of the user's settings file, first filling it from an earlier location when it
 * does not exist yet.
 */
#include "usersettings.h"

#include "messagebox.h"

#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace brelu {

QString userSettingsFile()
{
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const QString program = ProgramName.toString();
    const QString name = program + u".conf"_s;
    const QString file = config + u'/' + program + u'/' + name;
    const QString earlier = config + u"/Unknown Organization/"_s + name;
    // Copies only while file is missing, so later settings are never overwritten.
    if (!QFileInfo::exists(file) && QFileInfo::exists(earlier)) {
        const QSettings from(earlier, QSettings::IniFormat);
        // Its destructor writes the copied keys out, before the caller gets the path.
        QSettings to(file, QSettings::IniFormat);
        for (const QString &key : from.allKeys())
            to.setValue(key, from.value(key));
    }
    return file;
}

} // namespace brelu
