#include "boxanswerer.h"
#include "ui/application.h"

#include <QFontInfo>
#include <QTest>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {
// A command that fails in a way nothing handles.
class Failing : public QObject
{
protected:
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::User)
            throw std::runtime_error("disque plein");
        return QObject::event(event);
    }
};
} // namespace

// An error that reaches the event loop is shown, then the run ends with code 1
// and no later event is handled.
class ApplicationTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Message boxes draw in the application's font: a sans face even where
    // the desktop's font comes out fixed-pitch (run under a bare fontconfig too).
    void sansWithoutAlias()
    {
        QVERIFY(!QFontInfo(QApplication::font()).fixedPitch());
        QMessageBox box(QMessageBox::Warning, u"brelu"_s, u"Lettres restantes"_s);
        QVERIFY(!QFontInfo(box.font()).fixedPitch());
    }

    void unhandledErrorEndsTheRun()
    {
        Failing failing;
        int later = 0;
        BoxAnswerer answerer;
        QCoreApplication::postEvent(&failing, new QEvent(QEvent::User));
        QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(2); }); // a guard
        QCOMPARE(QCoreApplication::exec(), 1);
        QMetaObject::invokeMethod(
            qApp, [&later] { ++later; }, Qt::QueuedConnection);
        QCoreApplication::processEvents();
        QCOMPARE(answerer.count, 1);
        QCOMPARE(answerer.text, u"disque plein"_s);
        QCOMPARE(answerer.icon, QMessageBox::Critical);
        QCOMPARE(answerer.title, u"brelu"_s);
        QCOMPARE(later, 0);
    }
};

int main(int argc, char *argv[])
{
    brelu::Application app(argc, argv);
    ApplicationTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "application_test.moc"
