// store_recovery_writer PATH: writes crashCopy(n) as the recovery copy of the
// page file PATH for n = 1, 2, ... and prints each n once its write has
// returned, until it is killed.
// store_recovery_writer PATH full: on a small disk of its own, writes
// fullDiskCopy(false), fills the disk until FreeLeft bytes are free, tries
// fullDiskCopy(true), and prints that write's error ("" when it was written)
// and then the names in PATH's folder, a line each.
// store_recovery_writer PATH read: reads the copy of PATH and prints its
// state (Missing, Read, Bad, Others), then for a bad copy the name it was set aside
// under, as the start-up does.

#include "crashcopy.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

constexpr off_t FreeLeft = 12 * 1024;

// Writes a file in folder until the disk is full, then gives back FreeLeft bytes.
bool fillDisk(const QString &folder)
{
    const QByteArray name = QFile::encodeName(folder + u"/filler"_s);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const QByteArray block(4096, 'f');
    off_t size = 0;
    ssize_t written;
    while ((written = ::write(fd, block.constData(), block.size())) > 0)
        size += written;
    const bool full =
        written < 0 && errno == ENOSPC && size > FreeLeft && ::ftruncate(fd, size - FreeLeft) == 0;
    return ::close(fd) == 0 && full;
}

int fullDisk(const brelu::RecoveryCopy &copy, const QString &page)
{
    if (const QString error = copy.write(fullDiskCopy(false)); !error.isEmpty()) {
        std::fprintf(stderr, "%s\n", error.toUtf8().constData());
        return 1;
    }
    const QString folder = QFileInfo(page).absolutePath();
    if (!fillDisk(folder)) {
        std::perror("filler");
        return 1;
    }
    std::printf("%s\n", copy.write(fullDiskCopy(true)).toUtf8().constData());
    for (const QString &name : QDir(folder).entryList(QDir::AllEntries | QDir::Hidden |
                                                      QDir::System | QDir::NoDotAndDotDot))
        std::printf("%s\n", name.toUtf8().constData());
    return 0;
}

int readCopy(const brelu::RecoveryCopy &copy)
{
    switch (copy.read().state) {
    case brelu::RecoveryCopy::State::Missing:
        std::printf("Missing\n");
        break;
    case brelu::RecoveryCopy::State::Read:
        std::printf("Read\n");
        break;
    case brelu::RecoveryCopy::State::Bad:
        std::printf("Bad\n%s\n", copy.setAside().toUtf8().constData());
        break;
    case brelu::RecoveryCopy::State::Others:
        std::printf("Others\n");
        break;
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const QString mode = arguments.size() == 3 ? arguments.at(2) : QString();
    if (arguments.size() != 2 && mode != u"full" && mode != u"read")
        return 2;
    const brelu::RecoveryCopy copy(arguments.at(1));
    if (mode == u"full")
        return fullDisk(copy, arguments.at(1));
    if (mode == u"read")
        return readCopy(copy);
    for (int n = 1;; ++n) {
        if (const QString error = copy.write(crashCopy(n)); !error.isEmpty()) {
            std::fprintf(stderr, "%s\n", error.toUtf8().constData());
            return 1;
        }
        std::printf("%d\n", n);
        std::fflush(stdout);
    }
}
