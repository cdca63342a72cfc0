// SPDX-License-Identifier: GPL-3.0-or-later
// The design sheet's window as a user works it: its own controls, the selected pair, its
// copies, what a screen reader reads, and its chart. On Qt's offscreen platform.
#include "calc_run.h"
#include "reference_designs.h"
#include "sheetfigures.h"
#include "sheetsession.h"

#include "core/part.h"
#include "gui/sheetwords.h"

#include <QAccessible>
#include <QCheckBox>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>

#ifdef TAMBERLO_PLOT
#include "gui/sheetchart.h"
#include "plot/style.h"
#endif

#include <algorithm>
#include <cmath>

using namespace sheettest;

class tst_DesignSheet : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void noFigureWhereTheWindowShowsNone();
    void ownControls_data();
    void ownControls();
    void keepsNoSettings();
    void selectedPairGivesTheWorstCase();
    void copies();
    void everyControlNamedAndDescribed();
    void pairsTableCellsReadable();
    void pairsTableFitsNewFigures_data();
    void pairsTableFitsNewFigures();
    void captionsWrapToTheirText();
    void copyCommand();
    void keysCloseTheSheet_data();
    void keysCloseTheSheet();
    void mnemonics_data();
    void mnemonics();
    void tabFollowsTheReadingOrder();
    void partSelector_data();
    void partSelector();
    void partsRenamedWithTheFamily();
#ifdef TAMBERLO_PLOT
    void saveReport_data();
    void saveReport();
    void chartFollowsTheDesign();
    void saveChart_data();
    void saveChart();
    void chartTextLegibleOnAnySheet_data();
    void chartTextLegibleOnAnySheet();
#endif
    void readableOnADarkPalette();
};

void tst_DesignSheet::init()
{
    QLocale::setDefault(QLocale::c());
    QGuiApplication::clipboard()->clear();
}

void tst_DesignSheet::cleanup()
{
    // Nothing of a test's windows may reach the next.
    for (QWidget *w : QApplication::topLevelWidgets())
        QVERIFY2(!w->isVisible() || !qobject_cast<DesignSheet *>(w), "a sheet outlived its window");
}

void tst_DesignSheet::noFigureWhereTheWindowShowsNone()
{
    Session s;
    QVERIFY(s.sheetOn(0, QStringLiteral("100"), QStringLiteral("50")));
    QVERIFY(pairsTable(s)->isVisible());
    s.type(s.duty, QStringLiteral("100"));
    QCOMPARE(s.ct->text(), QStringLiteral("nF"));
    QVERIFY(!pairsTable(s)->isVisible());
    QVERIFY(s.figure(QStringLiteral("Exact RT")).isEmpty());
    bool reasonShown = false;
    for (const QLabel *label : s.sheet()->findChildren<QLabel *>()) {
        if (!label->isVisible())
            continue;
        reasonShown |= label->text().startsWith(QLatin1String("At 100 %, the 3842/43's maximum"));
        // No figure anywhere: no number with a unit of the design's.
        QVERIFY2(!label->text().contains(QStringLiteral("\u03A9")), qPrintable(label->text()));
    }
    QVERIFY(reasonShown);
    QVERIFY(!s.control<QPushButton>(QStringLiteral("Copy"))->isEnabled());
}

void tst_DesignSheet::ownControls_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("input"); // a combo box's item, a number, or a text
    QTest::addColumn<QString>("figure");
    QTest::addColumn<QString>("expected");

    const auto rowOf = [](const char *name, const char *control, const char *input,
                           const char *figure, const QString &expected) {
        QTest::newRow(name) << QString::fromUtf8(control) << QString::fromUtf8(input)
                            << QString::fromUtf8(figure) << expected;
    };
    const auto pairs = [](const char *rt, const char *ct) {
        return QStringLiteral("The best 5 pairs of %1 resistors and %2 capacitors, best first")
            .arg(QLatin1String(rt), QLatin1String(ct));
    };
    rowOf("RT series E24", "RT series", "E24", "pairs", pairs("E24", "E12"));
    rowOf("CT series E6", "CT series", "E6", "pairs", pairs("E96", "E6"));
    rowOf("three pairs", "Number of pairs", "3", "rows", QStringLiteral("3"));
    rowOf("one current", "Discharge current", "a value", "Discharge current",
        QStringLiteral("8.300 mA"));
    rowOf("another current", "Discharge current value", "9m", "Discharge current",
        QStringLiteral("9.000 mA"));
    rowOf("the datasheets' range", "Discharge current", "a range", "Discharge current",
        QStringLiteral("from 7.800 mA to 8.800 mA"));
    rowOf("RT tolerance 5 %", "RT tolerance", "5", "worst",
        QStringLiteral("Worst case of pair 1: RT 698.0 \u03A9 \u00B15 %, CT 12.00 nF \u00B15 %, "
                       "7.8 mA to 8.8 mA, swing 1.5 V to 1.81 V, 25 \u00B0C"));
    // What the worst case covers, as tamberlo-calc --threshold-swing and --temperature name it.
    rowOf("a narrower swing", "Threshold swing", "1.55:1.81", "covers",
        QStringLiteral("7.8 mA to 8.8 mA, swing 1.55 V to 1.81 V, 25 \u00B0C"));
    rowOf("up to 70 degrees", "Temperature", "25:70", "covers",
        QStringLiteral("7.8 mA to 8.8 mA, swing 1.5 V to 1.81 V, 25 \u00B0C to 70 \u00B0C"));
    rowOf("check parts", "Check parts", "4k7 2n2", "RT", QStringLiteral("4.700 k\u03A9"));
}

