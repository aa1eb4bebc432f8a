/*
 * Puts the temporary file in the target's own folder, so the final rename stays within one
 * directory; create() has to succeed before file() is written and place() called.
 */
#include "stagedfile.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace brelu {

StagedFile::StagedFile(const QString &target, Readers readers)
    : m_target(QFileInfo(target).absoluteFilePath()), m_readers(readers),
      m_file(QFileInfo(target).absolutePath() + u"/.brelu.mdb.XXXXXX"_s)
{
}

bool StagedFile::create()
{
    if (!m_file.open())
        return false;
    QFile::Permissions mode = QFile::ReadOwner | QFile::WriteOwner;
    if (m_readers == Readers::Everyone)
        mode |= QFile::ReadGroup | QFile::ReadOther;
    m_file.setPermissions(mode);
    return true;
}

bool StagedFile::place()
{
    // Closing flushes what is still buffered before the file gets its final name.
    m_file.close();
    if (!QFile::rename(m_file.fileName(), m_target))
        return false;
    m_file.setAutoRemove(false);
    return true;
}

} // namespace brelu
