#pragma once

#include "fonts.h"
#include "twips.h"

#include <QStringView>

#include <cstddef>

// The main window's controls and menus: names, captions, places, sizes and
// fonts, written once for the window and for the bare window that its
// start-up is measured against.
namespace brelu {

inline constexpr QStringView WindowCaption = u"VORD - Brelu : Jeux de mots - Version ";
inline constexpr Qt::WindowFlags WindowFlags =
    Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint;
// The client area, below the menu bar, and where the window opens (pixels).
inline constexpr QSize ClientSize{fromTwips(15540), fromTwips(9795)};
inline constexpr QPoint StartPosition{fromTwips(200), fromTwips(200)};
// The window's own font, which its controls take when they name none.
inline constexpr qreal WindowPointSize = 18;

enum class ControlKind {
    Label,       // a caption
    Count,       // a number the commands write
    TextBox,     // plain text
    RichTextBox, // text whose words can be coloured
    Button,
    Frame,
};

// Places and sizes in twips. A label sizes itself to its text at left, top;
// its width and height are the room it may fill, up to the next control on
// its row, before its font shrinks.
struct ControlPlace
{
    QStringView name; // the control's objectName
    ControlKind kind;
    QStringView caption;
    int left, top, width, height;
    qreal pointSize; // 0: the window's font
};

// In tab-index order, which is also the stacking order. A button's or a
// caption's "&" marks its mnemonic (Alt+letter); no two share a letter, and
// none takes F, D, P or A, which open the menus, nor J (NextTurnKey).
inline constexpr ControlPlace MainWindowControls[] = {
    {u"Label1", ControlKind::Label, u"Texte de référence  (500 car. maxi)", 120, 240, 5280 - 120,
     300, 12},
    {u"ref", ControlKind::TextBox, {}, 120, 720, 5000, 6255, 14.25},
    // Its mnemonic puts the focus in propal, the box it names.
    {u"Label2", ControlKind::Label, u"Te&xte proposé", 10440, 240, 15540 - 10440, 300, 12},
    {u"soluce", ControlKind::TextBox, {}, 5280, 720, 5000, 6255, 14.25},
    {u"Label3", ControlKind::Label, u"Texte trouvé", 5280, 240, 10440 - 5280, 300, 12},
    {u"Label4", ControlKind::Label, u"Lettres restantes", 11520, 8280, 13680 - 11520, 300, 12},
    {u"lettres", ControlKind::TextBox, {}, 120, 7560, 11055, 1575, 14.25},
    {u"record", ControlKind::Button, u"&Enregistrer", 2760, 9240, 1575, 375, 12},
    {u"Générer", ControlKind::Button, u"&Générer", 11280, 9240, 1695, 375, 12},
    {u"quit", ControlKind::Button, u"&Quitter", 13440, 9240, 1575, 375, 12},
    {u"init", ControlKind::Button, u"&Initialiser", 480, 9240, 1575, 375, 12},
    // A borderless frame over the picture at the client area's top-left corner.
    {u"Frame1", ControlKind::Frame, {}, 0, 0, 735, 255, 0},
    {u"lettres_restantes", ControlKind::Count, u"0", 13680, 8250, 495, 375, 15},
    {u"Command1", ControlKind::Button, u"Effacer &texte ci-dessus", 11760, 7080, 3015, 375, 12},
    {u"Label5", ControlKind::Label, u"Lettres trouvées", 11520, 7800, 13680 - 11520, 300, 12},
    {u"lettres_trouvées", ControlKind::Count, u"0", 13680, 7750, 495, 375, 15},
    {u"Label6", ControlKind::Label, u"Lettres restantes", 120, 7200, 11760 - 120, 300, 12},
    {u"bt_copier", ControlKind::Button, u"&Copier", 6120, 9240, 1695, 375, 12},
    {u"propal", ControlKind::RichTextBox, {}, 10440, 720, 4935, 6255, 14.25},
};

// Alt with it gives the focus to the journal's next player, from the main
// window as in the journal's own window, where it is its caption's mnemonic.
inline constexpr Qt::Key NextTurnKey = Qt::Key_J;

// Whether two names are the same, in a constant expression as at run time.
constexpr bool sameName(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a.utf16()[i] != b.utf16()[i])
            return false;
    }
    return true;
}