void tst_DesignSheet::ownControls()
{
    QFETCH(QString, control);
    QFETCH(QString, input);
    QFETCH(QString, figure);
    QFETCH(QString, expected);

    Session s;
    QVERIFY(s.sheetOn(0, QStringLiteral("100"), QStringLiteral("50")));
    if (auto *box = s.control<QComboBox>(control)) {
        box->setCurrentIndex(box->findText(input));
    } else if (auto *count = s.control<QSpinBox>(control)) {
        count->setValue(input.toInt());
    } else if (auto *percent = s.control<QDoubleSpinBox>(control)) {
        percent->setValue(input.toDouble());
    } else if (auto *check = s.control<QCheckBox>(control)) {
        QTest::mouseClick(check, Qt::LeftButton);
        const QStringList parts = input.split(QLatin1Char(' '));
        QTest::keyClicks(s.control<QLineEdit>(QStringLiteral("RT to check")), parts[0]);
        QTest::keyClicks(s.control<QLineEdit>(QStringLiteral("CT to check")), parts[1]);
    } else if (auto *edit = s.control<QLineEdit>(control)) {
        if (control.startsWith(QLatin1String("Discharge current")))
            s.control<QComboBox>(QStringLiteral("Discharge current"))->setCurrentIndex(1);
        edit->selectAll();
        QTest::keyClicks(edit, input);
    } else {
        QFAIL(qPrintable(QStringLiteral("no control named ") + control));
    }
    const tamberlo::gui::SheetModel &model = s.sheet()->model();
    QVERIFY2(model.hasFigures(), qPrintable(model.reason()));
    if (figure == QLatin1String("pairs"))
        QCOMPARE(model.pairsCaption(), expected);
    else if (figure == QLatin1String("rows"))
        QCOMPARE(pairsTable(s)->model()->rowCount(), expected.toInt());
    else if (figure == QLatin1String("worst"))
        QCOMPARE(model.worstCaseCaption(), expected);
    else if (figure == QLatin1String("covers"))
        QVERIFY2(model.worstCaseCaption().endsWith(expected), qPrintable(model.worstCaseCaption()));
    else
        QCOMPARE(s.figure(figure), expected);
}

// Each run starts from the defaults: what one sheet was set to, the next does not know.
void tst_DesignSheet::keepsNoSettings()
{
    {
        Session first;
        QVERIFY(first.show());
        first.openSheet();
        first.control<QComboBox>(QStringLiteral("RT series"))->setCurrentIndex(0);
        first.control<QDoubleSpinBox>(QStringLiteral("CT tolerance"))->setValue(20.0);
    }
    Session second;
    QVERIFY(second.show());
    second.openSheet();
    QCOMPARE(second.control<QComboBox>(QStringLiteral("RT series"))->currentText(),
        QStringLiteral("E96"));
    QCOMPARE(second.control<QComboBox>(QStringLiteral("CT series"))->currentText(),
        QStringLiteral("E12"));
    QCOMPARE(second.control<QDoubleSpinBox>(QStringLiteral("RT tolerance"))->value(), 1.0);
    QCOMPARE(second.control<QDoubleSpinBox>(QStringLiteral("CT tolerance"))->value(), 5.0);
    QCOMPARE(second.control<QSpinBox>(QStringLiteral("Number of pairs"))->value(), 5);
    QCOMPARE(second.control<QComboBox>(QStringLiteral("Discharge current"))->currentIndex(), 0);
    QVERIFY(!second.control<QCheckBox>(QStringLiteral("Check parts"))->isChecked());
}

void tst_DesignSheet::selectedPairGivesTheWorstCase()
{
    Session s;
    QVERIFY(s.sheetOn(0, QStringLiteral("100"), QStringLiteral("50")));
    QTableView *table = pairsTable(s);
    QCOMPARE(table->selectionModel()->selectedRows().size(), 1);
    QCOMPARE(table->selectionModel()->selectedRows().first().row(), 0);
    clickRow(table, 2);
    const tamberlo::gui::SheetModel &model = s.sheet()->model();
    QCOMPARE(model.selectedPair(), 2);
    const QString rt = table->model()->index(2, 0).data().toString();
    QVERIFY2(model.worstCaseCaption().startsWith(
                 QStringLiteral("Worst case of pair 3: RT %1 \u00B11 %").arg(rt)),
        qPrintable(model.worstCaseCaption()));
    // Ctrl+C in the table copies the selected pair as the sheet words it.
    QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), model.selectionText());
    QVERIFY(model.selectionText().startsWith(QLatin1String("Pair 3 (E96 and E12)")));
#ifdef TAMBERLO_PLOT
    const auto *chart = s.sheet()->findChild<tamberlo::gui::ChartView *>();
    QVERIFY(chart && chart->chart() && chart->chart()->worstCase);
    const double pairRt = chart->chart()->standardPairs[2].rtOhm;
    QCOMPARE(chart->chart()->worstCase->rtMinOhm, pairRt * 0.99);
    QCOMPARE(chart->chart()->worstCase->rtMaxOhm, pairRt * 1.01);
#endif
}

void tst_DesignSheet::copies()
{
    Session s;
    QVERIFY(s.sheetOn(1, QStringLiteral("100"), QStringLiteral("45")));
    QTest::mouseClick(s.control<QPushButton>(QStringLiteral("Copy")), Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), s.sheet()->model().selectionText());
    QTest::mouseClick(s.control<QPushButton>(QStringLiteral("Copy table")), Qt::LeftButton);
    const QStringList lines = QGuiApplication::clipboard()->text().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 7); // header, five pairs, and the end of the last line
    QCOMPARE(lines[0].split(QLatin1Char('\t')).size(), 7);
    QCOMPARE(lines[0].split(QLatin1Char('\t')).first(), QStringLiteral("RT (\u03A9)"));
    QCOMPARE(QLocale::c().toDouble(lines[1].split(QLatin1Char('\t')).first()),
        sheettest::read(
            pairsTable(s)->model()->index(0, 0).data().toString(), tamberlo::Unit::Ohm));

    // A figure, and the warnings (660.7 \u03A9 is below the recommended RT), each copied whole
    // from its own context menu.
    const QString exactRt = s.sheet()->model().figures().front().value;
    QLabel *figure = nullptr;
    QLabel *warnings = nullptr;
    for (QLabel *label : s.sheet()->findChildren<QLabel *>()) {
        if (!label->isVisible())
            continue;
        if (label->text() == exactRt)
            figure = label;
        if (label->text().startsWith(QLatin1String("Warning: ")))
            warnings = label;
    }
    QVERIFY(figure && warnings);
    for (QLabel *label : { figure, warnings }) {
        QGuiApplication::clipboard()->clear();
        triggerFromContextMenu(label, QStringLiteral("Copy"));
        QCOMPARE(QGuiApplication::clipboard()->text(), label->text());
    }
}

