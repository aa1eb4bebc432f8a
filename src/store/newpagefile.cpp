/*
 * Opens a temporary file in the target's own folder with create(), which place() then renames to
 * the target.
 */
#include "newpagefile.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace brelu {

NewPageFile::NewPageFile(const QString &target)
    : m_target(QFileInfo(target).absoluteFilePath()),
      m_file(QFileInfo(target).absolutePath() + u"/.brelu.mdb.XXXXXX"_s)
{
}

bool NewPageFile::create()
{
    if (!m_file.open())
        return false;
    // A temporary file starts out readable by its owner alone.
    m_file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                          QFile::ReadOther);
    return true;
}

bool NewPageFile::place()
{
    m_file.close();
    // An existing target is refused, not overwritten; the temporary file then keeps its automatic
    // removal.
    if (!QFile::rename(m_file.fileName(), m_target))
        return false;
    m_file.setAutoRemove(false);
    return true;
}

} // namespace brelu
