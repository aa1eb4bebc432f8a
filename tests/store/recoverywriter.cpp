// store_recovery_writer PATH: writes crashCopy(n) as the recovery copy of the
// page file PATH for n = 1, 2, ... and prints each n once its write has
// returned, until it is killed.

#include "crashcopy.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (app.arguments().size() != 2)
        return 2;
    const brelu::RecoveryCopy copy(app.arguments().at(1));
    for (int n = 1;; ++n) {
        if (const QString error = copy.write(crashCopy(n)); !error.isEmpty()) {
            std::fprintf(stderr, "%s\n", error.toUtf8().constData());
            return 1;
        }
        std::printf("%d\n", n);
        std::fflush(stdout);
    }
}
