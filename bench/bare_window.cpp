// The yardstick of bench/startup.sh: a bare Qt window with the tool's menus
// and controls at the same places, sizes and fonts, and nothing else (no page
// file, no translations, no pictures, no commands). The tool's start-up is
// measured against this one's, run for run, in the same way.

#include "ui/twips.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

using namespace Qt::StringLiterals;
using brelu::twipsRect;

namespace {

struct Place
{
    const char16_t *text;
    int left, top, width, height;
};

constexpr Place Labels[] = {
    {u"Texte de référence  (500 car. maxi)", 120, 240, 0, 0},
    {u"Texte proposé", 10440, 240, 0, 0},
    {u"Texte trouvé", 5280, 240, 0, 0},
    {u"Lettres restantes", 11520, 8280, 0, 0},
    {u"Lettres trouvées", 11520, 7800, 0, 0},
    {u"Lettres restantes", 120, 7200, 0, 0},
};
constexpr Place Counts[] = {{u"0", 13680, 8250, 495, 375}, {u"0", 13680, 7750, 495, 375}};
constexpr Place Buttons[] = {
    {u"Enregistrer", 2760, 9240, 1575, 375},
    {u"Générer", 11280, 9240, 1695, 375},
    {u"Quitter", 13440, 9240, 1575, 375},
    {u"Initialiser", 480, 9240, 1575, 375},
    {u"Effacer texte ci-dessus", 11760, 7080, 3015, 375},
    {u"Copier", 6120, 9240, 1695, 375},
};

QRect placeOf(const Place &place)
{
    return twipsRect(place.left, place.top, place.width, place.height);
}

template <typename Edit> Edit *addEdit(QWidget *parent, const QRect &place)
{
    auto *edit = new Edit(parent);
    edit->setGeometry(place);
    edit->setFont(brelu::monoFont(14.25));
    return edit;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);

    QMainWindow window(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                    Qt::MSWindowsFixedSizeDialogHint);
    window.setWindowTitle(u"bare_window"_s);
    window.setFont(brelu::sansFont(18));
    auto *client = new QWidget;
    client->setFixedSize(brelu::fromTwips(15540), brelu::fromTwips(9795));
    window.setCentralWidget(client);

    for (const Place &place : Labels) {
        auto *label = new QLabel(QString::fromUtf16(place.text), client);
        label->setFont(brelu::sansFont(12));
        brelu::placeAutoSized(label, place.left, place.top);
    }
    for (const Place &place : Counts) {
        auto *count = new QLabel(QString::fromUtf16(place.text), client);
        count->setGeometry(placeOf(place));
        count->setFont(brelu::sansFont(15));
        count->setAlignment(Qt::AlignRight | Qt::AlignTop);
    }
    for (const Place &place : Buttons) {
        auto *button = new QPushButton(QString::fromUtf16(place.text), client);
        button->setGeometry(placeOf(place));
        button->setFont(brelu::sansFont(12));
    }
    addEdit<QPlainTextEdit>(client, twipsRect(120, 720, 5000, 6255));
    addEdit<QPlainTextEdit>(client, twipsRect(5280, 720, 5000, 6255))->setReadOnly(true);
    addEdit<QTextEdit>(client, twipsRect(10440, 720, 4935, 6255));
    addEdit<QPlainTextEdit>(client, twipsRect(120, 7560, 11055, 1575));

    window.menuBar()->setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    QMenu *fichier = window.menuBar()->addMenu(u"Fichier"_s);
    fichier->addAction(u"Effacer les données de la page"_s);
    fichier->addAction(u"__________"_s);
    fichier->addAction(u"Quitter"_s);
    window.menuBar()->addMenu(u"A propos"_s)->addAction(u"Version"_s);

    window.layout()->setSizeConstraint(QLayout::SetFixedSize);
    window.move(brelu::fromTwips(200), brelu::fromTwips(200));
    window.show();
    return app.exec();
}
