#include "csvexport.h"

#include "model/texts.h"
#include "model/turnfields.h"

#include <QDateTime>
#include <QDir>
#include <QSaveFile>

#include <algorithm>
#include <iterator>
#include <limits>

using namespace Qt::StringLiterals;

namespace brelu {

namespace {

constexpr qint64 MinuteMs = 60'000;
constexpr qint64 DayMs = 24 * 60 * MinuteMs;

// Local time of instants, the time zone asked twice an hour of UTC: the
// offset from UTC changes only on whole minutes and at most once an hour, so
// an hour whose first and last minutes share an offset keeps it throughout,
// and only an hour with a change is asked minute by minute. Without TZ set,
// each question reads the zone's file again: a million turns a season ask it
// a few thousand times, not once a turn.
class LocalTime
{
public:
    // Milliseconds since 1970-01-01 local time.
    qint64 local(qint64 utcMs)
    {
        const qint64 hour = floorDiv(utcMs, HourMs);
        if (hour != m_hour) {
            m_hour = hour;
            const qint64 first = offsetAt(hour * HourMs);
            const qint64 last = offsetAt(hour * HourMs + HourMs - MinuteMs);
            m_wholeHour = first == last;
            m_offsetMs = first;
            m_minute = hour * (HourMs / MinuteMs);
        }
        if (!m_wholeHour) {
            if (const qint64 minute = floorDiv(utcMs, MinuteMs); minute != m_minute) {
                m_minute = minute;
                m_offsetMs = offsetAt(minute * MinuteMs);
            }
        }
        return utcMs + m_offsetMs;
    }

private:
    static constexpr qint64 HourMs = 60 * MinuteMs;

    static qint64 floorDiv(qint64 value, qint64 unit)
    {
        return value >= 0 ? value / unit : (value - unit + 1) / unit;
    }
    static qint64 offsetAt(qint64 utcMs)
    {
        return qint64(QDateTime::fromMSecsSinceEpoch(utcMs).offsetFromUtc()) * 1000;
    }

