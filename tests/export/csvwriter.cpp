// Exports a season of turns to the path it is given and prints what
// ExportTurnsCsv said ("" on success); the export test runs it on a disk too
// small for the file.
#include "export/csvexport.h"

#include <QCoreApplication>
#include <QTextStream>

using namespace Qt::StringLiterals;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    brelu::Puzzle puzzle{u"LE CHAT DORT."_s, {}};
    for (qint32 i = 1; i <= QByteArray(argv[2]).toInt(); ++i)
        puzzle.turns.append(
            {i, 1766408709000 + i * 1000, u"LE CHAT DORT, ÉTÉ."_s, 1, 9, 0, u"Zoé"_s});
    QTextStream(stdout) << brelu::ExportTurnsCsv(QString::fromLocal8Bit(argv[1]), {puzzle}, {})
                        << '\n';
    return 0;
}
