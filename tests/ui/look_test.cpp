#include "model/pagestate.h"
#include "pagefiletest.h"
#include "store/pagestore.h"
#include "ui/fonts.h"
#include "ui/mainwindow.h"
#include "ui/mismatchdialog.h"
#include "windowdriver.h"

#include <QAccessible>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QMenuBar>
#include <QMetaEnum>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyle>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <cmath>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

const QString LayoutSans = QString::fromUtf16(brelu::LayoutSansFamily);

// Gives the application a desktop's look; false when its style is not installed.
using ApplyLook = std::function<bool()>;

QString accessible(QWidget *widget, QAccessible::Text text)
{
    return QAccessible::queryAccessibleInterface(widget)->text(text);
}

double luminance(QColor colour)
{
    const auto linear = [](double c) {
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

double contrast(QColor a, QColor b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast of a text's ink with the colour behind it, in a grab of its
// window: the background is the commonest colour of the text's box, the ink
// its pixel farthest from that.
double textContrast(const QImage &grab, QWidget *window, QWidget *text)
{
    const QRect box(text->mapTo(window, QPoint(0, 0)), text->size());
    QHash<QRgb, int> counts;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            ++counts[grab.pixel(x, y)];
    QRgb background = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > counts.value(background))
            background = it.key();
    double best = 1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        best = std::max(best, contrast(QColor(it.key()), QColor(background)));
    return best;
}

bool drawsRed(const QImage &grab, QWidget *window, QWidget *text)
{
    const QRect box(text->mapTo(window, QPoint(0, 0)), text->size());
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            if (grab.pixel(x, y) == qRgb(255, 0, 0))
                return true;
    return false;
}

// A dark desktop as Adwaita-Dark paints it: near-white text on dark grey,
// dimmer while the window is inactive.
QPalette darkPalette()
{
    QPalette palette(QColor(53, 53, 53));
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Window, QColor(53, 53, 53));
        palette.setColor(group, QPalette::Base, QColor(45, 45, 45));
        palette.setColor(group, QPalette::Button, QColor(60, 60, 60));
    }
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        palette.setColor(QPalette::Active, role, QColor(238, 238, 236));
        palette.setColor(QPalette::Inactive, role, QColor(180, 180, 178));
    }
    return palette;
}

QPalette lightPalette()
{
    QPalette palette(QColor(239, 239, 239));
    palette.setColor(QPalette::Inactive, QPalette::WindowText, QColor(60, 60, 60));
    return palette;
}

// The room each button leaves for its text, in pixels: the layout's button
// less the one-pixel frame that Fusion, the offscreen platform's style, draws.
const QHash<QString, QSize> ButtonTextRoom = {
    {u"init"_s, {103, 23}},    {u"record"_s, {103, 23}},    {u"quit"_s, {103, 23}},
    {u"Générer"_s, {111, 23}}, {u"bt_copier"_s, {111, 23}}, {u"Command1"_s, {199, 23}},
    {u"bt_non"_s, {71, 23}}, // the mismatch dialog's OK
};

// The text of a button, as drawn in its font, fits the room it leaves.
void checkButtonFits(QPushButton *button)
{
    const QString name = button->objectName();
    QVERIFY2(ButtonTextRoom.contains(name), qPrintable(name));
    const QSize room = ButtonTextRoom.value(name);
    const QSize text =
        button->fontMetrics().size(Qt::TextSingleLine | Qt::TextShowMnemonic, button->text());
    QVERIFY2(text.width() <= room.width() && text.height() <= room.height(),
             qPrintable(u"%1: %2x%3"_s.arg(name).arg(text.width()).arg(text.height())));
}

// Each sans face a desktop may have and this machine has, as the rows of a
// table (Liberation Sans is always there: the tool depends on it).
void sansFaceRows()
{
    QTest::addColumn<QString>("family");
    for (const QString &family : {u"Liberation Sans"_s, u"DejaVu Sans"_s, u"Noto Sans"_s,
                                  u"Nimbus Sans"_s, u"Cantarell"_s, u"FreeSans"_s}) {
        if (QFontDatabase::hasFamily(family))
            QTest::newRow(qPrintable(family)) << family;
    }
}