    qint64 m_hour = std::numeric_limits<qint64>::min();
    qint64 m_minute = std::numeric_limits<qint64>::min();
    qint64 m_offsetMs = 0;
    bool m_wholeHour = true;
};

void appendDigits(QByteArray &out, quint64 value, int width)
{
    char digits[24];
    char *first = std::end(digits);
    do {
        *--first = char('0' + value % 10);
        value /= 10;
    } while (value > 0 || std::end(digits) - first < width);
    out.append(first, std::end(digits) - first);
}

// «2026-12-22», and with time «2026-12-22 14:05:09»: the forms a spreadsheet
// reads as a date in any language.
void appendDate(QByteArray &out, qint64 localMs, bool withTime)
{
    const qint64 day = localMs >= 0 ? localMs / DayMs : (localMs - DayMs + 1) / DayMs;
    int year = 0;
    int month = 0;
    int dayOfMonth = 0;
    QDate(1970, 1, 1).addDays(day).getDate(&year, &month, &dayOfMonth);
    appendDigits(out, quint64(year), 4);
    out.append('-');
    appendDigits(out, quint64(month), 2);
    out.append('-');
    appendDigits(out, quint64(dayOfMonth), 2);
    if (!withTime)
        return;
    const qint64 seconds = (localMs - day * DayMs) / 1000;
    out.append(' ');
    appendDigits(out, seconds / 3600, 2);
    out.append(':');
    appendDigits(out, seconds / 60 % 60, 2);
    out.append(':');
    appendDigits(out, seconds % 60, 2);
}

// One field as RFC 4180 writes it, in UTF-8: as it is, or between double
// quotes with each quote doubled when it holds a comma, a quote, a CR or an
// LF, or begins or ends with a space, which a spreadsheet may trim
// («A, "B"» → «"A, ""B"""»).
void appendCsvField(QByteArray &out, QStringView text)
{
    const QByteArray bytes = text.toUtf8();
    const bool quoted = bytes.startsWith(' ') || bytes.endsWith(' ') ||
                        std::any_of(bytes.cbegin(), bytes.cend(), [](char c) {
                            return c == ',' || c == '"' || c == '\r' || c == '\n';
                        });
    if (!quoted) {
        out.append(bytes);
        return;
    }
    // Each run up to a quote, then the quote twice.
    out.append('"');
    qsizetype from = 0;
    for (qsizetype quote; (quote = bytes.indexOf('"', from)) >= 0; from = quote + 1)
        out.append(bytes.constData() + from, quote + 1 - from).append('"');
    out.append(bytes.constData() + from, bytes.size() - from).append('"');
}

// A text field; one that a spreadsheet would read as a formula or a number
// (it begins with "=", "+", "-" or "@") is kept as text by a leading
// apostrophe, so that a player's name never runs in the master's sheet.
void appendField(QByteArray &out, QStringView text)
{
    if (!text.isEmpty() && QStringView(u"=+-@").contains(text.front()))
        appendCsvField(out, u"'"_s + text.toString());
    else
        appendCsvField(out, text);
}

void appendNumber(QByteArray &out, qint64 value)
{
    if (value < 0)
        out.append('-');
    appendDigits(out, value < 0 ? 0 - quint64(value) : quint64(value), 1);
}

// The lines of one puzzle's turns, appended to out.
void appendPuzzle(QByteArray &out, const Puzzle &puzzle, const Bareme &bareme, LocalTime &time)
{
    if (puzzle.turns.isEmpty())
        return;
    const qsizetype won = WinningTurn(puzzle.turns).value_or(-1);
    QByteArray head; // the two fields every line of the puzzle starts with
    appendDate(head, time.local(puzzle.turns.first().when), false);
    head.append(',');
    appendField(head, puzzle.sentence);
    head.append(',');
    for (qsizetype i = 0; i < puzzle.turns.size(); ++i) {
        const Turn &turn = puzzle.turns.at(i);
        out.append(head);
        // The turn's values in the order its cells show them, then its points.
        for (const TurnField *field : TurnFieldsShown) {
            switch (field->kind) {
            case TurnField::Kind::Count:
                if (const qint64 value = field->number(turn); value != 0 || !field->zeroIsNone)
                    appendNumber(out, value);
                break;
            case TurnField::Kind::Time:
                appendDate(out, time.local(field->number(turn)), true);
                break;
            case TurnField::Kind::Text:
                appendField(out, turn.*field->text);
                break;
            }
            out.append(',');
        }
        appendNumber(out, TurnPoints(turn, i == won, bareme));
        out.append("\r\n");
    }
}

// The header line, ended by CR LF.
QByteArray header()
{
    return texts::CsvHeader.toUtf8() + "\r\n";
}

} // namespace

QString ExportTurnsCsv(const QString &path, const QList<Puzzle> &puzzles, const Bareme &bareme)
{
    const auto failed = [&path](const QString &why) {
        return texts::CannotExport.arg(QDir::toNativeSeparators(path), why);
    };
    QSaveFile file(path);
    // Unbuffered: each chunk goes to the system at once, so a write it refuses
    // (a full disk) is told with the system's own words.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failed(file.errorString());
    // Written a puzzle or so at a time, so a long season never sits whole in memory.
    constexpr qsizetype Chunk = 1 << 20;
    QByteArray buffer = header();
    LocalTime time;
    // A write that the disk cuts short is tried again from where it stopped,
    // so that the one it refuses says why (a full disk).
    const auto flush = [&] {
        for (qsizetype done = 0; done < buffer.size();) {
            const qint64 written = file.write(buffer.constData() + done, buffer.size() - done);
            if (written <= 0)
                return false;
            done += written;
        }
        buffer.clear();
        return true;
    };
    for (const Puzzle &puzzle : puzzles) {
        appendPuzzle(buffer, puzzle, bareme, time);
        if (buffer.size() >= Chunk && !flush()) {
            const QString why = file.errorString();
            file.cancelWriting();
            return failed(why);
        }
    }
    if (!flush() || !file.commit())
        return failed(file.errorString());
    return {};
}

} // namespace brelu
