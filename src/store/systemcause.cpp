/*
 * Turns an errno value into a sentence: a switch picks a fixed text for the errors it knows, and
 * the rest go to one built from the number and its symbolic name.
 */
#include "systemcause.h"

#include "model/texts.h"

#include <cerrno>
#include <cstring>

namespace brelu {

QString SystemCause(int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
        return texts::SystemDenied.toString();
    case EROFS:
        return texts::SystemReadOnly.toString();
    case ENOSPC:
        return texts::EngineFull.toString();
    case EDQUOT:
        return texts::SystemQuota.toString();
    case ENOLCK:
        return texts::SystemNoLocks.toString();
    case EIO:
        return texts::SystemInputOutput.toString();
    case EMFILE:
    case ENFILE:
        return texts::SystemTooManyFiles.toString();
    case ENAMETOOLONG:
        return texts::SystemNameTooLong.toString();
    case ENOENT:
        return texts::SystemMissing.toString();
    case ENOTDIR:
        return texts::SystemNotAFolder.toString();
    case ELOOP:
        return texts::SystemLinkLoop.toString();
    case EISDIR:
        return texts::SystemIsAFolder.toString();
    // On Linux ENOTSUP and EOPNOTSUPP are the same number, so this label covers both; a second one
    // would not compile.
    case ENOTSUP:
        return texts::SystemNotSupported.toString();
    case EBUSY:
    case ETXTBSY:
        return texts::SystemBusy.toString();
    default:
        break;
    }
    // strerrorname_np, a GNU extension, gives "EXDEV" for 18 and null for a number it does not
    // know, hence the "?".
    const char *name = ::strerrorname_np(error);
    return texts::SystemOther.arg(QString::number(error),
                                  name ? QString::fromLatin1(name) : QStringLiteral("?"));
}

} // namespace brelu
