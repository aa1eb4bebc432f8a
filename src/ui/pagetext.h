#pragma once

#include <QString>

class QTextCursor;
class QTextDocument;

// The page keeps each line break as CR LF; a text box's document holds one
// paragraph break for it. These convert between the two, and find where two
// page texts differ.
namespace brelu {

// Every line break of text, whether CR LF, CR or LF, as CR LF: «a\nb\rc» → «a\r\nb\r\nc».
QString WithCrLfBreaks(const QString &text);

// The text of a control as the page holds it: each paragraph or line break
// (U+2029, U+2028) as CR LF, no-break spaces kept.
QString PageTextOf(const QTextDocument &document);

// Whether a document shows text so that PageTextOf gives it back as it is:
// each line break a CR LF pair, and none of the characters that a document
// turns into a break of its own or keeps as a line separator (U+2028, U+2029,
// U+FDD0, U+FDD1). Then a page index and a document position map through the
// document's blocks alone.
bool KeepsItsBreaks(QStringView text);

// The length of the page text that document shows, a paragraph break
// counted as the CR LF pair it is in the page.
qsizetype PageLength(const QTextDocument &document);
// The same for what the cursor's selection holds.
qsizetype SelectedPageLength(const QTextCursor &cursor);

// Position in a document of the page text's position index (0-based): a CR LF
// pair of the page is one paragraph break there. «a\r\nb», 3 → 2.
qsizetype DocumentPosition(const QString &text, qsizetype index);
// The same found through the blocks of the document that shows the page
// text, without walking it; the document holds no line separator (U+2028).
qsizetype DocumentPosition(const QTextDocument &document, qsizetype index);
// The other way: the page index of a position of such a document.
qsizetype PageIndex(const QTextDocument &document, qsizetype position);

// An edit of a text: at index at, removed characters gave way to inserted
// ones; the text is the same before and after that stretch.
struct TextChange
{
    qsizetype at = 0;
    qsizetype removed = 0;
    qsizetype inserted = 0;

    bool operator==(const TextChange &) const = default;
};
// The edit that takes the text back.
constexpr TextChange Reversed(const TextChange &change)
{
    return {change.at, change.inserted, change.removed};
}
// One edit for first, then second (whose indexes are in the text first left).
TextChange Composed(const TextChange &first, const TextChange &second);

// The lengths of the longest beginning two texts share and of the longest end
// they share after it, which never overlap: «LE CHAT», «LE CHAT DORT» → 7, 0;
// «ABAB», «ABABAB» → 4, 0; «abcd», «aXcd» → 1, 2.
struct CommonEnds
{
    qsizetype prefix = 0;
    qsizetype suffix = 0;

    bool operator==(const CommonEnds &) const = default;
};
CommonEnds commonEnds(const QString &a, const QString &b);
// The same for texts known to be alike outside change (a edited into b):
// only the characters around the change are compared.
CommonEnds commonEnds(const QString &a, const QString &b, const TextChange &change);

} // namespace brelu
