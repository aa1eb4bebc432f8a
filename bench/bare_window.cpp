// The yardsticks of bench/startup.sh: a bare Qt window with the tool's menus
// and controls at the same places, sizes and fonts, taken from the tool's own
// layout table, and nothing else (no translations, no pictures, no commands).
// Built as bare_window it reads no page; built as page_window (PAGE_WINDOW)
// it also shows the page of the brelu.mdb beside it, read with a plain
// sqlite3 query: the least that showing the same page can cost. The tool's
// start-up is measured against both, run for run, in the same way.

#include "ui/layout.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

#include <vector>

#ifdef PAGE_WINDOW
#include "firstrecord.h"

#include <QFile>
#endif

using namespace Qt::StringLiterals;
using namespace brelu;

namespace {

// A plain Qt widget of the kind of place.
QWidget *newControl(QWidget *parent, const ControlPlace &place)
{
    const QString caption = place.caption.toString();
    switch (place.kind) {
    case ControlKind::Label:
        return new QLabel(caption, parent);
    case ControlKind::Count: {
        auto *count = new QLabel(caption, parent);
        count->setAlignment(Qt::AlignRight | Qt::AlignTop);
        return count;
    }
    case ControlKind::TextBox:
        return new QPlainTextEdit(parent);
    case ControlKind::RichTextBox:
        return new QTextEdit(parent);
    case ControlKind::Button:
        return new QPushButton(caption, parent);
    case ControlKind::Frame:
        return new QFrame(parent);
    }
    Q_UNREACHABLE();
    return nullptr;
}

#ifdef PAGE_WINDOW
void showPage(const std::vector<QWidget *> &controls)
{
    const QByteArray path =
        QFile::encodeName(QCoreApplication::applicationDirPath() + u"/brelu.mdb"_s);
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        const QStringList texts =
            firstRecord(db, "SELECT base, result, propal, lettres FROM \"données\" LIMIT 1");
        const QStringList count = firstRecord(db, "SELECT nb_lettres FROM compteurs LIMIT 1");
        const std::size_t fields[] = {controlIndex(u"ref"), controlIndex(u"soluce"),
                                      controlIndex(u"propal"), controlIndex(u"lettres")};
        for (int i = 0; i < texts.size(); ++i) {
            QWidget *field = controls.at(fields[i]);
            if (auto *plain = qobject_cast<QPlainTextEdit *>(field))
                plain->setPlainText(texts.at(i));
            else if (auto *rich = qobject_cast<QTextEdit *>(field))
                rich->setPlainText(texts.at(i));
        }
        if (!count.isEmpty())
            static_cast<QLabel *>(controls.at(controlIndex(u"lettres_restantes")))
                ->setText(count.first());
    }
    sqlite3_close_v2(db);
}
#endif

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);

    QMainWindow window(nullptr, WindowFlags);
    window.setWindowTitle(QCoreApplication::applicationName());
    window.setFont(sansFont(WindowPointSize));
    auto *client = new QWidget;
    client->setFixedSize(ClientSize);
    window.setCentralWidget(client);

    std::vector<QWidget *> controls; // in the table's order
    for (const ControlPlace &place : MainWindowControls) {
        QWidget *control = newControl(client, place);
        controls.push_back(control);
        control->setObjectName(place.name.toString());
        if (place.pointSize > 0)
            control->setFont(fontOf(place));
        if (place.kind == ControlKind::Label)
            placeAutoSized(control, place.left, place.top);
        else
            control->setGeometry(placeOf(place));
    }
    static_cast<QPlainTextEdit *>(controls.at(controlIndex(u"soluce")))->setReadOnly(true);
    // A caption with a mnemonic draws it underlined only beside its buddy.
    for (const CaptionPair &pair : MainWindowCaptions)
        static_cast<QLabel *>(controls.at(pair.caption))->setBuddy(controls.at(pair.control));
#ifdef PAGE_WINDOW
    showPage(controls);
#endif

    window.menuBar()->setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    QMenu *menu = nullptr;
    for (const MenuEntry &entry : MainWindowMenus) {
        if (entry.opensMenu)
            menu = window.menuBar()->addMenu(entry.caption.toString());
        else
            menu->addAction(entry.caption.toString());
    }

    window.layout()->setSizeConstraint(QLayout::SetFixedSize);
    window.move(StartPosition);
    window.show();
    return app.exec();
}
