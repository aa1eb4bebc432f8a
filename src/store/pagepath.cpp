// Plain file operations, and PageStore to check a copy of the seed.

#include "pagepath.h"

#include "pagestore.h"
#include "stagedfile.h"

#include "model/texts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

using namespace Qt::StringLiterals;

namespace brelu {

namespace {

constexpr auto PageFileName = "brelu.mdb"_L1;
// The installed page, from the program's folder: the install puts the program
// in PREFIX/bin and the seed in PREFIX/share/brelu (src/app/CMakeLists.txt).
constexpr auto SeedFromProgram = BRELU_SEED_FROM_PROGRAM ""_L1;

QString display(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// SQLite writes its journal beside the page, so the folder must take new
// files as well as the page itself. QFileInfo asks the system (access(2)),
// which knows about read-only mounts and the user's groups.
bool canWriteIn(const QString &dir, const QString &page)
{
    const QFileInfo folder(dir);
    const QFileInfo file(page);
    return folder.isDir() && folder.isWritable() && (!file.exists() || file.isWritable());
}

// Makes the folder and those above it; "" when it is there, else why not.
QString makeFolder(const QString &dir)
{
    // The first of the folder and those above it that exists decides the cause.
    QString existing = QDir::cleanPath(dir);
    while (!QFileInfo(existing).exists() && !QFileInfo(existing).isSymLink() &&
           existing != QDir::rootPath())
        existing = QFileInfo(existing).absolutePath();
    const QFileInfo found(existing);
    if (!found.isDir())
        return texts::NotAFolder.arg(display(existing));
    if (existing != QDir::cleanPath(dir) && !found.isWritable())
        return texts::FolderNotMade.arg(display(dir));
    if (!QDir().mkpath(dir))
        return texts::FolderNotMade.arg(display(dir));
    if (!QFileInfo(dir).isWritable())
        return texts::FolderNotWritable.arg(display(dir));
    return {};
}

// Why writing the copy in folder failed: a full disk, or the system's words.
QString writeError(const QFileDevice &file, const QString &folder)
{
    if (file.error() == QFileDevice::ResourceError)
        return texts::DiskFull.arg(display(folder));
    return texts::FileNotWritten.toString() + u" ("_s + file.errorString() + u')';
}

// Copies the seed at where.seed whole to where.path, unless a file is there
// (it is never written over). The copy is written under a temporary name,
// opened and its tables checked, and only then renamed into place: a page
// half-copied, or copied from a damaged seed, is never adopted. Sets
// where.seededNow when it made the page; "" on success, else why not.
QString seedPage(PageLocation &where)
{
    const QString &seed = where.seed;
    const QString &target = where.path;
    const QFileInfo info(target);
    if (info.exists() || info.isSymLink())
        return {};
    const QStringView unusable =
        where.seedInstalled ? texts::SeedUnusable : texts::ProgramPageUnusable;
    const QString folder = info.absolutePath();
    const auto failed = [&target](const QString &why) {
        return texts::CannotMakePage.arg(display(target), why);
    };
    if (const QString why = makeFolder(folder); !why.isEmpty())
        return failed(why);

    QFile from(seed);
    if (!from.open(QIODevice::ReadOnly))
        return failed(unusable.arg(display(seed), from.errorString()));
    // The master's own page: theirs alone to read, as the copy and lock beside it.
    StagedFile page(target, StagedFile::Readers::Owner);
    QTemporaryFile &copy = page.file();
    if (!page.create())
        return failed(QFileInfo(folder).isWritable()
                          ? writeError(copy, folder)
                          : texts::FolderNotWritable.arg(display(folder)));
    // In pieces, so a large seed never sits whole in memory.
    while (!from.atEnd()) {
        const QByteArray piece = from.read(1 << 16);
        if (piece.isEmpty() && from.error() != QFileDevice::NoError)
            return failed(unusable.arg(display(seed), from.errorString()));
        if (copy.write(piece) != piece.size())
            return failed(writeError(copy, folder));
    }
    if (!copy.flush())
        return failed(writeError(copy, folder));
    copy.close();

    {
        PageStore check;
        const QString why = check.OpenStore(copy.fileName());
        if (!why.isEmpty()) {
            // OpenStore names the temporary file: say what the seed lacks instead.
            const QString prefix = texts::CannotOpen.arg(display(copy.fileName()), QString());
            return failed(
                unusable.arg(display(seed), why.startsWith(prefix) ? why.mid(prefix.size()) : why));
        }
    }
    // A page that another start made meanwhile is kept, and used.
    if (page.place())
        where.seededNow = true;
    else if (!QFileInfo::exists(target))
        return failed(texts::FileNotWritten.toString());
    return {};
}

// The user's own page in dataDir, made from seed when missing.
PageLocation usersCopy(const QString &seed, bool seedInstalled, const QString &dataDir)
{
    if (dataDir.isEmpty())
        return {
            {}, seed, texts::CannotMakePage.arg(PageFileName, texts::NoDataFolder), seedInstalled};
    PageLocation where{QDir(dataDir).filePath(PageFileName), seed, {}, seedInstalled};
    where.error = seedPage(where);
    return where;
}

} // namespace

PageLocation defaultPageLocation()
{
    return locatePage(QCoreApplication::applicationDirPath(),
                      QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

PageLocation locatePage(const QString &programDir, const QString &dataDir)
{
    const QString beside = QDir(programDir).filePath(PageFileName);
    const QFileInfo besideInfo(beside);
    const QString seed = QDir::cleanPath(QDir(programDir).filePath(SeedFromProgram));
    if (!besideInfo.exists() && !besideInfo.isSymLink() && QFileInfo(seed).isFile())
        return usersCopy(seed, true, dataDir);
    // No data folder (no HOME): the file beside the program, whose error then names it.
    if (canWriteIn(programDir, beside) || dataDir.isEmpty())
        return {beside, {}, {}};
    return usersCopy(beside, false, dataDir);
}

QString setAsideName(const QString &path)
{
    QString name = path + u".bad"_s;
    for (int n = 2; QFileInfo::exists(name) || QFileInfo(name).isSymLink(); ++n)
        name = path + u".bad.%1"_s.arg(n);
    return name;
}

PageLocation setPageAside(const PageLocation &where)
{
    PageLocation fresh{where.path, where.seed, {}, where.seedInstalled};
    const QString aside = setAsideName(where.path);
    QFile page(where.path);
    if (!page.rename(aside)) {
        const QString folder = QFileInfo(where.path).absolutePath();
        fresh.error = texts::CannotMakePage.arg(
            display(where.path), QFileInfo(folder).isWritable()
                                     ? writeError(page, folder)
                                     : texts::FolderNotWritable.arg(display(folder)));
        return fresh;
    }
    fresh.error = seedPage(fresh);
    return fresh;
}

} // namespace brelu