// Whether the window draws its captions in family; fontconfig may add the
// foundry: "Nimbus Sans [urw]".
bool drawsIn(const Window &w, const QString &family)
{
    return QFontInfo(w.child<QLabel>(u"Label1"_s)->font()).family().startsWith(family);
}

// The layout's sans face drawn with family while it lives.
class SansFace
{
public:
    explicit SansFace(const QString &family) : m_standIns(QFont::substitutes(LayoutSans))
    {
        QFont::removeSubstitutions(LayoutSans);
        QFont::insertSubstitution(LayoutSans, family);
    }
    ~SansFace()
    {
        QFont::removeSubstitutions(LayoutSans);
        QFont::insertSubstitutions(LayoutSans, m_standIns);
    }
    SansFace(const SansFace &) = delete;
    SansFace &operator=(const SansFace &) = delete;

private:
    const QStringList m_standIns;
};

// A value drawn whole, or its start followed by an ellipsis, in its box.
void checkValueShown(QLabel *label)
{
    auto *fitted = dynamic_cast<brelu::FittedLabel *>(label);
    QVERIFY2(fitted, qPrintable(label->objectName()));
    const QString shown = fitted->shownText();
    const QFontMetricsF metrics(fitted->shownFont());
    QVERIFY2(metrics.horizontalAdvance(shown) <= label->contentsRect().width(),
             qPrintable(label->objectName() + u": "_s + shown));
    QVERIFY2(metrics.height() <= label->contentsRect().height(), qPrintable(label->objectName()));
    if (shown != label->text()) {
        QVERIFY2(shown.endsWith(u'…') && label->text().startsWith(shown.chopped(1)),
                 qPrintable(label->objectName() + u": "_s + shown));
    }
}

} // namespace

class LookTest : public PageFileTest
{
    Q_OBJECT

private Q_SLOTS:
    void heardAfterEachCommand();
    void everyControlHeard();
    void heardAsShown();
    void captionsReadable_data();
    void captionsReadable();
    void captionsFitTheirRow_data();
    void captionsFitTheirRow();
    void buttonTextsFit_data();
    void buttonTextsFit();
    void countsShown_data();
    void countsShown();
    void dialogTextsFit_data();
    void dialogTextsFit();
    void sansWithoutAlias();
    void maskLinesUp();
    void windowIconSizes();
};

// A screen reader hears each value with its caption after the commands.
void LookTest::heardAfterEachCommand()
{
    Window w(m_path);
    QVERIFY(w.started);
    auto *restantes = w.child<QLabel>(u"lettres_restantes"_s);
    auto *trouvees = w.child<QLabel>(u"lettres_trouvées"_s);
    QCOMPARE(accessible(restantes, QAccessible::Name), u"0"_s);

    w.type(w.child(u"ref"_s), u"le chat dort"_s);
    w.click(u"init"_s);
    QCOMPARE(accessible(restantes, QAccessible::Name), u"10"_s);

    w.type(w.child(u"propal"_s), u"le chats dort"_s);
    w.click(u"Générer"_s);

    const struct
    {
        QWidget *control;
        QString name, description, value;
    } heard[] = {
        {restantes, u"4"_s, u"Nombre de lettres restantes"_s, {}},
        {trouvees, u"6"_s, u"Nombre de lettres trouvées"_s, {}},
        {w.child(u"ref"_s), u"Texte de référence  (500 car. maxi)"_s, {}, u"LE CHAT DORT"_s},
        {w.child(u"soluce"_s), u"Texte trouvé"_s, {}, u"LE CHAT ****"_s},
        {w.child(u"propal"_s), u"Texte proposé"_s, {}, u"LE CHATS DORT"_s},
        {w.child(u"lettres"_s), u"Lettres restantes"_s, {}, w.form.page().lettres},
        {w.inDialog(u"err_label_soluce"_s), u"Texte trouvé = ****"_s, {}, {}},
        {w.inDialog(u"err_label_propal"_s), u"Texte proposé = CHATS"_s, {}, {}},
        {w.inDialog(u"err_label_position"_s), u"Position du mot = 2"_s, {}, {}},
        {w.child(u"init"_s), u"Initialiser"_s, {}, {}},
        {w.child(u"Générer"_s), u"Générer"_s, {}, {}},
        {w.inDialog(u"bt_non"_s), u"OK"_s, {}, {}},
    };
    for (const auto &h : heard) {
        QCOMPARE(accessible(h.control, QAccessible::Name), h.name);
        QCOMPARE(accessible(h.control, QAccessible::Description), h.description);
        if (!h.value.isNull())
            QCOMPARE(accessible(h.control, QAccessible::Value), h.value);
    }
}