// Copy command puts the sheet's command line on the clipboard, as the model words it (its
// figures against tamberlo-calc's: tst_sheetengine), and nothing where there are no figures.
void tst_DesignSheet::copyCommand()
{
    Session s;
    QVERIFY(s.sheetOn(1, QStringLiteral("100"), QStringLiteral("45")));
    auto *button = s.control<QPushButton>(QStringLiteral("Copy command"));
    QVERIFY(button && button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    const QString command = QGuiApplication::clipboard()->text();
    QVERIFY2(command.startsWith(QLatin1String("tamberlo-calc --chip 3844/45 --freq 100000 "
                                              "--duty 45 --rt-series E96 --ct-series E12 --top 5")),
        qPrintable(command));
    QCOMPARE(command, s.sheet()->model().commandText());
}

void tst_DesignSheet::everyControlNamedAndDescribed()
{
    Session s;
    QVERIFY(s.sheetOn(0, QStringLiteral("100"), QStringLiteral("50")));
    int controls = 0;
    for (QWidget *w : s.sheet()->findChildren<QWidget *>()) {
        // What takes the focus is what a user works with; inner editors speak for their box.
        if (w->focusPolicy() == Qt::NoFocus || w->focusProxy() || !w->isVisibleTo(s.sheet())
            || qobject_cast<QLabel *>(w) || qobject_cast<QLineEdit *>(w->parentWidget())
            || w->inherits("QScrollArea") || w->inherits("QSplitter"))
            continue;
        if (qobject_cast<QLineEdit *>(w) && qobject_cast<QAbstractSpinBox *>(w->parentWidget()))
            continue;
        ++controls;
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(w);
        QVERIFY2(iface, w->metaObject()->className());
        const QByteArray what = w->metaObject()->className() + QByteArray(" ")
            + iface->text(QAccessible::Name).toUtf8();
        QVERIFY2(!iface->text(QAccessible::Name).isEmpty(), what);
        QVERIFY2(!iface->text(QAccessible::Description).isEmpty(), what);
    }
    QVERIFY2(controls >= 15, qPrintable(QString::number(controls)));
}

void tst_DesignSheet::pairsTableCellsReadable()
{
    Session s;
    QVERIFY(s.sheetOn(0, QStringLiteral("100"), QStringLiteral("50")));
    QTableView *table = pairsTable(s);
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(table);
    QVERIFY(iface);
    QAccessibleTableInterface *cells = iface->tableInterface();
    QVERIFY(cells);
    QCOMPARE(cells->rowCount(), 5);
    QCOMPARE(cells->columnCount(), 7);
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 7; ++c) {
            QAccessibleInterface *cell = cells->cellAt(r, c);
            QVERIFY(cell);
            QCOMPARE(cell->text(QAccessible::Name), table->model()->index(r, c).data().toString());
        }
    }
    QCOMPARE(cells->columnDescription(3), QStringLiteral("Frequency error"));
}

void tst_DesignSheet::pairsTableFitsNewFigures_data()
{
    QTest::addColumn<QString>("frequency");
    QTest::addColumn<QString>("dutyCycle");
    QTest::addColumn<int>("pairs");

    QTest::newRow("2 kHz 45 %, five pairs") << QStringLiteral("2") << QStringLiteral("45") << 5;
    QTest::newRow("450 kHz 30 %, five pairs") << QStringLiteral("450") << QStringLiteral("30") << 5;
    QTest::newRow("10 kHz 70 %, five pairs: RT in kilohms, a wider column")
        << QStringLiteral("10") << QStringLiteral("70") << 5;
    QTest::newRow("10 kHz 70 %, three pairs: fewer rows, then a wider column")
        << QStringLiteral("10") << QStringLiteral("70") << 3;
}

// Whatever new figures the table gets, design by design, its columns stay as wide as their widest
// cells (as Qt measures them) and its rows as high as their text, and a screen reader reads
// the new cells.
void tst_DesignSheet::pairsTableFitsNewFigures()
{
    QFETCH(QString, frequency);
    QFETCH(QString, dutyCycle);
    QFETCH(int, pairs);

    Session s;
    QVERIFY(s.sheetOn(0, QStringLiteral("100"), QStringLiteral("50")));
    s.control<QSpinBox>(QStringLiteral("Number of pairs"))->setValue(pairs);
    // Each a new design with pairs: new figures in a table of the same rows.
    s.freq->setValue(frequency.toDouble());
    s.duty->setValue(dutyCycle.toDouble());
    QTableView *table = pairsTable(s);
    const QAbstractItemView *view = table; // where Qt's measures of the cells are public
    QCOMPARE(table->model()->rowCount(), pairs);
    for (int c = 0; c < table->model()->columnCount(); ++c)
        QCOMPARE(table->columnWidth(c),
            std::max(view->sizeHintForColumn(c), table->horizontalHeader()->sectionSizeHint(c)));
    for (int r = 0; r < pairs; ++r)
        QCOMPARE(table->rowHeight(r),
            std::max(view->sizeHintForRow(r), table->verticalHeader()->sectionSizeHint(r)));
    QAccessibleTableInterface *cells
        = QAccessible::queryAccessibleInterface(table)->tableInterface();
    QVERIFY(cells);
    for (int r = 0; r < pairs; ++r)
        for (int c = 0; c < table->model()->columnCount(); ++c)
            QCOMPARE(cells->cellAt(r, c)->text(QAccessible::Name),
                s.sheet()->model().pairRows()[std::size_t(r)][c]);
}

