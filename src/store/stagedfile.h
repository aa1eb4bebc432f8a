#pragma once

#include <QString>
#include <QTemporaryFile>

namespace brelu {

// A page file made whole under a temporary name beside its target, then
// renamed into place: an interrupted write leaves no half-made page, and the
// rename never replaces a file that is there by then.
class StagedFile
{
public:
    // Who may read the placed file: its owner alone (rw-------), for a page
    // of the master's own, or everyone (rw-r--r--), for a page all users
    // start from.
    enum class Readers { Owner, Everyone };

    explicit StagedFile(const QString &target, Readers readers);

    // Makes the empty temporary file, open for writing, with the mode its
    // readers call for, whatever the umask. false when it cannot be made:
    // file() tells why.
    bool create();
    QTemporaryFile &file() { return m_file; }

    // Closes the file and renames it to the target; false when the rename
    // fails, a file at the target among the causes. The temporary file is
    // removed unless it was placed.
    bool place();

private:
    QString m_target;
    Readers m_readers;
    QTemporaryFile m_file;
};

} // namespace brelu