// What a screen reader meets walking the window, its menus included: each
// control that takes the focus or can be chosen has a name, without the
// mnemonic's "&", and the counts are told apart from the pool box.
void LookTest::everyControlHeard()
{
    Window w(m_path);
    QVERIFY(w.started);
    w.type(w.ref(), u"le chat"_s);
    w.click(u"init"_s);
    w.type(w.propal(), u"le chien"_s);
    QStringList heard;
    QHash<QString, QString> descriptions;
    const std::function<void(QAccessibleInterface *, int)> walk = [&](QAccessibleInterface *node,
                                                                      int depth) {
        const QString name = node->text(QAccessible::Name);
        const QString description = node->text(QAccessible::Description);
        const QString role =
            QString::fromLatin1(QMetaEnum::fromType<QAccessible::Role>().valueToKey(node->role()));
        const QString objectName = node->object() ? node->object()->objectName() : QString();
        heard.append(u"%1%2 | %3 | %4 | %5 | %6 | %7"_s.arg(
            QString(depth * 2, u' '), objectName, role, name, description,
            node->text(QAccessible::Value), node->text(QAccessible::Accelerator)));
        descriptions.insert(name, description);
        const bool named = node->role() != QAccessible::Separator &&
                           (node->state().focusable || node->role() == QAccessible::MenuItem);
        if (named) {
            QVERIFY2(!name.isEmpty(), qPrintable(objectName));
            QVERIFY2(!name.contains(u'&'), qPrintable(name));
        }
        for (int i = 0; i < node->childCount(); ++i)
            walk(node->child(i), depth + 1);
    };
    walk(QAccessible::queryAccessibleInterface(&w.form), 0);
    w.form.mismatchDialog()->showReport({u"****"_s, QString(), 3, 12});
    walk(QAccessible::queryAccessibleInterface(w.form.mismatchDialog()), 0);
    w.form.mismatchDialog()->close();
    qInfo("%s", qPrintable(u"\n"_s + heard.join(u'\n')));

    QCOMPARE(descriptions.value(u"Lettres restantes"_s), QString());
    for (const QString &count : {u"lettres_restantes"_s, u"lettres_trouvées"_s}) {
        const QString description = accessible(w.child(count), QAccessible::Description);
        QVERIFY(!description.isEmpty());
        QVERIFY(description != accessible(w.child(u"lettres"_s), QAccessible::Name));
    }
}