// The wrapped captions take the height of their text at their width, as a fresh label of the
// same text would, after every change of the design: a word more or less in the worst case's
// caption may take another line.
void tst_DesignSheet::captionsWrapToTheirText()
{
    Session s;
    QVERIFY(s.sheetOn(0, QStringLiteral("100"), QStringLiteral("50")));
    auto *current = s.control<QComboBox>(QStringLiteral("Discharge current"));
    const auto wrapLikeFreshLabels = [&] {
        int wrapped = 0;
        for (QLabel *label : s.sheet()->findChildren<QLabel *>()) {
            if (!label->wordWrap() || !label->isVisible())
                continue;
            ++wrapped;
            QLabel fresh(label->text());
            fresh.setWordWrap(true);
            fresh.setFont(label->font());
            // A selectable label lays its text out through a text control, a pixel or so
            // taller a line on Qt 5.
            fresh.setTextInteractionFlags(label->textInteractionFlags());
            for (const int width : { label->width(), 40 })
                QCOMPARE(label->heightForWidth(width), fresh.heightForWidth(width));
        }
        QVERIFY(wrapped >= 2); // the pairs' caption and the worst case's
    };
    wrapLikeFreshLabels();
    current->setCurrentIndex(current->findText(QStringLiteral("a range"))); // "7.8 to 8.8 mA"
    wrapLikeFreshLabels();
    s.freq->setValue(450.0);
    wrapLikeFreshLabels();
    current->setCurrentIndex(0); // the datasheets' range again
    wrapLikeFreshLabels();
}

void tst_DesignSheet::keysCloseTheSheet_data()
{
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("focus"); // the control that has the focus, by its name
    QTest::newRow("Escape in the table")
        << QKeySequence(Qt::Key_Escape) << QStringLiteral("Standard pairs");
    QTest::newRow("Escape in a tolerance")
        << QKeySequence(Qt::Key_Escape) << QStringLiteral("RT tolerance");
    QTest::newRow("Escape on a button") << QKeySequence(Qt::Key_Escape) << QStringLiteral("Copy");
    QTest::newRow("Ctrl+W in the table")
        << QKeySequence(Qt::CTRL | Qt::Key_W) << QStringLiteral("Standard pairs");
    QTest::newRow("Ctrl+W in a current field")
        << QKeySequence(Qt::CTRL | Qt::Key_W) << QStringLiteral("Discharge current value");
}

// Escape and Ctrl+W close the sheet wherever the focus is in it; the window stays, with its
// design, and Ctrl+D there opens the sheet again.
void tst_DesignSheet::keysCloseTheSheet()
{
    QFETCH(QKeySequence, keys);
    QFETCH(QString, focus);

    Session s;
    QVERIFY(s.sheetOn(0, QStringLiteral("100"), QStringLiteral("45")));
    s.control<QComboBox>(QStringLiteral("Discharge current"))->setCurrentIndex(1);
    QWidget *control = s.control<QWidget>(focus);
    QVERIFY(control);
    s.sheet()->activateWindow();
    control->setFocus();
    QTRY_COMPARE(QApplication::focusWidget() == control
            || QApplication::focusWidget()->parentWidget() == control,
        true);
    QTest::keySequence(QApplication::focusWidget(), keys);
    QVERIFY(!s.sheet()->isVisible());
    QVERIFY(s.dialog->isVisible());
    QCOMPARE(s.freq->value(), 100.0);
    s.dialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(s.dialog.get()));
    s.openSheet();
    QVERIFY(s.sheet()->isVisible());
}

void tst_DesignSheet::mnemonics_data()
{
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("button");
    QTest::newRow("Alt+Y, Copy") << QKeySequence(Qt::ALT | Qt::Key_Y) << QStringLiteral("Copy");
    QTest::newRow("Alt+A, Copy table")
        << QKeySequence(Qt::ALT | Qt::Key_A) << QStringLiteral("Copy table");
    QTest::newRow("Alt+M, Copy command")
        << QKeySequence(Qt::ALT | Qt::Key_M) << QStringLiteral("Copy command");
#ifdef TAMBERLO_PLOT
    QTest::newRow("Alt+S, Save chart")
        << QKeySequence(Qt::ALT | Qt::Key_S) << QStringLiteral("Save chart");
    QTest::newRow("Alt+E, Save report")
        << QKeySequence(Qt::ALT | Qt::Key_E) << QStringLiteral("Save report");
#endif
}

// Each button of the sheet has a letter of its own among the sheet's mnemonics, and Alt with
// it presses the button.
void tst_DesignSheet::mnemonics()
{
    QFETCH(QKeySequence, keys);
    QFETCH(QString, button);

    Session s;
    QVERIFY(s.sheetOn(0, QStringLiteral("100"), QStringLiteral("45")));
    QStringList letters;
    for (const QWidget *w : s.sheet()->findChildren<QWidget *>()) {
        QString text;
        if (const auto *b = qobject_cast<const QAbstractButton *>(w))
            text = b->text();
        else if (const auto *l = qobject_cast<const QLabel *>(w); l && l->buddy())
            text = l->text();
        const int at = int(text.indexOf(QLatin1Char('&')));
        if (at >= 0 && at + 1 < text.size())
            letters << text.mid(at + 1, 1).toLower();
    }
    QStringList unique = letters;
    unique.removeDuplicates();
    QCOMPARE(letters.size(), unique.size());

    auto *pushButton = s.control<QPushButton>(button);
    QVERIFY(pushButton);
    QVERIFY2(QKeySequence::mnemonic(pushButton->text()) == keys, qPrintable(pushButton->text()));
    // A file dialog that the button opens is cancelled as soon as it is there.
    QTimer cancel;
    connect(&cancel, &QTimer::timeout, s.sheet(), [&s] {
        if (auto *dialog = s.sheet()->findChild<QFileDialog *>(); dialog && dialog->isVisible())
            dialog->reject();
    });
    cancel.start(10);
    QSignalSpy clicked(pushButton, &QPushButton::clicked);
    s.sheet()->activateWindow();
    pairsTable(s)->setFocus();
    QTest::keySequence(pairsTable(s), keys);
    QTRY_COMPARE(clicked.count(), 1);
}

