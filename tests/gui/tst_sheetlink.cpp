// SPDX-License-Identifier: GPL-3.0-or-later
// What ties the design sheet to the window: nothing until Ctrl+D or the result fields' menu
// asks for it, then a sheet that follows every keystroke in the window, hides when closed,
// comes back to the front on Ctrl+D, and ends with the window. On Qt's offscreen platform.
#include "reference_designs.h"
#include "sheetsession.h"

#include "gui/sheetlink.h"

#include <QClipboard>

using namespace sheettest;

class tst_SheetLink : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void nothingBuiltUntilAsked();
    void opens_data();
    void opens();
    void followsTheWindow_data();
    void followsTheWindow();
    void closingHidesItAndCtrlDRaisesIt();
    void theWindowEndsTheProgramSheetAndAll_data();
    void theWindowEndsTheProgramSheetAndAll();
    void opensBesideTheWindow_data();
    void opensBesideTheWindow();
};

void tst_SheetLink::init()
{
    QLocale::setDefault(QLocale::c());
}

void tst_SheetLink::cleanup()
{
    // Nothing of a test's windows may reach the next.
    for (QWidget *w : QApplication::topLevelWidgets())
        QVERIFY2(!w->isVisible() || !qobject_cast<DesignSheet *>(w), "a sheet outlived its window");
}

// The sheet costs the window nothing until it is asked for.
void tst_SheetLink::nothingBuiltUntilAsked()
{
    Session s;
    QVERIFY(s.show());
    s.design(0, QStringLiteral("100"), QStringLiteral("50"));
    QVERIFY(s.dialog->findChild<SheetLink *>());
    QVERIFY(!s.sheet());
    for (QWidget *w : QApplication::topLevelWidgets())
        QVERIFY(!qobject_cast<DesignSheet *>(w));
}

void tst_SheetLink::opens_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Ctrl+D in the frequency field") << "freq";
    QTest::newRow("Ctrl+D in the RT field") << "rt";
    QTest::newRow("Design sheet… in the CT field's menu") << "menu";
}

void tst_SheetLink::opens()
{
    QFETCH(QString, how);
    Session s;
    QVERIFY(s.show());
    s.design(0, QStringLiteral("100"), QStringLiteral("50"));
    if (how == QLatin1String("freq"))
        s.openSheet();
    else if (how == QLatin1String("rt"))
        QTest::keyClick(s.rt, Qt::Key_D, Qt::ControlModifier);
    else
        triggerFromContextMenu(s.ct, QStringLiteral("Design sheet\u2026"));
    DesignSheet *sheet = s.sheet();
    QVERIFY(sheet);
    QVERIFY(QTest::qWaitForWindowExposed(sheet));
    QCOMPARE(sheet->windowTitle(), QStringLiteral("Design \u2014 Tamberlo"));
    QVERIFY(sheet->isWindow());
    QVERIFY(!sheet->parentWidget());
    QVERIFY(!sheet->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(sheet->windowModality(), Qt::NonModal);
    QVERIFY(sheet->minimumSize() != sheet->maximumSize());
    QCOMPARE(s.figure(QStringLiteral("Exact RT")), QStringLiteral("722.9 \u03A9"));
    QCOMPARE(s.figure(QStringLiteral("Exact CT")), QStringLiteral("12.66 nF"));
    // The window is as it was: its design, its results, its size.
    QCOMPARE(s.rt->text(), QStringLiteral("0.7K\u03A9"));
    QVERIFY(s.dialog->isVisible());
}

void tst_SheetLink::followsTheWindow_data()
{
    QTest::addColumn<int>("index");
    for (std::size_t i = 0; i < reference::kDesigns.size(); ++i)
        if (reference::kDesigns[i].cliExit == 0)
            QTest::newRow(reference::kDesigns[i].name) << int(i);
}

// Each keystroke in the window reaches the sheet: a second design typed there, with the
// sheet already open, is the one it shows.
void tst_SheetLink::followsTheWindow()
{
    QFETCH(int, index);
    const reference::Design &d = reference::kDesigns[std::size_t(index)];
    Session s;
    QVERIFY(s.sheetOn(0, QStringLiteral("7"), QStringLiteral("33")));
    const QString before = s.figure(QStringLiteral("Exact RT"));
    QVERIFY(before.endsWith(QStringLiteral("\u03A9")));
    s.design(d.chipIndex, QString::number(d.frequencyKHz), QString::number(d.dutyPercent));
    QCOMPARE(s.figure(QStringLiteral("Exact RT")), QString::fromUtf8(d.cliRt));
    QCOMPARE(s.figure(QStringLiteral("Exact CT")), QString::fromUtf8(d.cliCt));
    QCOMPARE(s.sheet()->model().subject(),
        QStringLiteral("%1, %2 kHz, Dmax %3 %")
            .arg(QString::fromLatin1(d.chipName))
            .arg(d.frequencyKHz)
            .arg(d.dutyPercent));
}

void tst_SheetLink::closingHidesItAndCtrlDRaisesIt()
{
    Session s;
    QVERIFY(s.show());
    s.openSheet();
    DesignSheet *sheet = s.sheet();
    QVERIFY(QTest::qWaitForWindowActive(sheet));
    QVERIFY(sheet->close());
    QVERIFY(!sheet->isVisible());
    QVERIFY(s.dialog->isVisible());
    QCOMPARE(s.sheet(), sheet); // hidden, not destroyed

    // Back in the window, Ctrl+D brings the same sheet back to the front.
    s.dialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(s.dialog.get()));
    s.type(s.freq, QStringLiteral("200"));
    s.openSheet();
    QCOMPARE(s.sheet(), sheet);
    QVERIFY(QTest::qWaitForWindowActive(sheet));
    QVERIFY(s.sheet()->model().subject().contains(QLatin1String("200 kHz")));
    s.dialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(s.dialog.get()));
    s.openSheet();
    QVERIFY(QTest::qWaitForWindowActive(sheet));
}