// An empty dialog value, the filler item and the marked word are heard as
// the master sees them.
void LookTest::heardAsShown()
{
    Window w(m_path);
    QVERIFY(w.started);
    brelu::MismatchDialog *dialog = w.form.mismatchDialog();
    auto *proposed = w.inDialog(u"err_label_propal"_s);
    dialog->showReport({u"****"_s, QString(), 3, 12});
    QCOMPARE(accessible(proposed, QAccessible::Name), u"Texte proposé = vide"_s);
    dialog->showReport({u"****"_s, u"CHATS"_s, 2, 4});
    QCOMPARE(accessible(proposed, QAccessible::Name), u"Texte proposé = CHATS"_s);
    dialog->close();
    w.form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.form));

    // The line in Fichier is a separator between the two items.
    QAccessibleInterface *fichier =
        QAccessible::queryAccessibleInterface(w.child(u"menu_Fichier"_s));
    QCOMPARE(fichier->childCount(), 3);
    QCOMPARE(fichier->child(0)->role(), QAccessible::MenuItem);
    QCOMPARE(fichier->child(0)->text(QAccessible::Name), u"Effacer les données de la page"_s);
    QCOMPARE(fichier->child(1)->role(), QAccessible::Separator);
    QCOMPARE(fichier->child(1)->object(), w.form.findChild<QAction *>(u"filler"_s));
    QCOMPARE(fichier->child(1)->parent()->object(), w.child(u"menu_Fichier"_s));
    QCOMPARE(fichier->child(2)->text(QAccessible::Name), u"Quitter"_s);

    // Choosing it still does nothing.
    w.type(w.ref(), u"le chat dort"_s);
    w.choose(u"menu_Fichier"_s, u"filler"_s);
    QCOMPARE(w.form.page().ref, u"le chat dort"_s);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QCOMPARE(w.ends, 0);

    // After OK the marked word is the selection a screen reader reads.
    w.click(u"init"_s);
    w.type(w.propal(), u"le chats dort"_s);
    w.click(u"Générer"_s);
    QVERIFY(dialog->isVisible());
    QTest::mouseClick(w.inDialog(u"bt_non"_s), Qt::LeftButton);
    QAccessibleTextInterface *text =
        QAccessible::queryAccessibleInterface(w.propal())->textInterface();
    QVERIFY(text);
    QCOMPARE(text->selectionCount(), 1);
    int start = -1, end = -1;
    text->selection(0, &start, &end);
    QCOMPARE(text->text(start, end), u"CHATS"_s);
    QCOMPARE(start, 3);
}

void LookTest::captionsReadable_data()
{
    QTest::addColumn<ApplyLook>("look");
    const auto withPalette = [](const QPalette &palette) {
        return ApplyLook([palette] {
            QApplication::setPalette(palette);
            return true;
        });
    };
    QTest::newRow("light") << withPalette(lightPalette());
    QTest::newRow("dark") << withPalette(darkPalette());
    // The dark desktop as it is met, where its style is installed (adwaita-qt6).
    QTest::newRow("Adwaita-Dark") << ApplyLook([] {
        QStyle *dark = QStyleFactory::create(u"Adwaita-Dark"_s);
        if (!dark)
            return false;
        QApplication::setStyle(dark);
        QApplication::setPalette(dark->standardPalette());
        return true;
    });
}

// Captions drawn on the window's own background stay readable, active or not;
// the counts keep their red.
void LookTest::captionsReadable()
{
    QFETCH(ApplyLook, look);
    const QString desktopStyle = QApplication::style()->name();
    const QPalette desktop = QApplication::palette();
    const auto restore = qScopeGuard([&] {
        QApplication::setStyle(desktopStyle);
        QApplication::setPalette(desktop);
    });
    if (!look())
        QSKIP("style not installed");
    {
        Window w(m_path);
        QVERIFY(w.started);
        brelu::MismatchDialog *dialog = w.form.mismatchDialog();
        const QStringList captions{u"Label1"_s, u"Label2"_s, u"Label3"_s,
                                   u"Label4"_s, u"Label5"_s, u"Label6"_s};
        const QStringList dialogTexts{
            u"Label1"_s,           u"label_soluce"_s,       u"label_propal"_s, u"label_position"_s,
            u"err_label_soluce"_s, u"err_label_position"_s, u"Label2"_s};
        const auto measure = [](const QString &state, QWidget *window, const QStringList &names) {
            const QImage grab = window->grab().toImage();
            double worst = 100;
            for (const QString &name : names)
                worst =
                    std::min(worst, textContrast(grab, window, window->findChild<QLabel *>(name)));
            qInfo("%s %s: %.2f:1", qPrintable(window->objectName()), qPrintable(state), worst);
            QVERIFY2(worst >= 4.5, qPrintable(QString::number(worst)));
        };

        measure(u"active"_s, &w.form, captions);
        QVERIFY(drawsRed(w.form.grab().toImage(), &w.form, w.child(u"lettres_restantes"_s)));

        dialog->showReport({u"****"_s, u"CHATS"_s, 2, 4});
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        measure(u"active"_s, dialog, dialogTexts);
        QVERIFY(!w.form.isActiveWindow());
        measure(u"inactive"_s, &w.form, captions);

        w.form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w.form));
        measure(u"inactive"_s, dialog, dialogTexts);
        dialog->close();
    }
}