// Tab goes through the sheet's controls as they are read, left to right and top to bottom,
// and after the last one back to the first.
void tst_DesignSheet::tabFollowsTheReadingOrder()
{
    Session s;
    QVERIFY(s.sheetOn(0, QStringLiteral("100"), QStringLiteral("45")));
    // Every field enabled that the current's range enables.
    s.control<QComboBox>(QStringLiteral("Discharge current"))->setCurrentIndex(2);
    const QStringList expected {
        QStringLiteral("RT series"),
        QStringLiteral("RT tolerance"),
        QStringLiteral("CT series"),
        QStringLiteral("CT tolerance"),
        QStringLiteral("Discharge current"),
        QStringLiteral("Lowest discharge current"),
        QStringLiteral("Highest discharge current"),
        QStringLiteral("Number of pairs"),
        QStringLiteral("Part"),
        QStringLiteral("Threshold swing"),
        QStringLiteral("Temperature"),
        QStringLiteral("Check parts"),
        QStringLiteral("Standard pairs"),
        QStringLiteral("Copy"),
        QStringLiteral("Copy table"),
#ifdef TAMBERLO_PLOT
        QStringLiteral("Save chart"),
        QStringLiteral("Save report"),
#endif
        QStringLiteral("Copy command"),
    };
    s.sheet()->activateWindow();
    s.control<QWidget>(expected.first())->setFocus();
    QTRY_VERIFY(QApplication::focusWidget());
    QStringList order;
    for (int i = 0; i < expected.size() + 1; ++i) {
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus);
        while (focus->accessibleName().isEmpty() && focus->parentWidget())
            focus = focus->parentWidget();
        order << focus->accessibleName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    // No stop between them that shows nothing (the figures' scroll area took one).
    QCOMPARE(order, expected + QStringList { expected.first() });
}

void tst_DesignSheet::partSelector_data()
{
    QTest::addColumn<int>("chip");
    QTest::addColumn<QString>("part");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("chipArgument"); // what the copied command's --chip is given
    QTest::addColumn<QString>("nominalCurrent"); // the current's first item
    QTest::addColumn<QString>("swing"); // the swing field, as the part leaves it

    QTest::newRow("UCC28C42/43") << 0 << QStringLiteral("UCC28C42/43")
                                 << int(tamberlo::PartLine::UCC28C4x) << QStringLiteral("UCC28C42")
                                 << QStringLiteral("the datasheets' 7.7 mA to 9 mA")
                                 << QStringLiteral("1.837:1.981");
    QTest::newRow("UCC38C44/45") << 1 << QStringLiteral("UCC38C44/45")
                                 << int(tamberlo::PartLine::UCC38C4x) << QStringLiteral("UCC38C44")
                                 << QStringLiteral("the datasheets' 7.7 mA to 9 mA")
                                 << QStringLiteral("1.837:1.981");
    QTest::newRow("CS3842B/43B") << 0 << QStringLiteral("CS3842B/43B")
                                 << int(tamberlo::PartLine::CS384xB) << QStringLiteral("CS3842B")
                                 << QStringLiteral("the datasheets' 7.8 mA to 8.8 mA")
                                 << QStringLiteral("1.58:1.9");
    QTest::newRow("UC3844B/45B") << 1 << QStringLiteral("UC3844B/45B")
                                 << int(tamberlo::PartLine::UC384xB) << QStringLiteral("UC3844B")
                                 << QStringLiteral("the datasheets' 7.8 mA to 8.8 mA")
                                 << QStringLiteral("1.5:1.81");
}

