#include "textboxes.h"

#include <QMimeData>

namespace brelu {

namespace {

// Beyond this many characters without a space, a line is broken anywhere: the
// search for a word boundary costs the rest of the run at every line.
constexpr qsizetype LongRun = 1000;

// Fills plain with the plain text of source, the wrap mode of box fitted to
// it; false when there is nothing to insert.
bool plainOffer(QWidget *box, const QMimeData *source, QMimeData &plain)
{
    const QString text = PlainTextOf(source);
    if (text.isEmpty())
        return false;
    FitWrapMode(box, text);
    plain.setText(text);
    return true;
}

} // namespace

QString PlainTextOf(const QMimeData *source)
{
    if (!source || !source->hasText())
        return {};
    return source->text();
}

QTextOption::WrapMode WrapModeFor(const QString &text)
{
    qsizetype run = 0;
    for (const QChar c : text) {
        run = c.isSpace() ? 0 : run + 1;
        if (run > LongRun)
            return QTextOption::WrapAnywhere;
    }
    return QTextOption::WrapAtWordBoundaryOrAnywhere;
}

void FitWrapMode(QWidget *box, const QString &text)
{
    const QTextOption::WrapMode mode = WrapModeFor(text);
    if (auto *plain = qobject_cast<QPlainTextEdit *>(box)) {
        if (plain->wordWrapMode() != mode)
            plain->setWordWrapMode(mode);
    } else if (auto *rich = qobject_cast<QTextEdit *>(box)) {
        if (rich->wordWrapMode() != mode)
            rich->setWordWrapMode(mode);
    }
}

bool TextBox::canInsertFromMimeData(const QMimeData *source) const
{
    return source && source->hasText();
}

void TextBox::insertFromMimeData(const QMimeData *source)
{
    // Qt's own path, on an offer that always holds its text.
    if (QMimeData plain; plainOffer(this, source, plain))
        QPlainTextEdit::insertFromMimeData(&plain);
}

bool RichTextBox::canInsertFromMimeData(const QMimeData *source) const
{
    return source && source->hasText();
}

void RichTextBox::insertFromMimeData(const QMimeData *source)
{
    if (QMimeData plain; plainOffer(this, source, plain))
        QTextEdit::insertFromMimeData(&plain);
}

} // namespace brelu
