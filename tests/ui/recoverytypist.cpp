// ui_recovery_typist PAGE [yes|no|open]: the program's window on the page file
// PAGE, started and ended as the program does (offscreen here, its session
// client on SESSION_MANAGER when set), with a proposal and a pool typed into
// it; prints "typed" once the keys are in, then runs until a signal or the
// session ends it, or it is killed. Each message box it shows, the start's
// included, is printed as "asked" and its text on one line, then answered
// yes or no, or left open ("open"), and "closed" once it is gone. The
// recovery test runs it.

#include "ui/application.h"
#include "ui/programrun.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

void say(const QString &line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    const QByteArray session = brelu::SessionClient::takeAddress();
    brelu::Application app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() < 2 || arguments.size() > 3)
        return 2;
    const QString answer = arguments.value(2, u"no"_s);
    // The box last seen, and whether one was: a box that is gone leaves a null pointer.
    QPointer<QMessageBox> shown;
    bool open = false;
    QTimer boxes;
    QObject::connect(&boxes, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            if (open)
                say(u"closed"_s);
            open = false;
            return;
        }
        if (open && box == shown)
            return;
        shown = box;
        open = true;
        say(u"asked "_s + QString(box->text()).replace(u'\n', u'|'));
        if (answer == u"open")
            return;
        QAbstractButton *button =
            box->button(answer == u"yes" ? QMessageBox::Yes : QMessageBox::No);
        if (!button)
            button = box->button(QMessageBox::Ok);
        if (button)
            button->click();
    });
    // From the start on: the start's own boxes are answered too.
    boxes.start(10);

    brelu::ProgramRun run(session);
    if (!run.start(brelu::PageLocation{arguments.at(1), {}, {}}))
        return 1;
    brelu::Form1 &window = run.window();

    QTimer::singleShot(0, &window, [&window] {
        auto *propal = window.findChild<QTextEdit *>(u"propal"_s);
        propal->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(propal, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(propal, u"LE RAT DORT"_s);
        auto *lettres = window.findChild<QPlainTextEdit *>(u"lettres"_s);
        lettres->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(lettres, u"Z "_s);
        say(u"typed"_s);
    });
    return run.exec();
}