// The Part selector lists the window's family's parts, the UC384x first and chosen; choosing
// another part gives the engine's figures for that part (an independent request in the
// sheet's words), its spread in the current's item and the swing field, and its part number
// in the copied command.
void tst_DesignSheet::partSelector()
{
    QFETCH(int, chip);
    QFETCH(QString, part);
    QFETCH(int, line);
    QFETCH(QString, chipArgument);
    QFETCH(QString, nominalCurrent);
    QFETCH(QString, swing);

    Session s;
    QVERIFY(s.sheetOn(chip, QStringLiteral("100"), QStringLiteral("45")));
    auto *parts = s.control<QComboBox>(QStringLiteral("Part"));
    QVERIFY(parts);
    QStringList listed;
    for (int i = 0; i < parts->count(); ++i)
        listed << parts->itemText(i);
    const QString a = chip == 0 ? QStringLiteral("42") : QStringLiteral("44");
    const QString b = chip == 0 ? QStringLiteral("43") : QStringLiteral("45");
    QCOMPARE(listed,
        QStringList({ QStringLiteral("UC38%1/%2").arg(a, b),
            QStringLiteral("UC38%1A/%2A").arg(a, b), QStringLiteral("UC38%1B/%2B").arg(a, b),
            QStringLiteral("CS38%1B/%2B").arg(a, b), QStringLiteral("UCC28C%1/%2").arg(a, b),
            QStringLiteral("UCC38C%1/%2").arg(a, b) }));
    QCOMPARE(parts->currentIndex(), 0);
    const tamberlo::gui::SheetModel &model = s.sheet()->model();
    QCOMPARE(model.request().part, tamberlo::PartLine::UC384x);
    const QString ucRt = s.figure(QStringLiteral("Exact RT"));

    // Chosen from the keyboard: Alt+N, then the part's name.
    s.sheet()->activateWindow();
    pairsTable(s)->setFocus();
    QTest::keySequence(pairsTable(s), QKeySequence(Qt::ALT | Qt::Key_N));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(parts));
    parts->setCurrentIndex(parts->findText(part));
    QCOMPARE(parts->currentText(), part);
    QVERIFY2(model.hasFigures(), qPrintable(model.reason()));
    QCOMPARE(model.request().part, tamberlo::PartLine(line));
    QCOMPARE(
        s.control<QComboBox>(QStringLiteral("Discharge current"))->itemText(0), nominalCurrent);
    QCOMPARE(s.control<QLineEdit>(QStringLiteral("Threshold swing"))->text(), swing);

    tamberlo::DesignRequest asked;
    asked.family = chip == 0 ? tamberlo::Family::UC3842 : tamberlo::Family::UC3844;
    asked.part = tamberlo::PartLine(line);
    asked.frequencyHz = 100e3;
    asked.dutyPercent = 45.0;
    asked.rtSeries = tamberlo::ESeries::E96;
    asked.ctSeries = tamberlo::ESeries::E12;
    asked.pairCount = 5;
    asked.rtTolerancePercent = 1.0;
    asked.ctTolerancePercent = 5.0;
    const tamberlo::DesignResult engine = tamberlo::evaluateDesign(asked);
    QVERIFY(!engine.failure && engine.worstCase && engine.standard.size() == 5);
    const QString rt = tamberlo::gui::quantityText(engine.rtOhm, tamberlo::Unit::Ohm);
    QCOMPARE(s.figure(QStringLiteral("Exact RT")), rt);
    if (tamberlo::partLineTraits(asked.part).thresholds.lowerThresholdV != 1.2)
        QVERIFY(rt != ucRt);
    QTableView *table = pairsTable(s);
    for (int r = 0; r < 5; ++r)
        QCOMPARE(table->model()->index(r, 0).data().toString(),
            tamberlo::gui::quantityText(
                engine.standard[std::size_t(r)].pair.rtOhm, tamberlo::Unit::Ohm));
    QCOMPARE(s.figure(QStringLiteral("Frequency")).isEmpty(), false);
    QCOMPARE(model.worstCase()[0].value,
        tamberlo::gui::rangeText(engine.worstCase->range.frequencyHzMin,
            engine.worstCase->range.frequencyHzMax, tamberlo::Unit::Hertz));

    QTest::mouseClick(s.control<QPushButton>(QStringLiteral("Copy command")), Qt::LeftButton);
    const QStringList words = QGuiApplication::clipboard()->text().split(QLatin1Char(' '));
    QVERIFY(words.size() > 2);
    QCOMPARE(words[1], QStringLiteral("--chip"));
    QCOMPARE(words[2], chipArgument);
    const std::optional<tamberlo::Part> read = tamberlo::parsePart(words[2].toStdString());
    QVERIFY(read);
    QCOMPARE(read->line, tamberlo::PartLine(line));
    QCOMPARE(read->family, asked.family);
    // The copied command, run: the command line's exact parts, pairs and worst case for that
    // part are the sheet's.
    const QJsonObject json
        = calctest::calcJson(words.mid(1) + QStringList { QStringLiteral("--json") });
    QVERIFY(!json.isEmpty());
    QCOMPARE(json.value(QStringLiteral("rt_ohm")).toDouble(), engine.rtOhm);
    QCOMPARE(json.value(QStringLiteral("ct_farad")).toDouble(), engine.ctFarad);
    const QJsonArray pairs = json.value(QStringLiteral("alternatives")).toArray();
    QCOMPARE(pairs.size(), 5);
    for (int r = 0; r < 5; ++r) {
        const QJsonObject pair = pairs.at(r).toObject();
        QCOMPARE(table->model()->index(r, 0).data().toString(),
            tamberlo::gui::quantityText(
                pair.value(QStringLiteral("rt_ohm")).toDouble(), tamberlo::Unit::Ohm));
        QCOMPARE(table->model()->index(r, 1).data().toString(),
            tamberlo::gui::quantityText(
                pair.value(QStringLiteral("ct_farad")).toDouble(), tamberlo::Unit::Farad));
    }
    // And in full: the sheet's own result against the command line's JSON numbers.
    QVERIFY(model.result());
    const tamberlo::DesignResult &shown = *model.result();
    QCOMPARE(shown.rtOhm, json.value(QStringLiteral("rt_ohm")).toDouble());
    for (int r = 0; r < 5; ++r) {
        const QJsonObject pair = pairs.at(r).toObject();
        QCOMPARE(shown.standard[std::size_t(r)].pair.rtOhm,
            pair.value(QStringLiteral("rt_ohm")).toDouble());
        QCOMPARE(shown.standard[std::size_t(r)].pair.ctFarad,
            pair.value(QStringLiteral("ct_farad")).toDouble());
    }
    const QJsonObject worst = json.value(QStringLiteral("worst_case")).toObject();
    QVERIFY(shown.worstCase);
    const tamberlo::WorstCase &range = shown.worstCase->range;
    QCOMPARE(range.frequencyHzMin, worst.value(QStringLiteral("frequency_hz_min")).toDouble());
    QCOMPARE(range.frequencyHzMax, worst.value(QStringLiteral("frequency_hz_max")).toDouble());
    QCOMPARE(range.dutyPercentMin, worst.value(QStringLiteral("duty_percent_min")).toDouble());
    QCOMPARE(range.dutyPercentMax, worst.value(QStringLiteral("duty_percent_max")).toDouble());
    QCOMPARE(model.worstCase()[0].value,
        tamberlo::gui::rangeText(worst.value(QStringLiteral("frequency_hz_min")).toDouble(),
            worst.value(QStringLiteral("frequency_hz_max")).toDouble(), tamberlo::Unit::Hertz));
