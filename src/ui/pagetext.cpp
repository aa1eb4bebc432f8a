#include "pagetext.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

using namespace Qt::StringLiterals;

namespace brelu {

QString WithCrLfBreaks(const QString &text)
{
    QString result;
    result.reserve(text.size() + text.size() / 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            result += u"\r\n"_s;
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
        } else {
            result += c;
        }
    }
    return result;
}

QString PageTextOf(const QTextDocument &document)
{
    QString text = document.toRawText();
    text.replace(QChar::ParagraphSeparator, u"\r\n"_s);
    text.replace(QChar::LineSeparator, u"\r\n"_s);
    return text;
}

bool KeepsItsBreaks(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        switch (text.at(i).unicode()) {
        case u'\r':
            if (i + 1 == text.size() || text.at(i + 1) != u'\n')
                return false;
            ++i;
            break;
        case u'\n':
        case QChar::LineSeparator:
        case QChar::ParagraphSeparator:
        case 0xFDD0: // a frame's start and end, which a document makes breaks of
        case 0xFDD1:
            return false;
        default:
            break;
        }
    }
    return true;
}

qsizetype PageLength(const QTextDocument &document)
{
    return document.characterCount() - 1 + document.blockCount() - 1;
}

qsizetype SelectedPageLength(const QTextCursor &cursor)
{
    if (!cursor.hasSelection())
        return 0;
    const QString selected = cursor.selectedText();
    return selected.size() + selected.count(QChar::ParagraphSeparator);
}

qsizetype DocumentPosition(const QString &text, qsizetype index)
{
    qsizetype position = 0;
    for (qsizetype i = 0; i < index && i < text.size(); ++i, ++position) {
        if (text.at(i) == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
    }
    return position + std::max<qsizetype>(0, index - text.size());
}

qsizetype DocumentPosition(const QTextDocument &document, qsizetype index)
{
    // The last block whose page index is at most index: a block's page index
    // is its position plus one for each break before it.
    int low = 0, high = document.blockCount() - 1;
    while (low < high) {
        const int middle = low + (high - low + 1) / 2;
        if (document.findBlockByNumber(middle).position() + middle <= index)
            low = middle;
        else
            high = middle - 1;
    }
    // Inside a CR LF pair, the LF is the next block's start.
    return index - low;
}

qsizetype PageIndex(const QTextDocument &document, qsizetype position)
{
    const QTextBlock block = document.findBlock(int(position));
    return position + (block.isValid() ? block.blockNumber() : document.blockCount() - 1);
}

TextChange Composed(const TextChange &first, const TextChange &second)
{
    // The stretch both touched, in the text between them; the text before it
    // is the same in all three, the text after it only moves.
    const qsizetype start = std::min(first.at, second.at);
    const qsizetype end = std::max(first.at + first.inserted, second.at + second.removed);
    return {start, end - (first.inserted - first.removed) - start,
            end + (second.inserted - second.removed) - start};
}

namespace {

// commonEnds from a prefix and a suffix that a and b are known to share.
CommonEnds commonEndsFrom(const QString &a, const QString &b, CommonEnds ends)
{
    const qsizetype shorter = std::min(a.size(), b.size());
    while (ends.prefix < shorter && a.at(ends.prefix) == b.at(ends.prefix))
        ++ends.prefix;
    ends.suffix = std::min(ends.suffix, shorter - ends.prefix);
    while (ends.suffix < shorter - ends.prefix &&
           a.at(a.size() - 1 - ends.suffix) == b.at(b.size() - 1 - ends.suffix))
        ++ends.suffix;
    return ends;
}

} // namespace

CommonEnds commonEnds(const QString &a, const QString &b)
{
    return commonEndsFrom(a, b, {});
}

CommonEnds commonEnds(const QString &a, const QString &b, const TextChange &change)
{
    const CommonEnds ends =
        commonEndsFrom(a, b, {change.at, a.size() - change.at - change.removed});
    Q_ASSERT(ends == commonEnds(a, b));
    return ends;
}

} // namespace brelu
