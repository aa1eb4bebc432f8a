#include "pagetext.h"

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

CommonEnds commonEnds(const QString &a, const QString &b)
{
    const qsizetype shorter = std::min(a.size(), b.size());
    CommonEnds ends;
    while (ends.prefix < shorter && a.at(ends.prefix) == b.at(ends.prefix))
        ++ends.prefix;
    while (ends.suffix < shorter - ends.prefix &&
           a.at(a.size() - 1 - ends.suffix) == b.at(b.size() - 1 - ends.suffix))
        ++ends.suffix;
    return ends;
}

} // namespace brelu
