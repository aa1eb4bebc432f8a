// store_crash_writer PATH: saves crashPage(n) for n = the stored count + 1, + 2,
// ... and prints each n once its save has returned, until it is killed.
// store_crash_writer PATH hold: opens the store, prints "open" and keeps it
// open, saving nothing, until it is killed or its input ends.

#include "crashpage.h"
#include "store/pagestore.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const bool hold = arguments.size() == 3 && arguments.at(2) == u"hold";
    if (arguments.size() != 2 && !hold)
        return 2;
    brelu::PageStore store;
    const QString error = store.OpenStore(arguments.at(1));
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s\n", error.toUtf8().constData());
        return 1;
    }
    if (hold) {
        std::printf("open\n");
        std::fflush(stdout);
        while (std::getchar() != EOF) {
        }
        return 0;
    }
    brelu::PageState stored;
    store.LoadPage(stored);
    for (int n = stored.lettres_restantes.toInt() + 1;; ++n) {
        const QString failure = store.savePage(crashPage(n));
        if (!failure.isEmpty()) {
            std::fprintf(stderr, "%s\n", failure.toUtf8().constData());
            return 1;
        }
        std::printf("%d\n", n);
        std::fflush(stdout);
    }
}