// With each sans face a desktop may have (the four tests below), every
// caption, count, button and dialog text fits its box.
void LookTest::captionsFitTheirRow_data()
{
    sansFaceRows();
}

// Captions sized to their text end before the next control on their row.
void LookTest::captionsFitTheirRow()
{
    QFETCH(QString, family);
    const SansFace face(family);
    Window w(m_path);
    QVERIFY(w.started);
    QVERIFY(drawsIn(w, family));
    const std::pair<QString, QString> rows[] = {
        {u"Label1"_s, u"Label3"_s},
        {u"Label3"_s, u"Label2"_s},
        {u"Label2"_s, {}},
        {u"Label6"_s, u"Command1"_s},
        {u"Label5"_s, u"lettres_trouvées"_s},
        {u"Label4"_s, u"lettres_restantes"_s},
    };
    QWidget *client = w.form.centralWidget();
    for (const auto &[caption, next] : rows) {
        auto *label = w.child<QLabel>(caption);
        QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(caption));
        const int end = next.isEmpty() ? client->width() : w.child(next)->x();
        QVERIFY2(label->geometry().right() < end, qPrintable(caption));
    }
}

void LookTest::buttonTextsFit_data()
{
    sansFaceRows();
}

void LookTest::buttonTextsFit()
{
    QFETCH(QString, family);
    const SansFace face(family);
    Window w(m_path);
    QVERIFY(w.started);
    QVERIFY(drawsIn(w, family));
    for (QPushButton *button : w.form.centralWidget()->findChildren<QPushButton *>())
        checkButtonFits(button);
}

void LookTest::countsShown_data()
{
    sansFaceRows();
}

// Three digits are shown whole; eleven may be cut, never be misread.
void LookTest::countsShown()
{
    QFETCH(QString, family);
    const SansFace face(family);
    Window w(m_path);
    QVERIFY(w.started);
    QVERIFY(drawsIn(w, family));
    for (const QString &count : {u"lettres_restantes"_s, u"lettres_trouvées"_s}) {
        auto *label = w.child<QLabel>(count);
        label->setText(u"488"_s);
        checkValueShown(label);
        QCOMPARE(dynamic_cast<brelu::FittedLabel *>(label)->shownText(), u"488"_s);
        label->setText(u"99999999999"_s);
        checkValueShown(label);
    }
}

void LookTest::dialogTextsFit_data()
{
    sansFaceRows();
}

