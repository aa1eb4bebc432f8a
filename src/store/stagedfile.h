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
    explicit StagedFile(const QString &target);

    // Makes the empty temporary file, open for writing, with an ordinary
    // file's mode (rw-r--r--: QTemporaryFile makes it private to its owner).
    // false when it cannot be made: file() tells why.
    bool create();
    QTemporaryFile &file() { return m_file; }

    // Closes the file and renames it to the target; false when the rename
    // fails, a file at the target among the causes. The temporary file is
    // removed unless it was placed.
    bool place();

private:
    QString m_target;
    QTemporaryFile m_file;
};

} // namespace brelu
