#include "qtuserinterface.h"

#include "messagebox.h"
#include "mismatchdialog.h"
#include "pagetext.h"
#include "textboxes.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>

#include <utility>

using namespace Qt::StringLiterals;

namespace brelu {

QtUserInterface::QtUserInterface(QWidget *window, std::function<MismatchDialog *()> dialog)
    : m_window(window), m_dialog(std::move(dialog))
{
}

UserInterface::Answer QtUserInterface::message(const QString &text, Icon icon, Buttons buttons)
{
    QMessageBox::Icon boxIcon = QMessageBox::NoIcon;
    switch (icon) {
    case Icon::None:
        break;
    case Icon::Error:
        boxIcon = QMessageBox::Critical;
        break;
    case Icon::Warning:
        boxIcon = QMessageBox::Warning;
        break;
    case Icon::Question:
        boxIcon = QMessageBox::Question;
        break;
    }
    const bool yesNo = buttons != Buttons::Ok;
    const QMessageBox::StandardButtons standard =
        yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok;
    // Before the window is shown (a store that cannot be opened) the box stands alone.
    QWidget *parent = m_window && m_window->isVisible() ? m_window : nullptr;
    // The messages break their lines with a lone CR, which a label does not show as a break.
    QString shown = text;
    shown.replace(u'\r', u'\n');
    // A question's Enter and Escape take the answer that loses nothing: "Non"
    // to ending the run or clearing the page, "Oui" to taking a copy back.
    const QMessageBox::StandardButton safe = !yesNo                      ? QMessageBox::Ok
                                             : buttons == Buttons::YesNo ? QMessageBox::No
                                                                         : QMessageBox::Yes;
    const std::unique_ptr<QMessageBox> box = makeMessageBox(boxIcon, shown, standard, parent, safe,
                                                            yesNo ? safe : QMessageBox::NoButton);
    // A box may open over another: each, once answered, gives the place back.
    const QPointer<QMessageBox> outer = std::exchange(m_open, box.get());
    const int pressed = box->exec();
    m_open = outer;
    switch (pressed) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return yesNo ? Answer::No : Answer::Ok;
    }
}

void QtUserInterface::closeOpenBox()
{
    // Its safe answer: "Non" to a question, OK to a message.
    if (m_open)
        m_open->done(m_open->escapeButton() ? m_open->standardButton(m_open->escapeButton())
                                            : QMessageBox::Ok);
}

void QtUserInterface::showMismatch(const MismatchReport &report)
{
    m_dialog()->showReport(report);
}

ClipboardText QtUserInterface::clipboardText()
{
    // An owner that hangs gives nothing rather than a frozen window.
    const SelectionText offer = TextOffered(QGuiApplication::clipboard()->mimeData());
    if (offer.status != SelectionText::Status::Text)
        return {{}, offer.length};
    QString text = WithCrLfBreaks(offer.text);
    const qsizetype length = text.size();
    return {std::move(text), length};
}

void QtUserInterface::clearClipboard()
{
    QGuiApplication::clipboard()->clear();
}

void QtUserInterface::setClipboardText(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
}

} // namespace brelu
