/*
 * Checks the placing of windows as plain rectangle arithmetic: each row gives the rectangles that
 * go in and the one that must come out. PlaceBeside() picks a place next to an owner, and
 * OntoScreen() brings a frame back within a screen.
 */
#include "ui/windowplace.h"

#include <QTest>

using brelu::OntoScreen;
using brelu::PlaceBeside;

class WindowPlaceTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A window beside its owner: right, else left, else below, whole and on
    // the screen; shrunk to the side with the most room when none has enough.
    void beside_data()
    {
        QTest::addColumn<QRect>("owner");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QRect>("placed");
        const QSize journal(720, 480);
        const QRect wide(0, 0, 1920, 1080);
        // The first free column is the owner's x plus its width: 13 + 1036 = 1049, and 1049 + 720
        // = 1769 still fits in 1920.
        QTest::newRow("right") << QRect(13, 13, 1036, 740) << journal << wide
                               << QRect(1049, 13, 720, 480);
        // Only 120 pixels remain at the right, so the frame ends where the owner starts: 1000 -
        // 720 = 280.
        QTest::newRow("left") << QRect(1000, 100, 800, 600) << journal << wide
                              << QRect(280, 100, 720, 480);
        QTest::newRow("below") << QRect(400, 0, 1100, 500) << journal << wide
                               << QRect(400, 500, 720, 480);
        // Kept at the owner's top, the frame would end at 900 + 480 = 1380, so it rises to 1080 -
        // 480 = 600.
        QTest::newRow("right, raised to stay on the screen")
            << QRect(0, 900, 800, 100) << journal << wide << QRect(800, 600, 720, 480);
        QTest::newRow("below, moved left to stay on the screen")
            << QRect(1500, 0, 400, 500) << QSize(1600, 480) << wide << QRect(320, 500, 1600, 480);
        // The main window on a 1280×1024 screen leaves 284 pixels below it,
        // and less on either side.
        QTest::newRow("1280x1024: shrunk below")
            << QRect(13, 13, 1036, 740) << journal << QRect(0, 0, 1280, 1024)
            << QRect(13, 753, 720, 271);
        // The screen ends at 27 + 997 = 1024, which leaves 1024 - 640 = 384 below the owner. The
        // right has 467 pixels, but of a width of 720, while below has 384 of a height of 480.
        QTest::newRow("a screen with a panel at its top")
            << QRect(13, 40, 800, 600) << journal << QRect(0, 27, 1280, 997)
            << QRect(13, 640, 720, 384);
        // The frame keeps its full size and covers part of the owner, its right edge on the
        // screen's: 800 - 720 = 80.
        QTest::newRow("no room anywhere: the screen's corner")
            << QRect(0, 0, 800, 600) << journal << QRect(0, 0, 800, 600) << QRect(80, 0, 720, 480);
        // Coordinates may be negative: the owner ends at -1900 + 1036 = -864, and the frame at
        // -144, before this screen's end at 0.
        QTest::newRow("a second screen at the left")
            << QRect(-1900, 10, 1036, 740) << journal << QRect(-1920, 0, 1920, 1080)
            << QRect(-864, 10, 720, 480);
    }
    void beside()
    {
        QFETCH(QRect, owner);
        QFETCH(QSize, size);
        QFETCH(QRect, screen);
        QFETCH(QRect, placed);
        const QRect frame = PlaceBeside(owner, size, QSize(300, 200), screen);
        QCOMPARE(frame, placed);
        // Checks the table too: an expected place partly off the screen would pass the comparison
        // but fail here.
        QVERIFY(screen.contains(frame));
    }

    // A kept place on a screen that has since shrunk comes back onto it.
    void ontoScreen_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<QRect>("onto");
        const QRect small(0, 0, 1280, 1024);
        QTest::newRow("on it already")
            << QRect(100, 100, 720, 480) << small << QRect(100, 100, 720, 480);
        QTest::newRow("past its right edge")
            << QRect(1800, 100, 720, 480) << small << QRect(560, 100, 720, 480);
        // Each axis is corrected alone: x from -50 to 0, y from 900 to 1024 - 480 = 544, the size
        // unchanged.
        QTest::newRow("past its bottom and left")
            << QRect(-50, 900, 720, 480) << small << QRect(0, 544, 720, 480);
        // Moving cannot make this one fit, so it is cut to the whole screen.
        QTest::newRow("larger than the screen") << QRect(10, 10, 2000, 1200) << small << small;
    }
    void ontoScreen()
    {
        QFETCH(QRect, frame);
        QFETCH(QRect, screen);
        QFETCH(QRect, onto);
        QCOMPARE(OntoScreen(frame, screen), onto);
    }
};

QTEST_GUILESS_MAIN(WindowPlaceTest)
#include "windowplace_test.moc"