#ifdef TAMBERLO_PLOT
    const auto *chart = s.sheet()->findChild<tamberlo::gui::ChartView *>();
    QVERIFY(chart && chart->chart());
    QCOMPARE(chart->chart()->part, tamberlo::PartLine(line));
    QCOMPARE(chart->chart()->rtOhm, engine.rtOhm);
#endif
}

// When the window's chip changes family the parts take its part numbers, the part chosen
// staying chosen; a sheet opened afresh starts on the UC384x.
void tst_DesignSheet::partsRenamedWithTheFamily()
{
    {
        Session s;
        QVERIFY(s.sheetOn(0, QStringLiteral("100"), QStringLiteral("45")));
        auto *parts = s.control<QComboBox>(QStringLiteral("Part"));
        parts->setCurrentIndex(parts->findText(QStringLiteral("UCC28C42/43")));
        QCOMPARE(s.sheet()->model().subject(), QStringLiteral("UCC28C42/43, 100 kHz, Dmax 45 %"));
        s.chip->setCurrentIndex(1);
        QCOMPARE(parts->currentText(), QStringLiteral("UCC28C44/45"));
        QCOMPARE(parts->itemText(0), QStringLiteral("UC3844/45"));
        QCOMPARE(s.sheet()->model().request().part, tamberlo::PartLine::UCC28C4x);
        QCOMPARE(s.sheet()->model().request().family, tamberlo::Family::UC3844);
        QCOMPARE(s.sheet()->model().subject(), QStringLiteral("UCC28C44/45, 100 kHz, Dmax 45 %"));
        s.chip->setCurrentIndex(0);
        QCOMPARE(parts->currentText(), QStringLiteral("UCC28C42/43"));
    }
    Session fresh;
    QVERIFY(fresh.sheetOn(1, QStringLiteral("100"), QStringLiteral("45")));
    auto *parts = fresh.control<QComboBox>(QStringLiteral("Part"));
    QCOMPARE(parts->currentText(), QStringLiteral("UC3844/45"));
    QCOMPARE(fresh.sheet()->model().request().part, tamberlo::PartLine::UC384x);
}

#ifdef TAMBERLO_PLOT
namespace {

// Pixels of about this colour: the chart is drawn smaller than its own size, and a thin
// mark is blended with what lies around it.
int pixelsOf(const QImage &image, unsigned colour)
{
    const QColor want(QRgb(colour | 0xff000000u));
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            n += std::abs(c.red() - want.red()) < 48 && std::abs(c.green() - want.green()) < 48
                && std::abs(c.blue() - want.blue()) < 48;
        }
    }
    return n;
}

} // namespace

// The chart on the sheet is the design's, redrawn as it changes; without a design, none.
void tst_DesignSheet::chartFollowsTheDesign()
{
    Session s;
    QVERIFY(s.sheetOn(0, QStringLiteral("100"), QStringLiteral("50")));
    auto *chart = s.sheet()->findChild<tamberlo::gui::ChartView *>();
    QVERIFY(chart);
    // The chart on its own across the sheet: the offscreen screen is too small for the
    // figures beside it at a size whose marks can be counted.
    s.sheet()->findChild<QScrollArea *>()->hide();
    s.sheet()->resize(800, 600);
    QTRY_VERIFY(chart->width() > 600);
    const QImage first = chart->grab().toImage();
    QVERIFY(pixelsOf(first, tamberlo::plot::kDesignMarkColour) > 20);
    QVERIFY(pixelsOf(first, tamberlo::plot::kBestPairColour) > 20);
    // The worked example's exact RT, 722.8915663 Ω.
    QVERIFY(std::abs(chart->chart()->rtOhm - 1000.0 * reference::kDesigns[0].rtKiloOhm) < 1e-6);
    s.type(s.duty, QStringLiteral("70"));
    const QImage second = chart->grab().toImage();
    QVERIFY(second != first);
    QVERIFY(pixelsOf(second, tamberlo::plot::kDesignMarkColour) > 20);
    s.type(s.duty, QStringLiteral("100"));
    const QImage none = chart->grab().toImage();
    QCOMPARE(pixelsOf(none, tamberlo::plot::kDesignMarkColour), 0);
    QVERIFY(!chart->chart());
}

void tst_DesignSheet::chartTextLegibleOnAnySheet_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("a laptop's screen") << QSize(1300, 700);
    QTest::newRow("a small sheet") << QSize(700, 500);
    QTest::newRow("a large sheet") << QSize(2400, 1500);
}

// However small the sheet, the chart is drawn at three quarters of its own size at least, so
// that its smallest text (13 pixels at its own size) is at least 9 logical pixels high; a
// chart larger than its room scrolls.
void tst_DesignSheet::chartTextLegibleOnAnySheet()
{
    QFETCH(QSize, size);
    Session s;
    QVERIFY(s.sheetOn(0, QStringLiteral("100"), QStringLiteral("45")));
    s.sheet()->resize(size);
    auto *chart = s.sheet()->findChild<tamberlo::gui::ChartView *>();
    QVERIFY(chart);
    QTRY_VERIFY(chart->isVisible());
    const double scale = std::min(double(chart->width()) / tamberlo::plot::kChartWidth,
        double(chart->height()) / tamberlo::plot::kChartHeight);
    QVERIFY2(13.0 * scale >= 9.0, qPrintable(QString::number(scale)));
}

void tst_DesignSheet::saveChart_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("start");
    QTest::newRow("SVG") << "chart.svg" << QByteArray("<?xml");
    QTest::newRow("PNG") << "chart.png" << QByteArray("\x89PNG");
}

