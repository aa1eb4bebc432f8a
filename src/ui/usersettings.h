#pragma once

#include <QString>

namespace brelu {

// The file of the user's settings (where the windows were left), in
// QSettings' IniFormat: $XDG_CONFIG_HOME/brelu/brelu.conf, by default
// ~/.config/brelu/brelu.conf. While it does not exist, the settings that
// earlier versions left in "$XDG_CONFIG_HOME/Unknown Organization/brelu.conf"
// (Qt's folder for a program without an organization) are copied into it:
// that file is read once and left as it was.
QString userSettingsFile();

} // namespace brelu
