// store_lock_taker PATH: takes the page lock at PATH and prints the result,
// "Held UID MODE" with the owner and the octal mode of the file the name then
// leads to, or the other result's name and the system's words. Lets go as it
// ends. The lock test runs it as another user.
// store_lock_taker --open PAGE [OTHER]: opens the page file PAGE in a store,
// then PAGE again, or OTHER, in a second one while the first has it open, and
// prints what each said, one line each: "Opened" or the store's complaint.

#include "store/pagelock.h"
#include "store/pagestore.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>
#include <sys/stat.h>
#include <utility>

using brelu::PageLock;
using namespace Qt::StringLiterals;

namespace {
int openTwice(const QString &page, const QString &other)
{
    brelu::PageStore first;
    brelu::PageStore second;
    for (const auto &[store, path] : {std::pair{&first, page}, std::pair{&second, other}}) {
        const QString error = store->OpenStore(path);
        std::printf("%s\n", error.isEmpty() ? "Opened" : error.toUtf8().constData());
    }
    return 0;
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if ((args.size() == 3 || args.size() == 4) && args.at(1) == u"--open"_s)
        return openTwice(args.at(2), args.value(3, args.at(2)));
    if (args.size() != 2)
        return 2;
    const QString path = args.at(1);
    PageLock lock;
    const PageLock::Result result = lock.take(path);
    const QByteArray why = lock.errorText().toUtf8();
    switch (result) {
    case PageLock::Result::Held: {
        struct stat held;
        if (::stat(QFile::encodeName(path).constData(), &held) != 0)
            return 1;
        std::printf("Held %u %o\n", unsigned(held.st_uid), unsigned(held.st_mode & 07777));
        break;
    }
    case PageLock::Result::HeldElsewhere:
        std::printf("HeldElsewhere\n");
        break;
    case PageLock::Result::NotAFile:
        std::printf("NotAFile %s\n", why.constData());
        break;
    case PageLock::Result::Unreadable:
        std::printf("Unreadable %s\n", why.constData());
        break;
    case PageLock::Result::NoPlace:
        std::printf("NoPlace %s\n", why.constData());
        break;
    }
    return 0;
}