// The row of table named name: a name the table lacks does not compile.
template <typename Row, std::size_t Rows>
consteval std::size_t rowNamed(const Row (&table)[Rows], QStringView name)
{
    for (std::size_t row = 0; row < Rows; ++row) {
        if (sameName(table[row].name, name))
            return row;
    }
    throw "no row of that name in the table";
}

consteval std::size_t controlIndex(QStringView name)
{
    return rowNamed(MainWindowControls, name);
}

// Which caption names which control (its buddy) for a screen reader. A count
// is heard by its number, which each command changes, and described after
// its caption: a fixed name would hide the number, and the caption alone
// would confuse it with the pool box under "Lettres restantes".
struct CaptionPair
{
    std::size_t caption; // rows of MainWindowControls
    std::size_t control;
    QStringView description = {}; // a count's; the others are named after their caption
};

inline constexpr CaptionPair MainWindowCaptions[] = {
    {controlIndex(u"Label1"), controlIndex(u"ref")},
    {controlIndex(u"Label3"), controlIndex(u"soluce")},
    {controlIndex(u"Label2"), controlIndex(u"propal")},
    {controlIndex(u"Label6"), controlIndex(u"lettres")},
    {controlIndex(u"Label4"), controlIndex(u"lettres_restantes"), u"Nombre de lettres restantes"},
    {controlIndex(u"Label5"), controlIndex(u"lettres_trouvées"), u"Nombre de lettres trouvées"},
};

// A control's box in pixels.
constexpr QRect placeOf(const ControlPlace &place)
{
    return twipsRect(place.left, place.top, place.width, place.height);
}

// A control's font: the fixed-pitch face in the text boxes, the sans face elsewhere.
inline QFont fontOf(const ControlPlace &place)
{
    if (place.kind == ControlKind::TextBox || place.kind == ControlKind::RichTextBox)
        return monoFont(place.pointSize);
    return sansFont(place.pointSize);
}

// The menu bar: each menu, then its items, in the order shown.
// "&" marks the mnemonic: Alt+letter on the bar, the letter alone in an open menu.
struct MenuEntry
{
    QStringView name; // the menu's or the item's objectName
    QStringView caption;
    bool opensMenu = false; // a menu of the bar, else an item of the menu above it
    bool drawsLine = false; // an item that only draws a line: heard as a separator
};

inline constexpr MenuEntry MainWindowMenus[] = {
    {u"menu_Fichier", u"&Fichier", true},
    {u"menu_delete", u"&Effacer les données de la page"},
    // An ordinary item whose caption draws a line; choosing it does nothing.
    {u"filler", u"__________", false, true},
    {u"menu_quit", u"&Quitter"},
    // Each item's caption names the step it would undo or redo.
    {u"menu_edition", u"É&dition", true},
    {u"menu_undo", u"&Annuler"},
    {u"menu_redo", u"&Rétablir"},
    // The game beside the page: its journal and the puzzles played before,
    // each in a window of its own.
    {u"menu_partie", u"&Partie", true},
    {u"menu_journal", u"&Journal de la partie…"},
    {u"menu_archive", u"Parties &précédentes…"},
    // How the season counts its points.
    {u"menu_bareme", u"&Barème…"},
    {u"mnu_about", u"&A propos", true},
    {u"mnu_version", u"&Version"},
};

consteval std::size_t menuIndex(QStringView name)
{
    return rowNamed(MainWindowMenus, name);
}

// What the Édition items call the steps that no button names.
inline constexpr QStringView TypingStep = u"la saisie";
inline constexpr QStringView PasteStep = u"le collage";
inline constexpr QStringView TidyingStep = u"la mise en forme";
inline constexpr QStringView NamingStep = u"le nom du joueur";
inline constexpr QStringView BaremeStep = u"le barème";
inline constexpr QStringView DeletionStep = u"la suppression";

// The caption of a row of MainWindowControls or MainWindowMenus, as
// controlIndex or menuIndex found it, without its mnemonic mark:
// "Initialiser" for MainWindowControls[controlIndex(u"init")]. A row without
// a caption ends the program, in every build.
template <typename Row> QString captionOf(const Row &row)
{
    if (row.caption.isEmpty())
        qFatal("%s has no caption", qUtf8Printable(row.name.toString()));
    return row.caption.toString().remove(u'&');
}

} // namespace brelu
