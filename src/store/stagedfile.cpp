#include "stagedfile.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace brelu {

StagedFile::StagedFile(const QString &target)
    : m_target(QFileInfo(target).absoluteFilePath()),
      m_file(QFileInfo(target).absolutePath() + u"/.brelu.mdb.XXXXXX"_s)
{
}

bool StagedFile::create()
{
    if (!m_file.open())
        return false;
    m_file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                          QFile::ReadOther);
    return true;
}

bool StagedFile::place()
{
    m_file.close();
    if (!QFile::rename(m_file.fileName(), m_target))
        return false;
    m_file.setAutoRemove(false);
    return true;
}

} // namespace brelu
