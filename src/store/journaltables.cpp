#include "journaltables.h"

#include "model/texts.h"
#include "turncolumns.h"

#include <QSet>

#include <array>

using namespace Qt::StringLiterals;

namespace brelu {

namespace {

using sqlite::Statement;

constexpr QStringView TurnsTable = u"tours";
constexpr QStringView HeadTable = u"partie";
// The columns of "tours", in order: the turn's place in the journal, from 0,
// then the turn's values.
constexpr auto TurnColumns = WithTurnValues(std::array{TableColumn{u"rang"}});
constexpr std::array HeadColumns{u"phrase", u"joueur_suivant"};

QString columnList(QStringView pattern)
{
    QStringList parts;
    for (const TableColumn &column : TurnColumns)
        parts << pattern.toString().arg(column.name);
    return parts.join(u", ");
}

// Runs sql once with no value; "" or the engine's text.
QString exec(sqlite::Connection &db, const QString &sql,
             QString (*engineText)(const sqlite::Connection &))
{
    return db.exec(sql) ? QString() : engineText(db);
}

// The turn of the row query stands on; why not, in words, when a value is
// of the wrong type or too long.
QString readTurn(const Statement &query, qsizetype line, Turn &turn)
{
    for (int i = 0; i < int(TurnColumns.size()); ++i) {
        const QStringView why = UnreadableValue(query, i, TurnColumns[i]);
        if (!why.isEmpty())
            return texts::JournalRowWhy.arg(QString::number(line), TurnColumns[i].name, why);
    }
    turn = TurnAt(query, 1);
    return {};
}

} // namespace

JournalReading ReadJournal(const sqlite::Connection &db)
{
    JournalReading reading;
    if (db.lookUp(HeadTable) == sqlite::Lookup::Found) {
        Statement head(db, u"SELECT phrase, joueur_suivant FROM \"%1\" LIMIT 1"_s.arg(HeadTable));
        if (head.isValid() && head.step() == Statement::Step::Row) {
            const auto textOf = [&head](int i, qsizetype bound) {
                return head.type(i) == Statement::Type::Text && head.text(i).size() <= bound
                           ? head.text(i)
                           : QString();
            };
            reading.journal.sentence = textOf(0, ProposalBound);
            reading.journal.nextPlayer = PlayerName(textOf(1, PlayerNameBound));
        }
    }
    if (db.lookUp(TurnsTable) != sqlite::Lookup::Found)
        return reading;
    // A column gone leaves no row whole: each is told as left out.
    for (const TableColumn &column : TurnColumns) {
        if (db.lookUp(TurnsTable, column.name) == sqlite::Lookup::Found)
            continue;
        Statement count(db, u"SELECT count(*) FROM \"%1\""_s.arg(TurnsTable));
        reading.skipped =
            count.isValid() && count.step() == Statement::Step::Row ? count.integer(0) : 0;
        reading.firstSkipped =
            texts::JournalRowWhy.arg(u"1"_s, column.name, texts::JournalColumnMissing);
        return reading;
    }
    // The list made once at its size: no growth doubles it on the way.
    Statement count(db, u"SELECT count(*) FROM \"%1\""_s.arg(TurnsTable));
    if (count.isValid() && count.step() == Statement::Step::Row)
        reading.journal.turns.reserve(std::min<qint64>(count.integer(0), TurnBound));
    // The columns unquoted, as the page's own reads leave them.
    Statement query(db,
                    u"SELECT %1 FROM \"%2\" ORDER BY rang"_s.arg(columnList(u"%1"), TurnsTable));
    if (!query.isValid())
        return reading;
    // A game has a handful of players over thousands of turns: each name is
    // kept once and shared by its turns.
    QSet<QString> names;
    qsizetype line = 0;
    while (query.step() == Statement::Step::Row) {
        ++line;
        Turn turn;
        const QString why = readTurn(query, line, turn);
        if (why.isEmpty() && reading.journal.turns.size() < TurnBound) {
            turn.player = *names.insert(turn.player);
            reading.journal.turns.append(std::move(turn));
            continue;
        }
        if (reading.skipped++ == 0)
            reading.firstSkipped = why;
    }
    return reading;
}

QString WriteJournal(sqlite::Connection &db, const JournalState &journal,
                     QString (*engineText)(const sqlite::Connection &))
{
    const qsizetype kept = journal.sameTurns();
    bool made = false;
    QString error;
    // After a load that left rows out, the tables are made again from the
    // journal as the window shows it.
    if (journal.wholeRewrite()) {
        error = exec(db, u"DROP TABLE IF EXISTS \"%1\""_s.arg(TurnsTable), engineText);
        if (error.isEmpty())
            error = exec(db, u"DROP TABLE IF EXISTS \"%1\""_s.arg(HeadTable), engineText);
    }
    if (error.isEmpty() && db.lookUp(TurnsTable) != sqlite::Lookup::Found) {
        QStringList columns;
        for (const TableColumn &column : TurnColumns)
            columns << u"\"%1\" %2%3"_s.arg(column.name, column.text ? u"TEXT" : u"INTEGER",
                                            column.name == u"rang" ? u" PRIMARY KEY" : u"");
        error = exec(db, u"CREATE TABLE \"%1\" (%2)"_s.arg(TurnsTable, columns.join(u", ")),
                     engineText);
    }
    if (error.isEmpty() && db.lookUp(HeadTable) != sqlite::Lookup::Found) {
        made = true;
        error = exec(db,
                     u"CREATE TABLE \"%1\" (\"%2\" TEXT, \"%3\" TEXT)"_s.arg(
                         HeadTable, HeadColumns[0], HeadColumns[1]),
                     engineText);
        if (error.isEmpty())
            error = exec(db, u"INSERT INTO \"%1\" VALUES ('', '')"_s.arg(HeadTable), engineText);
    }
    if (!error.isEmpty())
        return error;

    const auto run = [&](Statement &statement) {
        if (!statement.isValid() || statement.step() != Statement::Step::Done)
            return engineText(db);
        statement.reset();
        return QString();
    };
    {
        Statement drop(db, u"DELETE FROM \"%1\" WHERE rang >= ?"_s.arg(TurnsTable));
        drop.bindInteger(kept);
        error = run(drop);
    }
    // One statement for every new turn: 10,000 of them cost one prepare.
    const QList<Turn> &turns = journal.turns();
    if (error.isEmpty() && kept < turns.size()) {
        Statement insert(db, u"INSERT INTO \"%1\" (%2) VALUES (%3)"_s.arg(
                                 TurnsTable, columnList(u"\"%1\""),
                                 QStringList(TurnColumns.size(), u"?"_s).join(u", ")));
        for (qsizetype i = kept; error.isEmpty() && i < turns.size(); ++i) {
            const Turn &turn = turns.at(i);
            const bool bound = insert.bindInteger(i) && BindTurnValues(insert, turn);
            error = bound ? run(insert) : engineText(db);
        }
    }
    if (error.isEmpty()) {
        const QList<qsizetype> renamed = journal.renamed();
        Statement rename(db, u"UPDATE \"%1\" SET joueur = ? WHERE rang = ?"_s.arg(TurnsTable));
        for (qsizetype i = 0; error.isEmpty() && i < renamed.size(); ++i) {
            const QString &player = turns.at(renamed.at(i)).player;
            rename.bind(player.isNull() ? u""_s : player);
            rename.bindInteger(renamed.at(i));
            error = run(rename);
        }
    }
    if (error.isEmpty() && (made || journal.headChanged() || kept == 0)) {
        // Its one record, made again when another program left the table empty.
        for (const QString &sql : {u"UPDATE \"%1\" SET \"%2\" = ?, \"%3\" = ?"_s,
                                   u"INSERT INTO \"%1\" (\"%2\", \"%3\") VALUES (?, ?)"_s}) {
            Statement head(db, sql.arg(HeadTable, HeadColumns[0], HeadColumns[1]));
            head.bind(journal.sentence().isNull() ? u""_s : journal.sentence());
            head.bind(journal.nextPlayer().isNull() ? u""_s : journal.nextPlayer());
            error = run(head);
            if (!error.isEmpty() || db.changes() > 0)
                break;
        }
    }
    return error;
}

} // namespace brelu
