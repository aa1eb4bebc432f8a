#include "journaltables.h"

#include "model/texts.h"
#include "turncolumns.h"

#include <QSet>

#include <array>
#include <span>

using namespace Qt::StringLiterals;

namespace brelu {

namespace {

using sqlite::Statement;

constexpr QStringView TurnsTable = u"tours";
constexpr QStringView HeadTable = u"partie";
// The columns of "tours", in order: the turn's place in the journal, from 0,
// then the turn's values.
constexpr auto TurnColumns = WithTurnValues(std::array{TableColumn{u"rang"}});
constexpr std::array HeadColumns{TableColumn{u"phrase", true},
                                 TableColumn{u"joueur_suivant", true}};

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

QString CheckJournalTables(const sqlite::Connection &db)
{
    constexpr std::array<QStringView, 1> TurnsKey{u"rang"};
    return TablesFault(db, {{TurnsTable, TurnColumns, TurnsKey}, {HeadTable, HeadColumns, {}}});
}

JournalReading ReadJournal(const sqlite::Connection &db)
{
    JournalReading reading;
    if (db.lookUp(HeadTable) == sqlite::Lookup::Found) {
        Statement head(db, u"SELECT phrase, joueur_suivant FROM \"%1\" LIMIT 1"_s.arg(HeadTable));
        if (head.isValid() && head.step() == Statement::Step::Row) {
            // A value that is no text, or longer than the window takes, is
            // left empty and told; a NULL is an empty text.
            const auto textOf = [&](int i, qsizetype bound) {
                const Statement::Type type = head.type(i);
                const QStringView why = type == Statement::Type::Null   ? QStringView()
                                        : type != Statement::Type::Text ? texts::JournalWrongType
                                        : head.text(i).size() > bound   ? texts::JournalTooLong
                                                                        : QStringView();
                if (!why.isEmpty())
                    reading.headSkipped << texts::JournalHeadSkipped.arg(HeadColumns[i].name, why);
                return why.isEmpty() ? head.text(i) : QString();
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
    Statement query(db, u"SELECT %1 FROM \"%2\" ORDER BY rang"_s.arg(
                            sqlite::eachName(NamesOf(TurnColumns), u"%1"), TurnsTable));
    if (!query.isValid())
        return reading;
    // A game has a handful of players over thousands of turns: each name is
    // kept once and shared by its turns.
    QSet<QString> names;
    qsizetype line = 0;
    while (query.step() == Statement::Step::Row) {
        // The rows come in the order of their places, which a save writes
        // from 0 on; any other is put right by the next save.
        reading.renumbered = reading.renumbered || query.integer(0) != line ||
                             query.type(0) != Statement::Type::Integer;
        ++line;
        Turn turn;
        QString why = readTurn(query, line, turn);
        if (why.isEmpty() && reading.journal.turns.size() < TurnBound) {
            turn.player = *names.insert(turn.player);
            reading.journal.turns.append(std::move(turn));
            continue;
        }
        if (why.isEmpty())
            why = texts::JournalRowPastBound.arg(QString::number(line), texts::Number(TurnBound));
        if (reading.skipped++ == 0)
            reading.firstSkipped = why;
    }
    return reading;
}

bool WriteJournal(sqlite::Connection &db, const JournalState &journal)
{
    const qsizetype kept = journal.sameTurns();
    // After a load that left rows out, the tables are made again from the
    // journal as the window shows it.
    if (journal.wholeRewrite() && !(db.exec(u"DROP TABLE IF EXISTS \"%1\""_s.arg(TurnsTable)) &&
                                    db.exec(u"DROP TABLE IF EXISTS \"%1\""_s.arg(HeadTable))))
        return false;
    if (db.lookUp(TurnsTable) != sqlite::Lookup::Found &&
        !db.exec(u"CREATE TABLE \"%1\" (\"rang\" INTEGER PRIMARY KEY, %2)"_s.arg(
            TurnsTable, TypedColumns(std::span(TurnColumns).subspan(1)))))
        return false;
    const bool made = db.lookUp(HeadTable) != sqlite::Lookup::Found;
    if (made &&
        !(db.exec(u"CREATE TABLE \"%1\" (%2)"_s.arg(HeadTable, TypedColumns(HeadColumns))) &&
          db.exec(u"INSERT INTO \"%1\" VALUES ('', '')"_s.arg(HeadTable))))
        return false;

    {
        Statement drop(db, u"DELETE FROM \"%1\" WHERE rang >= ?"_s.arg(TurnsTable));
        if (!drop.bindInteger(kept) || !drop.run())
            return false;
    }
    // One statement for every new turn: 10,000 of them cost one prepare.
    const QList<Turn> &turns = journal.turns();
    if (kept < turns.size()) {
        Statement insert(db, u"INSERT INTO \"%1\" (%2) VALUES (%3)"_s.arg(
                                 TurnsTable, sqlite::eachName(NamesOf(TurnColumns), u"\"%1\""),
                                 sqlite::placeholders(qsizetype(TurnColumns.size()))));
        for (qsizetype i = kept; i < turns.size(); ++i) {
            if (!(insert.bindInteger(i) && BindTurnValues(insert, turns.at(i)) && insert.run()))
                return false;
        }
    }
    {
        Statement rename(db, u"UPDATE \"%1\" SET joueur = ? WHERE rang = ?"_s.arg(TurnsTable));
        for (const qsizetype i : journal.renamed()) {
            if (!(rename.bindText(turns.at(i).player) && rename.bindInteger(i) && rename.run()))
                return false;
        }
    }
    if (made || journal.headChanged() || kept == 0) {
        // Its one record, made again when another program left the table empty.
        for (const QString &sql : {u"UPDATE \"%1\" SET \"%2\" = ?, \"%3\" = ?"_s,
                                   u"INSERT INTO \"%1\" (\"%2\", \"%3\") VALUES (?, ?)"_s}) {
            if (!db.run(sql.arg(HeadTable, HeadColumns[0].name, HeadColumns[1].name),
                        {journal.sentence(), journal.nextPlayer()}))
                return false;
            if (db.changes() > 0)
                break;
        }
    }
    return true;
}

} // namespace brelu
