// The yardstick of bench/startup.sh and of the key and undo benchmarks: the
// window as a plain Qt program would make it, sharing no code with the tool
// beyond Qt and SQLite. The same widget types at the same places (the
// layout's numbers copied here, in pixels), the same fonts, menus and texts,
// and the page of the brelu.mdb beside it read with a plain sqlite3 query;
// nothing else: no lock, no translator, no icon, no fitting of captions, no
// history of its own beyond the text boxes' (Qt's own undo).

#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

#include "firstrecord.h"

using namespace Qt::StringLiterals;

namespace {

// The kind picks the widget class in newControl and, in main, the font and the sizing. Text is a
// QPlainTextEdit and RichText a QTextEdit, two unrelated classes, so a cast that fits one does not
// fit the other.
enum class Kind { Label, Count, Text, RichText, Button, Frame };

struct Place
{
    // Becomes the widget's objectName, the key by which named() finds it.
    const char16_t *name;
    Kind kind;
    // Used by labels, counts and buttons; text boxes and the frame ignore it. An & marks the
    // letter that follows as the Alt shortcut.
    const char16_t *caption;
    int left, top, width, height; // pixels
    qreal points;                 // 0: the window's 18 points
};

// The window's controls in their order of creation, which is the tab order.
const Place Places[] = {
    {u"Label1", Kind::Label, u"Texte de référence  (500 car. maxi)", 8, 16, 344, 20, 12},
    {u"ref", Kind::Text, u"", 8, 48, 333, 417, 14.25},
    {u"Label2", Kind::Label, u"Te&xte proposé", 696, 16, 340, 20, 12},
    {u"soluce", Kind::Text, u"", 352, 48, 333, 417, 14.25},
    {u"Label3", Kind::Label, u"Texte trouvé", 352, 16, 344, 20, 12},
    {u"Label4", Kind::Label, u"Lettres restantes", 768, 552, 144, 20, 12},
    {u"lettres", Kind::Text, u"", 8, 504, 737, 105, 14.25},
    {u"record", Kind::Button, u"&Enregistrer", 184, 616, 105, 25, 12},
    {u"Générer", Kind::Button, u"&Générer", 752, 616, 113, 25, 12},
    {u"quit", Kind::Button, u"&Quitter", 896, 616, 105, 25, 12},
    {u"init", Kind::Button, u"&Initialiser", 32, 616, 105, 25, 12},
    {u"Frame1", Kind::Frame, u"", 0, 0, 49, 17, 0},
    {u"lettres_restantes", Kind::Count, u"0", 912, 550, 33, 25, 15},
    {u"Command1", Kind::Button, u"Effacer &texte ci-dessus", 784, 472, 201, 25, 12},
    {u"Label5", Kind::Label, u"Lettres trouvées", 768, 520, 144, 20, 12},
    {u"lettres_trouvées", Kind::Count, u"0", 912, 517, 33, 25, 15},
    {u"Label6", Kind::Label, u"Lettres restantes", 8, 480, 776, 20, 12},
    {u"bt_copier", Kind::Button, u"&Copier", 408, 616, 113, 25, 12},
    {u"propal", Kind::RichText, u"", 696, 48, 329, 417, 14.25},
};

// Menus (a caption opening a menu) and their items.
const struct
{
    const char16_t *caption;
    // True starts a new menu; the false entries after it, up to the next true, are its items:
    // "É&dition" gets "&Annuler" and "&Rétablir". The first entry must be true, since an item
    // needs a menu to go into.
    bool opensMenu;
} Menus[] = {
    {u"&Fichier", true},
    {u"&Effacer les données de la page", false},
    {u"__________", false},
    {u"&Quitter", false},
    {u"É&dition", true},
    {u"&Annuler", false},
    {u"&Rétablir", false},
    {u"&Partie", true},
    {u"&Journal de la partie…", false},
    {u"Parties &précédentes…", false},
    {u"&A propos", true},
    {u"&Version", false},
};

// Qt takes the first family that is installed, and falls back on the style hint when none is. The
// size is set as a qreal because the table has fractions such as 14.25; it must be above 0.
QFont sans(qreal points)
{
    QFont font;
    font.setFamilies({u"MS Sans Serif"_s, u"Liberation Sans"_s, u"Arimo"_s, u"Arial"_s,
                      u"DejaVu Sans"_s, u"Noto Sans"_s, u"Nimbus Sans"_s});
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    return font;
}

QFont mono(qreal points)
{
    QFont font;
    font.setFamilies({u"Courier New"_s, u"Liberation Mono"_s, u"DejaVu Sans Mono"_s,
                      u"Noto Sans Mono"_s, u"FreeMono"_s, u"Nimbus Mono PS"_s});
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPointSizeF(points);
    return font;
}

// The parent owns the widget returned. Name, font and place are left to the caller.
QWidget *newControl(QWidget *parent, const Place &place)
{
    const QString caption = QString::fromUtf16(place.caption);
    switch (place.kind) {
    case Kind::Label:
        return new QLabel(caption, parent);
    case Kind::Count: {
        auto *count = new QLabel(caption, parent);
        count->setAlignment(Qt::AlignRight | Qt::AlignTop);
        // A label paints no background of its own unless told to.
        count->setAutoFillBackground(true);
        QPalette red = count->palette();
        red.setColor(QPalette::WindowText, Qt::red);
        count->setPalette(red);
        return count;
    }
    case Kind::Text: {
        auto *box = new QPlainTextEdit(parent);
        // Tab moves on to the next control instead of going into the text.
        box->setTabChangesFocus(true);
        return box;
    }
    case Kind::RichText: {
        auto *box = new QTextEdit(parent);
        box->setTabChangesFocus(true);
        // Pasted or dropped text loses its formatting.
        box->setAcceptRichText(false);
        return box;
    }
    case Kind::Button:
        return new QPushButton(caption, parent);
    case Kind::Frame:
        return new QFrame(parent);
    }
    return nullptr;
}

// Gives the first control of that name, or null. Callers in main cast and use the result
// unchecked, so each name they ask for must stay in Places with the same kind.
QWidget *named(const std::vector<QWidget *> &controls, QStringView name)
{
    for (QWidget *control : controls) {
        if (control->objectName() == name)
            return control;
    }
    return nullptr;
}

void showPage(const std::vector<QWidget *> &controls, const QString &path)
{
    sqlite3 *db = nullptr;
    // Without SQLITE_OPEN_CREATE a missing file is an error rather than a new empty database; the
    // window then keeps its empty boxes and its "0".
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) ==
        SQLITE_OK) {
        const QStringList texts =
            firstRecord(db, "SELECT base, result, propal, lettres FROM \"données\" LIMIT 1");
        const QStringList count = firstRecord(db, "SELECT nb_lettres FROM compteurs LIMIT 1");
        // Matched by position with the columns selected above: base goes to ref, result to soluce.
        // Change both lists together.
        const QStringView fields[] = {u"ref", u"soluce", u"propal", u"lettres"};
        for (int i = 0; i < texts.size(); ++i) {
            QWidget *field = named(controls, fields[i]);
            if (auto *plain = qobject_cast<QPlainTextEdit *>(field))
                plain->setPlainText(texts.at(i));
            else if (auto *rich = qobject_cast<QTextEdit *>(field))
                rich->setPlainText(texts.at(i));
        }
        if (!count.isEmpty())
            static_cast<QLabel *>(named(controls, u"lettres_restantes"))->setText(count.first());
    }
    // Reached when the open failed too: SQLite may hand back a handle even then, and closing a
    // null one does nothing.
    sqlite3_close_v2(db);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);

    QMainWindow window(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                    Qt::MSWindowsFixedSizeDialogHint);
    window.setWindowTitle(u"VORD - Brelu : Jeux de mots - Version 2.2.10"_s);
    window.setFont(sans(18));
    // Has no parent yet; setCentralWidget gives it to the window, which deletes it and its
    // children.
    auto *client = new QWidget;
    client->setFixedSize(1036, 653);
    QPalette area;
    area.setColor(QPalette::Window, QColor(191, 205, 219));
    area.setColor(QPalette::WindowText, Qt::black);
    client->setPalette(area);
    client->setAutoFillBackground(true);
    window.setCentralWidget(client);

    // Borrowed pointers: client owns the controls.
    std::vector<QWidget *> controls;
    for (const Place &place : Places) {
        QWidget *control = newControl(client, place);
        controls.push_back(control);
        control->setObjectName(QString::fromUtf16(place.name));
        // At 0 points, as for Frame1, the control keeps the font inherited from the window.
        if (place.points > 0) {
            const bool text = place.kind == Kind::Text || place.kind == Kind::RichText;
            control->setFont(text ? mono(place.points) : sans(place.points));
        }
        control->move(place.left, place.top);
        // After setFont, since the size that fits a caption depends on its font. The table's width
        // and height therefore do not count for a Label, while a Count keeps its 33 by 25.
        if (place.kind == Kind::Label)
            control->adjustSize();
        else
            control->resize(place.width, place.height);
    }
    for (const QStringView name : {u"ref", u"soluce", u"lettres"})
        static_cast<QPlainTextEdit *>(named(controls, name))
            ->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    static_cast<QPlainTextEdit *>(named(controls, u"ref"))->setFrameShape(QFrame::NoFrame);
    // Bars the user's edits only; showPage can still fill the box.
    static_cast<QPlainTextEdit *>(named(controls, u"soluce"))->setReadOnly(true);
    // A label's & works only with a buddy: Alt+X here moves the focus to propal.
    static_cast<QLabel *>(named(controls, u"Label2"))->setBuddy(named(controls, u"propal"));
    static_cast<QFrame *>(named(controls, u"Frame1"))->setAutoFillBackground(true);
    showPage(controls, QCoreApplication::applicationDirPath() + u"/brelu.mdb"_s);

    const QFont menuFont = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    // Set explicitly, or the menu bar would inherit the window's 18 points.
    window.menuBar()->setFont(menuFont);
    QMenu *menu = nullptr;
    for (const auto &entry : Menus) {
        if (entry.opensMenu) {
            menu = window.menuBar()->addMenu(QString::fromUtf16(entry.caption));
            menu->setFont(menuFont);
        } else {
            menu->addAction(QString::fromUtf16(entry.caption));
        }
    }

    // Holds the window at its layout's size hint, the fixed client area plus the menu bar, so it
    // cannot be resized.
    window.layout()->setSizeConstraint(QLayout::SetFixedSize);
    window.move(13, 13);
    window.show();
    return app.exec();
}