// "Save chart…" asks for a file and writes the chart shown there.
void tst_DesignSheet::saveChart()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, start);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(name);

    Session s;
    QVERIFY(s.sheetOn(0, QStringLiteral("100"), QStringLiteral("50")));
    bool asked = false;
    QString offered;
    QTimer::singleShot(0, s.sheet(), [&] {
        auto *dialog = s.sheet()->findChild<QFileDialog *>(QStringLiteral("saveChartDialog"));
        if (!dialog)
            return;
        // Above the window, which stays on top of every other.
        asked = dialog->acceptMode() == QFileDialog::AcceptSave
            && dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        offered = QFileInfo(dialog->selectedFiles().value(0)).fileName();
        dialog->selectFile(path);
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    });
    QTest::mouseClick(s.control<QPushButton>(QStringLiteral("Save chart")), Qt::LeftButton);
    QVERIFY(asked);
    // A name from the design.
    QCOMPARE(offered, QStringLiteral("UC3842-100kHz-50pct.svg"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.read(start.size()) == start);

    // Where nothing can be written, the sheet says why.
    QVERIFY(!s.sheet()->saveChart(dir.filePath(QStringLiteral("missing/chart.png"))).isEmpty());
    QVERIFY(!s.sheet()->saveChart(dir.filePath(QStringLiteral("chart.jpg"))).isEmpty());
}

void tst_DesignSheet::saveReport_data()
{
    QTest::addColumn<int>("chip");
    QTest::addColumn<QString>("frequency");
    QTest::addColumn<QString>("duty");
    QTest::addColumn<QString>("offered");
    QTest::newRow("3842 100 kHz 45 %") << 0 << "100"
                                       << "45"
                                       << "UC3842-100kHz-45pct.pdf";
    QTest::newRow("3844 250 kHz 40 %") << 1 << "250"
                                       << "40"
                                       << "UC3844-250kHz-40pct.pdf";
}

// "Save report…" offers a name from the design and writes the sheet's report there: a PDF
// that holds the sheet's command line; where nothing can be written, the sheet says why.
void tst_DesignSheet::saveReport()
{
    QFETCH(int, chip);
    QFETCH(QString, frequency);
    QFETCH(QString, duty);
    QFETCH(QString, offered);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("report.pdf"));

    Session s;
    QVERIFY(s.sheetOn(chip, frequency, duty));
    QString name;
    QTimer::singleShot(0, s.sheet(), [&] {
        auto *dialog = s.sheet()->findChild<QFileDialog *>(QStringLiteral("saveReportDialog"));
        if (!dialog || dialog->acceptMode() != QFileDialog::AcceptSave)
            return;
        name = QFileInfo(dialog->selectedFiles().value(0)).fileName();
        dialog->selectFile(path);
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    });
    QTest::mouseClick(s.control<QPushButton>(QStringLiteral("Save report")), Qt::LeftButton);
    QCOMPARE(name, offered);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith("%PDF-"));
    QVERIFY(bytes.endsWith("%%EOF\n"));

    if (!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
        QProcess text;
        text.start(QStringLiteral("pdftotext"),
            { QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-") });
        QVERIFY(text.waitForFinished(30000));
        QString words = QString::fromUtf8(text.readAllStandardOutput());
        words.replace(QStringLiteral(" \\\n"), QStringLiteral(" "));
        QVERIFY2(words.contains(s.sheet()->model().commandText()), qPrintable(words));
        QVERIFY(words.contains(s.sheet()->model().figures().front().value));
    }
    QVERIFY(!s.sheet()->saveReport(dir.filePath(QStringLiteral("missing/report.pdf"))).isEmpty());
}
#endif

namespace {

// WCAG's contrast ratio of two colours.
double contrast(const QColor &a, const QColor &b)
{
    const auto luminance = [](const QColor &c) {
        const auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF())
            + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

// On a dark palette every text of the sheet's widgets stands out from its own background by
// 4.5 to 1 at least; the chart keeps its own paper, and its words without a design are in its
// own ink on it.
void tst_DesignSheet::readableOnADarkPalette()
{
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::WindowText, QColor(0xe8, 0xe8, 0xe8));
    dark.setColor(QPalette::Base, QColor(0x12, 0x12, 0x12));
    dark.setColor(QPalette::Text, QColor(0xe8, 0xe8, 0xe8));
    dark.setColor(QPalette::Button, QColor(0x30, 0x30, 0x30));
    dark.setColor(QPalette::ButtonText, QColor(0xe8, 0xe8, 0xe8));
    dark.setColor(QPalette::Highlight, QColor(0x2a, 0x60, 0xb0));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    const QPalette before = QApplication::palette();
    QApplication::setPalette(dark);
    Session s;
    QVERIFY(s.sheetOn(0, QStringLiteral("100"), QStringLiteral("45")));
    for (QWidget *w : s.sheet()->findChildren<QWidget *>()) {
        if (!w->isVisible() || !w->isEnabled())
            continue;
        const QPalette &p = w->palette();
        const double ratio = contrast(p.color(w->foregroundRole()), p.color(w->backgroundRole()));
        QVERIFY2(
            ratio >= 4.5, qPrintable(w->objectName() + QLatin1Char(' ') + QString::number(ratio)));
    }
#ifdef TAMBERLO_PLOT
    // No design: the chart says why, on its own paper.
    s.type(s.duty, QStringLiteral("100"));
    auto *chart = s.sheet()->findChild<tamberlo::gui::ChartView *>();
    QVERIFY(chart && !chart->chart());
    const QImage image = chart->grab().toImage();
    QColor darkest = Qt::white;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            if (QColor(image.pixel(x, y)).lightness() < darkest.lightness())
                darkest = QColor(image.pixel(x, y));
    QVERIFY2(contrast(darkest, QColor(tamberlo::plot::kBackgroundColour)) >= 4.5,
        qPrintable(darkest.name()));
#endif
    QApplication::setPalette(before);
}

QTEST_MAIN(tst_DesignSheet)
#include "tst_designsheet.moc"
