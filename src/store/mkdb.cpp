// brelu-mkdb [--if-missing] PATH: makes an empty page file at PATH.
// An existing file is never touched: without --if-missing that is an error
// (exit 1), with it a quiet success, so a build can run the tool every time.

#include "pagestore.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {
int fail(const QString &text)
{
    std::fprintf(stderr, "brelu-mkdb: %s\n", text.toLocal8Bit().constData());
    return 1;
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const bool ifMissing = args.removeAll(u"--if-missing"_s) > 0;
    if (args.size() != 1 || args.first().startsWith(u'-'))
        return fail(u"usage : brelu-mkdb [--if-missing] CHEMIN"_s);

    const QString path = args.first();
    const QFileInfo info(path);
    if (ifMissing && (info.exists() || info.isSymLink()))
        return 0;
    const QString error = brelu::PageStore::createDatabase(path);
    if (!error.isEmpty())
        return fail(error);
    return 0;
}
