#pragma once

#include <QPlainTextEdit>
#include <QTextEdit>

class QMimeData;

namespace brelu {

// The plain text a paste or a drop of source inserts: its text when it offers
// one, else a null QString (nothing to insert). Safe on a null source.
QString PlainTextOf(const QMimeData *source);

// How a text box should wrap text: at word boundaries, or anywhere once a run
// without a space is so long that looking for a word boundary in it at every
// line would take seconds (one unbroken word of 200,000 characters).
QTextOption::WrapMode WrapModeFor(const QString &text);

// Gives box (a TextBox or a RichTextBox) the wrap mode that text needs.
void FitWrapMode(QWidget *box, const QString &text);

// A plain-text box whose paste, drop and context-menu paste insert the plain
// text offered or nothing, whatever the clipboard holds: Qt's own path
// crashes on an offer without any format.
class TextBox : public QPlainTextEdit
{
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
};

// The same for the box whose words can be coloured; it takes no rich text.
class RichTextBox : public QTextEdit
{
public:
    using QTextEdit::QTextEdit;

protected:
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
};

} // namespace brelu