void tst_SheetLink::theWindowEndsTheProgramSheetAndAll_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Escape") << "escape";
    QTest::newRow("the window's close button") << "close";
}

// Escape (or closing the window) ends the program, as it always has, with the sheet open:
// the sheet keeps no program running on its own. Run in the application's own event loop,
// which the program's end leaves.
void tst_SheetLink::theWindowEndsTheProgramSheetAndAll()
{
    QFETCH(QString, how);
    Session s;
    QVERIFY(s.show());
    s.openSheet();
    QVERIFY(QTest::qWaitForWindowExposed(s.sheet()));
    // Should nothing end the loop, this does, with an exit code no one else uses.
    constexpr int kStillRunning = 7;
    const auto stillRunning = [] {
        QCoreApplication::exit(kStillRunning);
    };

    // Closing the sheet alone ends nothing.
    QTimer::singleShot(0, s.sheet(), &QWidget::close);
    QTimer::singleShot(0, qApp, stillRunning);
    QCOMPARE(QApplication::exec(), kStillRunning);
    QVERIFY(s.dialog->isVisible());

    s.dialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(s.dialog.get()));
    s.openSheet();
    QVERIFY(QTest::qWaitForWindowExposed(s.sheet()));
    // Escape in the sheet closes the sheet: the window's Escape is the window's, active.
    s.dialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(s.dialog.get()));
    QTimer::singleShot(0, s.dialog.get(), [&] {
        if (how == QLatin1String("escape"))
            QTest::keyClick(s.freq, Qt::Key_Escape);
        else
            s.dialog->close();
    });
    QTimer::singleShot(10000, qApp, stillRunning);
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(!s.dialog->isVisible());
    QVERIFY(!s.sheet()->isVisible());
}

void tst_SheetLink::opensBesideTheWindow_data()
{
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QRect>("window");
    QTest::addColumn<QSize>("wanted");
    QTest::addColumn<bool>("whole"); // whether a side has room for all of it
    const QRect laptop(0, 0, 1366, 740); // 1366 x 768 less a panel
    const QRect large(0, 0, 1280, 800); // 2560 x 1600 at twice the scale
    const QSize sheet(1240, 780);
    const QSize window(380, 90);
    QTest::newRow("laptop, window top left")
        << laptop << QRect(QPoint(0, 0), window) << sheet.boundedTo(QSize(1229, 691)) << false;
    QTest::newRow("laptop, window in the middle")
        << laptop << QRect(QPoint(493, 325), window) << QSize(1229, 666) << false;
    QTest::newRow("laptop, window bottom right")
        << laptop << QRect(QPoint(986, 650), window) << QSize(900, 500) << true;
    QTest::newRow("large, window top right")
        << large << QRect(QPoint(900, 0), window) << QSize(800, 700) << true;
    QTest::newRow("large, window in the middle")
        << large << QRect(QPoint(450, 355), window) << QSize(1152, 720) << false;
    QTest::newRow("wide screen, room to the right")
        << QRect(0, 0, 2560, 1400) << QRect(QPoint(20, 20), window) << sheet << true;
    QTest::newRow("second screen, room to the left")
        << QRect(1920, 0, 1920, 1080) << QRect(QPoint(3440, 40), window) << sheet << true;
}

// Wherever the window stands, the sheet's place lies inside the screen's available area and
// neither covers the window nor lies under it; it is as large as wanted where a side has
// room for that, and never larger.
void tst_SheetLink::opensBesideTheWindow()
{
    QFETCH(QRect, screen);
    QFETCH(QRect, window);
    QFETCH(QSize, wanted);
    QFETCH(bool, whole);
    const QRect placed = tamberlo::gui::besideWindow(window, screen, wanted);
    const QString where = QStringLiteral("%1,%2 %3x%4")
                              .arg(placed.x())
                              .arg(placed.y())
                              .arg(placed.width())
                              .arg(placed.height());
    QVERIFY2(screen.contains(placed), qPrintable(where));
    QVERIFY2(!placed.intersects(window), qPrintable(where));
    QVERIFY(placed.width() <= wanted.width() && placed.height() <= wanted.height());
    if (whole)
        QCOMPARE(placed.size(), wanted);
    else
        QVERIFY2(placed.width() * placed.height() >= wanted.width() * wanted.height() / 3,
            qPrintable(where));
}

QTEST_MAIN(tst_SheetLink)
#include "tst_sheetlink.moc"