void LookTest::dialogTextsFit()
{
    QFETCH(QString, family);
    const SansFace face(family);
    Window w(m_path);
    QVERIFY(w.started);
    QVERIFY(drawsIn(w, family));
    brelu::MismatchDialog *dialog = w.form.mismatchDialog();
    dialog->showReport({u"*************************"_s, u"ANTICONSTITUTIONNELLEMENT"_s, 123, 200});
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    for (const QString &value :
         {u"err_label_soluce"_s, u"err_label_propal"_s, u"err_label_position"_s})
        checkValueShown(w.inDialog<QLabel>(value));
    for (const QString &caption : {u"label_soluce"_s, u"label_propal"_s, u"label_position"_s}) {
        auto *label = w.inDialog<QLabel>(caption);
        QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(caption));
        QVERIFY2(label->geometry().right() < w.inDialog(u"err_label_soluce"_s)->x(),
                 qPrintable(caption));
    }
    auto *intro = w.inDialog<QLabel>(u"Label1"_s);
    QVERIFY(intro->width() >= intro->sizeHint().width());
    QVERIFY(intro->geometry().right() < dialog->width());
    auto *advice = w.inDialog<QLabel>(u"Label2"_s);
    QVERIFY(advice->heightForWidth(advice->width()) <= advice->height());
    checkButtonFits(w.inDialog<QPushButton>(u"bt_non"_s));
    dialog->close();
}

// Named faces, not the desktop's alias: run under a fontconfig that has only
// fonts-liberation2 and no alias at all, the window and its menus still draw sans.
void LookTest::sansWithoutAlias()
{
    const QFontInfo info(brelu::sansFont(12));
    QVERIFY2(!info.fixedPitch(), qPrintable(info.family()));
    QVERIFY2(QFont::substitutes(LayoutSans).contains(info.family(), Qt::CaseInsensitive),
             qPrintable(info.family()));

    Window w(m_path);
    QVERIFY(w.started);
    for (QWidget *menus : {static_cast<QWidget *>(w.form.menuBar()), w.child(u"menu_Fichier"_s),
                           w.child(u"mnu_about"_s)}) {
        const QFontInfo menu(menus->font());
        QVERIFY2(!menu.fixedPitch(), qPrintable(menus->objectName() + u' ' + menu.family()));
    }
}

// Whatever fixed-pitch face the machine has, each "*" of soluce stands under
// its letter in ref, and the two other text boxes draw in the same face.
void LookTest::maskLinesUp()
{
    Window w(m_path);
    QVERIFY(w.started);
    w.ref()->setFocus(Qt::MouseFocusReason);
    w.ref()->insertPlainText(u"il lit, mwé ! œil à l'ouïe"_s);
    w.click(u"init"_s);
    QCOMPARE(w.soluce()->toPlainText(), u"** ***, *** ! *** * *'**Ï*"_s);

    const QFontInfo face(w.ref()->font());
    QVERIFY2(face.fixedPitch(), qPrintable(face.family()));
    qInfo("text boxes: %s", qPrintable(face.family()));
    for (QWidget *box : {static_cast<QWidget *>(w.soluce()), static_cast<QWidget *>(w.propal()),
                         static_cast<QWidget *>(w.lettres())})
        QCOMPARE(QFontInfo(box->font()).family(), face.family());

    const auto columns = [](QPlainTextEdit *box) {
        QList<int> xs;
        QTextCursor cursor(box->document());
        const int start = box->cursorRect(cursor).x();
        for (int i = 1; i <= box->toPlainText().size(); ++i) {
            cursor.setPosition(i);
            xs.append(box->cursorRect(cursor).x() - start);
        }
        return xs;
    };
    QCOMPARE(columns(w.soluce()), columns(w.ref()));
}

// The title bar, the task bar and the switcher each find their size drawn as
// such, not scaled from another.
void LookTest::windowIconSizes()
{
    Window w(m_path);
    QVERIFY(w.started);
    // The icon comes with the window's first frame.
    QTRY_VERIFY(!w.form.windowIcon().isNull());
    const QIcon icon = w.form.windowIcon();
    const QList<QSize> sizes{{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}};
    QCOMPARE(icon.availableSizes(), sizes);
    for (const QSize &size : sizes) {
        const QImage drawn = icon.pixmap(size).toImage();
        QCOMPARE(drawn.size(), size);
        QCOMPARE(
            drawn,
            QImage(u":/icons/brelu-%1.png"_s.arg(size.width())).convertToFormat(drawn.format()));
    }
}

QTEST_MAIN(LookTest)
#include "look_test.moc"
