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

// The length of the page text that document shows, a paragraph break
// counted as the CR LF pair it is in the page.
qsizetype PageLength(const QTextDocument &document);
// The same for what the cursor's selection holds.
qsizetype SelectedPageLength(const QTextCursor &cursor);

// Position in a document of the page text's position index (0-based): a CR LF
// pair of the page is one paragraph break there. «a\r\nb», 3 → 2.
qsizetype DocumentPosition(const QString &text, qsizetype index);

// The lengths of the longest beginning two texts share and of the longest end
// they share after it, which never overlap: «LE CHAT», «LE CHAT DORT» → 7, 0;
// «ABAB», «ABABAB» → 4, 0; «abcd», «aXcd» → 1, 2.
struct CommonEnds
{
    qsizetype prefix = 0;
    qsizetype suffix = 0;
};
CommonEnds commonEnds(const QString &a, const QString &b);

} // namespace brelu
