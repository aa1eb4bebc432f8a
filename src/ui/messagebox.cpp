/*
 * Makes the program's message boxes: one builder loads Qt's texts and sets the box up, and the
 * blocking call runs what that builder returns, so both kinds of caller get the same box.
 */
#include "messagebox.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

using namespace Qt::StringLiterals;

namespace brelu {

void LoadQtTexts()
{
    static bool loaded = false;
    // With no application object yet, loaded stays false, so a later call can still do the work.
    if (loaded || !QCoreApplication::instance())
        return;
    // Set before the load, so a language without a translation file is not tried again at each
    // box.
    loaded = true;
    // Owned by the application, so it lives as long as the texts it gives.
    auto *texts = new QTranslator(QCoreApplication::instance());
    // For a French desktop this looks for names such as qtbase_fr_FR, then qtbase_fr.
    if (texts->load(QLocale::system(), u"qtbase"_s, u"_"_s,
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(texts);
}

std::unique_ptr<QMessageBox> makeMessageBox(QMessageBox::Icon icon, const QString &text,
                                            QMessageBox::StandardButtons buttons, QWidget *parent,
                                            QMessageBox::StandardButton defaultButton,
                                            QMessageBox::StandardButton escapeButton)
{
    LoadQtTexts();
    auto box = std::make_unique<QMessageBox>(icon, ProgramName.toString(), text, buttons, parent);
    // Qt's default format guesses, and would render a text holding tags as markup.
    box->setTextFormat(Qt::PlainText);
    // Must be one of buttons: Qt ignores a button the box does not have.
    if (defaultButton != QMessageBox::NoButton)
        box->setDefaultButton(defaultButton);
    if (escapeButton != QMessageBox::NoButton)
        box->setEscapeButton(escapeButton);
    return box;
}

QMessageBox::StandardButton execMessageBox(QMessageBox::Icon icon, const QString &text,
                                           QMessageBox::StandardButtons buttons, QWidget *parent,
                                           QMessageBox::StandardButton defaultButton,
                                           QMessageBox::StandardButton escapeButton)
{
    // The temporary box lives until exec() has returned, then is destroyed with this statement.
    return QMessageBox::StandardButton(
        makeMessageBox(icon, text, buttons, parent, defaultButton, escapeButton)->exec());
}

} // namespace brelu
