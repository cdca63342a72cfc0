// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/dialog.h"
#include "reference_designs.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

#include <cmath>
#include <memory>
#include <tuple>

namespace {

// Results are compared as text, and a result without a number shows nothing but its unit, so tests
// expect either "0.7" + kOhm or bare kOhm. The escape is the Greek capital omega U+03A9; the
// separate ohm sign U+2126 looks the same but would not compare equal.
const QString kOhm = QStringLiteral("K\u03A9");

// The dialog's widgets, found the way a user sees them: by their names in the form.
struct Calculator {
    // Each lookup needs the finished dialog, so dialog must be initialised before the pointers.
    // findChild matches both type and object name and returns null if either differs, which
    // complete() reports. A parent passed in must outlive the Calculator, because the unique_ptr
    // deletes the dialog as well.
    explicit Calculator(QWidget *parent = nullptr)
        : dialog(new Dialog(parent))
        , freq(dialog->findChild<QDoubleSpinBox *>(QStringLiteral("dsb_freq")))
        , duty(dialog->findChild<QDoubleSpinBox *>(QStringLiteral("dsb_duty")))
        , rt(dialog->findChild<QDoubleSpinBox *>(QStringLiteral("dsb_rt")))
        , ct(dialog->findChild<QDoubleSpinBox *>(QStringLiteral("dsb_ct")))
        , chip(dialog->findChild<QComboBox *>(QStringLiteral("comboBox")))
    {
    }

    // A widget renamed or changed to another type leaves its pointer null. startsWithoutComputing
    // checks this; the other tests use the pointers directly.
    bool complete() const { return freq && duty && rt && ct && chip; }

    // Select-all then type, as a user replaces a field's number.
    static void retype(QDoubleSpinBox *field, const QString &digits)
    {
        // The key events are sent straight to the field, so this works in a dialog that was never
        // shown or focused. Selecting everything first makes the first digit replace the old
        // number instead of being inserted next to it.
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        // The digits arrive one by one, so "100" passes through 1 and 10 on the way. No Enter
        // follows, and callers read the results at once, so they rely on the dialog computing
        // while the user types.
        QTest::keyClicks(field, digits);
    }

    // Owns the dialog, and through it the child widgets the pointers below refer to. It must stay
    // the first member: members are initialised in declaration order, and the others search inside
    // it.
    std::unique_ptr<Dialog> dialog;
    QDoubleSpinBox *freq;
    QDoubleSpinBox *duty;
    QDoubleSpinBox *rt;
    QDoubleSpinBox *ct;
    QComboBox *chip;
};

// The leftmost point of an editor's text line where a click puts the cursor at position.
QPoint pointForCursor(QLineEdit *edit, int position)
{
    // Scans the middle row of pixels from the left and returns the first one that maps to the
    // wanted cursor position. Positions count the unit too: in "0kHz", 0 is before the digit and 1
    // is between the digit and the k.
    const int y = edit->height() / 2;
    for (int x = 0; x < edit->width(); ++x) {
        if (edit->cursorPositionAt(QPoint(x, y)) == position)
            return QPoint(x, y);
    }
    // No pixel maps to the position. The point lies outside the editor, so a rect().contains()
    // check by the caller catches it.
    return QPoint(-1, -1);
}

// The upper bound is read from the field itself, so it follows the selected chip: 500 or 250 for
// the frequency, 100 or 50 for the duty cycle.
bool isWholeWithin(const QDoubleSpinBox *field)
{
    const double v = field->value();
    return v == std::floor(v) && v >= 0.0 && v <= field->maximum();
}

} // namespace

// Drives the calculator dialog through key, mouse and wheel events and checks what its fields
// show, hold and tell assistive software. Qt Test runs the private slots: a slot ending in _data
// fills a table, and the slot of the same name runs once per row, fetching the columns by name.
// Each test builds its own Calculator, so the state tests could pass on to each other is
// application-wide: the default locale and the font. init() and cleanup() reset these around each
// run.
class tst_Dialog : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startsWithoutComputing();
    void firstChangeAtZeroFrequencyShowsNoNumber_data();
    void firstChangeAtZeroFrequencyShowsNoNumber();
    void typedEntry_data();
    void typedEntry();
    void pixelsOfReferenceDesigns_data();
    void pixelsOfReferenceDesigns();
    void resultReturnsAfterNoResult();
    void noNumberSurvivesRedraw_data();
    void noNumberSurvivesRedraw();
    void typedMinusZeroIsZero();
    void chipSwitchClampsInputs();
    void chipSwitchKeepsInputs();
    void germanLocale();
    void inputsHoldWholeNumbersInRange_data();
    void inputsHoldWholeNumbersInRange();
    void keyboardFocusPath_data();
    void keyboardFocusPath();
    void fixedSizeFitsContent_data();
    void fixedSizeFitsContent();
    void windowAndAccessibility();
    void mouseFocusSelectsNumber_data();
    void mouseFocusSelectsNumber();
    void mouseFocusKeepsDraggedSelection();
    void wheelFocusThenClickPlacesCursor();
    void resultsTellScreenReadersWhatTheyShow_data();
    void resultsTellScreenReadersWhatTheyShow();
    void fieldsDescribeTheirUnitInWords_data();
    void fieldsDescribeTheirUnitInWords();

private:
    // The application font as it was before the current test. fixedSizeFitsContent replaces that
    // font for the whole application.
    QFont m_appFont;
};

// Runs before each test row. Widgets take the default locale when they are created, so it has to
// be set before a test builds its Calculator; this also undoes the German locale left behind by
// germanLocale.
void tst_Dialog::init()
{
    QLocale::setDefault(QLocale::c());
    m_appFont = QApplication::font();
}

// Runs after a failed row as well. A failing QCOMPARE or QVERIFY returns from the test at once, so
// a restore at the end of the test itself would be skipped.
void tst_Dialog::cleanup()
{
    QApplication::setFont(m_appFont);
}

void tst_Dialog::startsWithoutComputing()
{
    Calculator c;
    // Checked first, because the comparisons below dereference the pointers.
    QVERIFY(c.complete());
    QCOMPARE(c.chip->count(), 2);
    QCOMPARE(c.chip->itemText(0), QStringLiteral("3842/43"));
    QCOMPARE(c.chip->itemText(1), QStringLiteral("3844/45"));
    QCOMPARE(c.chip->currentIndex(), 0);
    // text() includes the unit, so this also fixes that inputs show no decimals and no space
    // before the unit.
    QCOMPARE(c.freq->text(), QStringLiteral("0kHz"));
    QCOMPARE(c.duty->text(), QStringLiteral("0%"));
    QCOMPARE(c.freq->maximum(), 500.0);
    QCOMPARE(c.duty->maximum(), 100.0);
    // Any computation at frequency 0 would have left both results without a number.
    QCOMPARE(c.rt->text(), QStringLiteral("0.0") + kOhm);
    QCOMPARE(c.ct->text(), QStringLiteral("0.00nF"));
}

// Two ways to trigger the first computation while the frequency is still 0. The chip row shows
// that a switch computes even though no number was typed.
void tst_Dialog::firstChangeAtZeroFrequencyShowsNoNumber_data()
{
    QTest::addColumn<bool>("changeChip");
    QTest::newRow("duty cycle typed first") << false;
    QTest::newRow("chip changed first") << true;
}

void tst_Dialog::firstChangeAtZeroFrequencyShowsNoNumber()
{
    QFETCH(bool, changeChip);
    Calculator c;
    if (changeChip)
        c.chip->setCurrentIndex(1);
    else
        Calculator::retype(c.duty, QStringLiteral("40"));
    // With no frequency there is no period to compute from, so the number must vanish and leave
    // the bare unit. The initial "0.0" and "0.00" must not stay, since they would read as a
    // result.
    QCOMPARE(c.rt->text(), kOhm);
    QCOMPARE(c.ct->text(), QStringLiteral("nF"));
}

void tst_Dialog::typedEntry_data()
{
    QTest::addColumn<int>("chip");
    QTest::addColumn<QString>("freq");
    QTest::addColumn<QString>("duty");
    QTest::addColumn<QString>("rt");
    QTest::addColumn<QString>("ct");

    // Each reference design gives two rows, one per typing order, both with the same expected
    // results.
    for (const reference::Design &d : reference::kDesigns) {
        for (const char *order : { "freq first", "duty first" }) {
            QTest::addRow("%s, %s", d.name, order)
                << d.chipIndex << QString::number(d.frequencyKHz) << QString::number(d.dutyPercent)
                << QString::fromLatin1(d.dialogRt) << QString::fromLatin1(d.dialogCt);
        }
    }
}

void tst_Dialog::typedEntry()
{
    QFETCH(int, chip);
    QFETCH(QString, freq);
    QFETCH(QString, duty);
    QFETCH(QString, rt);
    QFETCH(QString, ct);
    // The typing order is carried by the row's name alone. If the label in typedEntry_data
    // changes, this test must change with it, or every row would silently type the frequency
    // first.
    const bool dutyFirst = QByteArray(QTest::currentDataTag()).endsWith("duty first");

    Calculator c;
    // Start from an earlier design, as a user revising one would, so that every typed
    // value is a change.
    Calculator::retype(c.freq, QStringLiteral("7"));
    Calculator::retype(c.duty, QStringLiteral("33"));
    // 7 kHz and 33% fit the ranges of both chips (up to 250 and 50 on the second), so this switch
    // clamps nothing before the real values are typed.
    c.chip->setCurrentIndex(chip);

    // The two orders pass through different intermediate designs, such as the new duty cycle at 7
    // kHz, yet must end with the same results.
    if (dutyFirst) {
        Calculator::retype(c.duty, duty);
        Calculator::retype(c.freq, freq);
    } else {
        Calculator::retype(c.freq, freq);
        Calculator::retype(c.duty, duty);
    }
    // Checking the inputs first makes a refused digit show up as a wrong input and not as a
    // puzzling wrong result.
    QCOMPARE(c.freq->value(), freq.toDouble());
    QCOMPARE(c.duty->value(), duty.toDouble());
    QCOMPARE(c.rt->text(), rt + kOhm);
    QCOMPARE(c.ct->text(), ct + QStringLiteral("nF"));
}

// The window as drawn for each reference design, pixel for pixel as recorded in
// tests/fixtures/dialog-qt<major>/ (the offscreen platform draws with the DejaVu fonts).
// TAMBERLO_RECORD_DIALOG=FOLDER writes the pictures there instead of comparing.
void tst_Dialog::pixelsOfReferenceDesigns_data()
{
    QTest::addColumn<int>("index");
    // Rows carry the index and not the design itself, because the picture's file name is made from
    // it.
    for (std::size_t i = 0; i < reference::kDesigns.size(); ++i)
        QTest::newRow(reference::kDesigns[i].name) << int(i);
}

void tst_Dialog::pixelsOfReferenceDesigns()
{
    QFETCH(int, index);
    const reference::Design &d = reference::kDesigns[std::size_t(index)];
    Calculator c;
    // The chip comes first because it sets the ranges; digits typed before it could be clamped by
    // the switch.
    c.chip->setCurrentIndex(d.chipIndex);
    Calculator::retype(c.freq, QString::number(d.frequencyKHz));
    Calculator::retype(c.duty, QString::number(d.dutyPercent));
    // grab() renders the dialog without showing it. Both pictures are converted to the same format
    // because QImage's comparison treats images of different formats as different.
    const QImage shown = c.dialog->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Two digits padded with zeros: index 3 gives "03.png". Names follow the position in kDesigns,
    // so inserting a design in the middle shifts the pictures of all those after it.
    const QString name = QStringLiteral("%1.png").arg(index, 2, 10, QLatin1Char('0'));
    const QString record = qEnvironmentVariable("TAMBERLO_RECORD_DIALOG");
    // A recording run passes without comparing anything. Saving does not create the folder, so a
    // missing one fails here.
    if (!record.isEmpty()) {
        QVERIFY(shown.save(record + QLatin1Char('/') + name));
        return;
    }
    const QString path = QStringLiteral(TAMBERLO_DIALOG_FIXTURES "/") + name;
    const QImage recorded = QImage(path).convertToFormat(QImage::Format_RGB32);
    // A missing or unreadable picture loads as a null image and stays null when converted.
    // Catching it here names the path instead of reporting a difference in size.
    QVERIFY2(!recorded.isNull(), qPrintable(path));
    QCOMPARE(shown.size(), recorded.size());
    QVERIFY2(shown == recorded, qPrintable(QStringLiteral("the window differs from ") + path));
}

void tst_Dialog::resultReturnsAfterNoResult()
{
    Calculator c;
    Calculator::retype(c.freq, QStringLiteral("100"));
    Calculator::retype(c.duty, QStringLiteral("50"));
    QCOMPARE(c.ct->text(), QStringLiteral("12.66nF"));
    // At 100% no time is left for the discharge, so there is no capacitor value to show.
    Calculator::retype(c.duty, QStringLiteral("100"));
    QCOMPARE(c.rt->text(), kOhm);
    QCOMPARE(c.ct->text(), QStringLiteral("nF"));
    // Back to the very same design: the numbers must come back, although the fields'
    // values never changed underneath.
    Calculator::retype(c.duty, QStringLiteral("50"));
    QCOMPARE(c.rt->text(), QStringLiteral("0.7") + kOhm);
    QCOMPARE(c.ct->text(), QStringLiteral("12.66nF"));
}

// Ways to make a spin box read its text again or redraw it. Each could bring back the number it
// stored last, although the field now shows only its unit.
void tst_Dialog::noNumberSurvivesRedraw_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("focus passes through the results") << "tab";
    QTest::newRow("Enter in a result field") << "enter";
    QTest::newRow("keys typed into a result field, then Tab") << "type";
    QTest::newRow("window hidden and shown again") << "reshow";
}

void tst_Dialog::noNumberSurvivesRedraw()
{
    QFETCH(QString, how);
    Calculator c;
    c.dialog->show();
    // Tab moves the focus only within an active window, so the test waits for activation and not
    // just for the window to appear.
    QVERIFY(QTest::qWaitForWindowActive(c.dialog.get()));
    // A design first, so that the fields hold numbers they could fall back to.
    Calculator::retype(c.freq, QStringLiteral("100"));
    Calculator::retype(c.duty, QStringLiteral("50"));
    Calculator::retype(c.duty, QStringLiteral("100"));
    // Confirms the empty state first; without it the final checks could not tell a number that
    // came back from one that never left.
    QCOMPARE(c.ct->text(), QStringLiteral("nF"));

    if (how == QLatin1String("tab")) {
        // The first Tab leaves the resistor field and the second leaves the capacitor field, so
        // both go through gaining and losing the focus.
        c.rt->setFocus(Qt::TabFocusReason);
        QTest::keyClick(c.rt, Qt::Key_Tab);
        QTest::keyClick(c.ct, Qt::Key_Tab);
    } else if (how == QLatin1String("type")) {
        c.ct->setFocus(Qt::MouseFocusReason);
        // The digits and the Backspace must have no effect on a result field: neither a new number
        // nor a shortened unit may remain.
        QTest::keyClicks(c.ct, QStringLiteral("12"));
        QTest::keyClick(c.ct, Qt::Key_Backspace);
        QTest::keyClick(c.ct, Qt::Key_Tab);
        c.rt->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(c.rt, QStringLiteral("7"));
        c.freq->setFocus(Qt::MouseFocusReason);
    } else if (how == QLatin1String("enter")) {
        c.ct->setFocus(Qt::MouseFocusReason);
        // Return and the keypad's Enter are different key codes; each is tried on one of the two
        // results.
        QTest::keyClick(c.ct, Qt::Key_Return);
        QTest::keyClick(c.rt, Qt::Key_Enter);
    } else {
        c.dialog->hide();
        c.dialog->show();
        // Waiting for exposure is enough here, since no key follows that would need the focus.
        QVERIFY(QTest::qWaitForWindowExposed(c.dialog.get()));
    }
    QCOMPARE(c.rt->text(), kOhm);
    QCOMPARE(c.ct->text(), QStringLiteral("nF"));
}

// "-0" typed over a number: the field refuses the sign and takes the 0, a plain zero.
void tst_Dialog::typedMinusZeroIsZero()
{
    Calculator c;
    Calculator::retype(c.freq, QStringLiteral("100"));
    Calculator::retype(c.duty, QStringLiteral("50"));
    Calculator::retype(c.duty, QStringLiteral("-0"));
    // Return finishes the edit and makes the field rewrite its text, which is where a "-0" would
    // appear.
    QTest::keyClick(c.duty, Qt::Key_Return);
    QCOMPARE(c.duty->text(), QStringLiteral("0%"));
    QCOMPARE(c.rt->text(), QStringLiteral("0.5") + kOhm);
    // A zero duty cycle still counts as a design: "0.00nF" is a computed number, unlike the bare
    // "nF" shown when there is no result.
    QCOMPARE(c.ct->text(), QStringLiteral("0.00nF"));
}

void tst_Dialog::chipSwitchClampsInputs()
{
    Calculator c;
    Calculator::retype(c.freq, QStringLiteral("400"));
    Calculator::retype(c.duty, QStringLiteral("80"));

    // The spies are created after the typing, so they count just the changes caused by the switch.
    // qOverload picks the double version of the signal where valueChanged is overloaded.
    QSignalSpy freqSpy(c.freq, qOverload<double>(&QDoubleSpinBox::valueChanged));
    QSignalSpy dutySpy(c.duty, qOverload<double>(&QDoubleSpinBox::valueChanged));
    c.chip->setCurrentIndex(1);
    // Each clamped input recomputes once on its own, then the switch computes again.
    QCOMPARE(freqSpy.count(), 1);
    QCOMPARE(dutySpy.count(), 1);
    QCOMPARE(c.freq->value(), 250.0);
    QCOMPARE(c.duty->value(), 50.0);
    QCOMPARE(c.freq->maximum(), 250.0);
    QCOMPARE(c.duty->maximum(), 50.0);
    // 50% on the second chip gives no result, just as 100% does on the first.
    QCOMPARE(c.rt->text(), kOhm);
    QCOMPARE(c.ct->text(), QStringLiteral("nF"));

    freqSpy.clear();
    dutySpy.clear();
    // Switching back widens the ranges again. The clamped 250 and 50 already fit, so no input may
    // signal a change, and the former 400 and 80 do not return.
    c.chip->setCurrentIndex(0);
    QCOMPARE(freqSpy.count(), 0);
    QCOMPARE(dutySpy.count(), 0);
    QCOMPARE(c.freq->value(), 250.0);
    QCOMPARE(c.duty->value(), 50.0);
    QCOMPARE(c.freq->maximum(), 500.0);
    QCOMPARE(c.duty->maximum(), 100.0);
    QCOMPARE(c.rt->text(), QStringLiteral("0.7") + kOhm);
    // At the same 50% the capacitor shrinks in proportion to the frequency: 12.66 nF at 100 kHz
    // becomes 12.66 * 100 / 250 = 5.06 nF.
    QCOMPARE(c.ct->text(), QStringLiteral("5.06nF"));
}

void tst_Dialog::chipSwitchKeepsInputs()
{
    Calculator c;
    c.chip->setCurrentIndex(1);
    Calculator::retype(c.freq, QStringLiteral("100"));
    Calculator::retype(c.duty, QStringLiteral("30"));
    QCOMPARE(c.rt->text(), QStringLiteral("0.7") + kOhm);
    QCOMPARE(c.ct->text(), QStringLiteral("7.38nF"));

    QSignalSpy freqSpy(c.freq, qOverload<double>(&QDoubleSpinBox::valueChanged));
    QSignalSpy dutySpy(c.duty, qOverload<double>(&QDoubleSpinBox::valueChanged));
    // 100 kHz and 30% are valid for both chips, so the inputs stay silent. The results must change
    // all the same, which means the switch itself has to compute and cannot rely on the inputs'
    // signals.
    c.chip->setCurrentIndex(0);
    QCOMPARE(freqSpy.count(), 0);
    QCOMPARE(dutySpy.count(), 0);
    QCOMPARE(c.rt->text(), QStringLiteral("0.5") + kOhm);
    QCOMPARE(c.ct->text(), QStringLiteral("10.31nF"));
}

void tst_Dialog::germanLocale()
{
    // Must come before the Calculator is built, because the fields take the default locale at
    // creation.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    Calculator c;
    Calculator::retype(c.freq, QStringLiteral("100"));
    Calculator::retype(c.duty, QStringLiteral("50"));
    QCOMPARE(c.rt->text(), QStringLiteral("0,7") + kOhm);
    QCOMPARE(c.ct->text(), QStringLiteral("12,66nF"));
    // No group separator in a four-digit result.
    Calculator::retype(c.freq, QStringLiteral("1"));
    // 1 kHz needs a hundred times the capacitor of 100 kHz, which gives four digits before the
    // comma. The usual German grouping would write 1.265,53.
    QCOMPARE(c.ct->text(), QStringLiteral("1265,53nF"));
}

// Characters that do not fit are dropped one at a time and the rest are kept; nothing is clamped.
// "12.5" loses its point and becomes 125, and "600" goes 6, 60 and then refuses the last 0,
// because 600 exceeds 500.
void tst_Dialog::inputsHoldWholeNumbersInRange_data()
{
    QTest::addColumn<int>("chip");
    QTest::addColumn<bool>("intoDuty");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<double>("expected");

    QTest::newRow("letters skipped") << 0 << false << "1a2b" << 12.0;
    QTest::newRow("minus sign refused") << 0 << false << "-5" << 5.0;
    QTest::newRow("decimal point refused") << 0 << false << "12.5" << 125.0;
    QTest::newRow("decimal comma refused") << 0 << true << "4,5" << 45.0;
    QTest::newRow("exponent refused") << 0 << false << "1e2" << 12.0;
    QTest::newRow("frequency over 500 stops at last digit") << 0 << false << "600" << 60.0;
    QTest::newRow("frequency 500 accepted") << 0 << false << "500" << 500.0;
    QTest::newRow("3844 frequency over 250") << 1 << false << "300" << 30.0;
    QTest::newRow("duty over 100") << 0 << true << "101" << 10.0;
    QTest::newRow("3844 duty over 50") << 1 << true << "51" << 5.0;
    QTest::newRow("3844 duty 50 accepted") << 1 << true << "50" << 50.0;
}

void tst_Dialog::inputsHoldWholeNumbersInRange()
{
    QFETCH(int, chip);
    QFETCH(bool, intoDuty);
    QFETCH(QString, keys);
    QFETCH(double, expected);

    Calculator c;
    // Selected before typing, since the chip decides the maximum that the digits are checked
    // against.
    c.chip->setCurrentIndex(chip);
    QDoubleSpinBox *field = intoDuty ? c.duty : c.freq;
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    // Keys are sent singly so that the field's value is checked after each one, not just at the
    // end of the entry.
    for (const QChar key : keys) {
        QTest::keyClick(field, key.toLatin1());
        QVERIFY2(isWholeWithin(field), qPrintable(field->text()));
    }
    QCOMPARE(field->value(), expected);
    // Finishing the edit leaves the field showing the number it holds.
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(field->value(), expected);
    QCOMPARE(field->text(), QString::number(expected) + field->suffix());
}

void tst_Dialog::keyboardFocusPath_data()
{
    QTest::addColumn<int>("key"); // 0: the focus leaves as for a mouse click elsewhere
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    QTest::newRow("Tab") << int(Qt::Key_Tab);
    QTest::newRow("leaving for the chip selector") << 0;
}

void tst_Dialog::keyboardFocusPath()
{
    QFETCH(int, key);
    Calculator c;
    c.dialog->show();
    QVERIFY(QTest::qWaitForWindowActive(c.dialog.get()));
    // The frequency has the focus as soon as the window opens, with its number selected; otherwise
    // the "25" typed next would be added to the 0.
    QCOMPARE(QApplication::focusWidget(), c.freq);

    // Digits typed into a field that just took the focus replace its number.
    QTest::keyClicks(c.freq, QStringLiteral("25"));
    QCOMPARE(c.freq->value(), 25.0);
    if (key)
        QTest::keyClick(c.freq, Qt::Key(key));
    else
        c.chip->setFocus(Qt::MouseFocusReason);
    // In the row with key 0 the chip selector is asked to take the focus, yet the duty cycle must
    // end up with it. All four ways of leaving the frequency lead to the next input.
    QCOMPARE(QApplication::focusWidget(), c.duty);
    QCOMPARE(c.freq->text(), QStringLiteral("25kHz"));
    QTest::keyClicks(c.duty, QStringLiteral("30"));
    QCOMPARE(c.duty->value(), 30.0);
    // A further 9 would make 309, over the maximum of 100, so it is refused. It also shows that
    // the number is no longer selected after typing, or the 9 would have replaced it.
    QTest::keyClicks(c.duty, QStringLiteral("9"));
    QCOMPARE(c.duty->value(), 30.0);
    // Editing goes on normally after the refused digit: Backspace leaves 3, and another 3 makes
    // 33.
    QTest::keyClick(c.duty, Qt::Key_Backspace);
    QTest::keyClicks(c.duty, QStringLiteral("3"));
    QCOMPARE(c.duty->value(), 33.0);

    // From there on the fields' creation order: the results, then the chip, then back.
    const QWidget *path[] = { c.rt, c.ct, c.chip, c.freq };
    for (const QWidget *next : path) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
}

void tst_Dialog::fixedSizeFitsContent_data()
{
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<bool>("fitsDrawnSize");
    // A pixel size of 0 keeps the font the application started with.
    QTest::newRow("platform font") << 0 << false;
    QTest::newRow("large font") << 20 << false;
    QTest::newRow("tiny font fits 330x59") << 5 << true;
}

void tst_Dialog::fixedSizeFitsContent()
{
    QFETCH(int, pixelSize);
    QFETCH(bool, fitsDrawnSize);
    // The font is set before the dialog is built, so that the dialog is laid out with it from the
    // start. cleanup() puts the old one back.
    if (pixelSize > 0) {
        QFont font = QApplication::font();
        font.setPixelSize(pixelSize);
        QApplication::setFont(font);
    }

    Calculator c;
    c.dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(c.dialog.get()));

    const QSize size = c.dialog->size();
    QCOMPARE(c.dialog->minimumSize(), size);
    QCOMPARE(c.dialog->maximumSize(), size);
    // The drawn size is a lower limit: a tiny font gives exactly 330x59, while larger fonts may
    // make the window grow but never shrink below it.
    if (fitsDrawnSize)
        QCOMPARE(size, QSize(330, 59));
    else
        QVERIFY(size.width() >= 330 && size.height() >= 59);

    // The container keeps the margins it has at the drawn size.
    const QWidget *container = c.freq->parentWidget();
    const QRect box = container->geometry();
    QCOMPARE(box.topLeft(), QPoint(10, 10));
    // x + width is used because QRect::right() is one pixel less. A window 400 wide must have a
    // container 381 wide: 10 on the left and 9 on the right.
    if (!fitsDrawnSize || size.width() > 330)
        QCOMPARE(size.width() - (box.x() + box.width()), 9);
    if (!fitsDrawnSize || size.height() > 59)
        QCOMPARE(size.height() - (box.y() + box.height()), 8);

    // Every widget lies wholly inside the window, and every field is wide enough for
    // the widest number it can show.
    const auto children = c.dialog->findChildren<QWidget *>();
    for (const QWidget *child : children) {
        if (!child->isVisible())
            continue;
        // A child's own geometry is relative to its direct parent, so its corner is mapped into
        // the window before comparing.
        const QRect r(child->mapTo(c.dialog.get(), QPoint(0, 0)), child->size());
        QVERIFY2(c.dialog->rect().contains(r), qPrintable(child->objectName()));
    }
    for (const QDoubleSpinBox *field : { c.freq, c.duty, c.rt, c.ct })
        QVERIFY2(
            field->width() >= field->minimumSizeHint().width(), qPrintable(field->objectName()));

    // The user cannot resize it.
    c.dialog->resize(size.width() + 200, size.height() + 100);
    // Equal minimum and maximum sizes make resize() fall back to the same size.
    QCOMPARE(c.dialog->size(), size);
}

void tst_Dialog::windowAndAccessibility()
{
    Calculator c;
    QCOMPARE(c.dialog->windowTitle(), QStringLiteral("Tamberlo"));
    const Qt::WindowFlags flags = c.dialog->windowFlags();
    // The window type shares its bits with the hint flags, so it has to be masked out before it
    // can be compared.
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
    QVERIFY(flags.testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(!flags.testFlag(Qt::WindowContextHelpButtonHint));
    QVERIFY(flags.testFlag(Qt::MSWindowsFixedSizeDialogHint));

    const QStringList tip = c.dialog->toolTip().split(QLatin1Char('\n'));
    QCOMPARE(tip.size(), 2);
    QCOMPARE(tip.first(), QStringLiteral("Tamberlo"));
    QCOMPARE(c.dialog->whatsThis(), c.dialog->toolTip());
    // The window's tool tip is the only one, so it shows over every field.
    for (const QWidget *child : c.dialog->findChildren<QWidget *>())
        QVERIFY2(child->toolTip().isEmpty(), qPrintable(child->objectName()));

    // Screen readers announce each field by its name and find its caption as its label.
    const std::tuple<QWidget *, const char *, const char *> named[] = {
        { c.freq, "Switching frequency", "label" },
        { c.duty, "Maximum duty cycle", "label_2" },
        { c.rt, "Timing resistor RT", "label_3" },
        { c.ct, "Timing capacitor CT", "label_4" },
        { c.chip, "Controller family", "label_5" },
    };
    for (const auto &[widget, name, caption] : named) {
        QCOMPARE(widget->accessibleName(), QString::fromLatin1(name));
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
        QVERIFY(iface);
        // A combo box's accessible name is its current item on Linux desktops, which
        // name it through its label instead.
        if (widget != c.chip)
            QCOMPARE(iface->text(QAccessible::Name), QString::fromLatin1(name));
        // Exactly one label must point to each field, so that a screen reader cannot pick up a
        // neighbour's caption. Each relation is a pair whose first part is the related object's
        // interface.
        const auto labels = iface->relations(QAccessible::Label);
        QCOMPARE(labels.size(), 1);
        QCOMPARE(labels.first().first->object()->objectName(), QString::fromLatin1(caption));
    }
}

// The edit key proves where the second click put the cursor. With 25 in the field, Delete in front
// of it leaves 5 and Backspace behind it leaves 2.
void tst_Dialog::mouseFocusSelectsNumber_data()
{
    QTest::addColumn<QString>("fieldName");
    QTest::addColumn<bool>("clickRight"); // right of the number, before the unit; else left
    QTest::addColumn<QString>("digits");
    QTest::addColumn<int>("editKey"); // pressed after a second click at the same place
    QTest::addColumn<double>("edited");

    // A second click leaves the cursor where it lands: in front of the first digit, or
    // behind the last one.
    QTest::newRow("frequency, click left of the 0")
        << "dsb_freq" << false << "25" << int(Qt::Key_Delete) << 5.0;
    QTest::newRow("frequency, click right of the 0")
        << "dsb_freq" << true << "25" << int(Qt::Key_Backspace) << 2.0;
    QTest::newRow("duty cycle, click left of the 0")
        << "dsb_duty" << false << "45" << int(Qt::Key_Delete) << 5.0;
    QTest::newRow("duty cycle, click right of the 0")
        << "dsb_duty" << true << "45" << int(Qt::Key_Backspace) << 4.0;
}

void tst_Dialog::mouseFocusSelectsNumber()
{
    QFETCH(QString, fieldName);
    QFETCH(bool, clickRight);
    QFETCH(QString, digits);
    QFETCH(int, editKey);
    QFETCH(double, edited);

    Calculator c;
    c.dialog->show();
    QVERIFY(QTest::qWaitForWindowActive(c.dialog.get()));
    QDoubleSpinBox *field = fieldName == QLatin1String("dsb_freq") ? c.freq : c.duty;
    QDoubleSpinBox *other = field == c.freq ? c.duty : c.freq;
    // The other input takes the focus first, so that the click below is what brings the focus to
    // the tested field.
    other->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), other);
    QCOMPARE(field->text(), QStringLiteral("0") + field->suffix());

    // The click lands on the field's text, where the user sees it.
    QLineEdit *edit = field->findChild<QLineEdit *>();
    QVERIFY(edit);
    const QPoint first = pointForCursor(edit, clickRight ? 1 : 0);
    QVERIFY(edit->rect().contains(first));
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, first);
    QCOMPARE(QApplication::focusWidget(), field);
    // The first click must have selected the 0. If it had just placed the cursor, 25 typed to the
    // left of the 0 would make 250 in the frequency field.
    QTest::keyClicks(field, digits);
    QCOMPARE(field->text(), digits + field->suffix());
    QCOMPARE(field->value(), digits.toDouble());

    const QPoint second = pointForCursor(edit, clickRight ? int(digits.size()) : 0);
    QVERIFY(edit->rect().contains(second));
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, second);
    // The field already has the focus, so this click must not select the number again.
    QVERIFY(!edit->hasSelectedText());
    QTest::keyClick(field, Qt::Key(editKey));
    QCOMPARE(field->value(), edited);
}

void tst_Dialog::mouseFocusKeepsDraggedSelection()
{
    Calculator c;
    c.dialog->show();
    QVERIFY(QTest::qWaitForWindowActive(c.dialog.get()));
    Calculator::retype(c.freq, QStringLiteral("125"));
    c.duty->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), c.duty);

    // Press between the 1 and the 2, drag to the end of the number, release.
    QLineEdit *edit = c.freq->findChild<QLineEdit *>();
    QVERIFY(edit);
    // In "125kHz", position 1 is behind the 1 and position 3 is behind the 5, just before the
    // unit.
    const QPoint from = pointForCursor(edit, 1);
    const QPoint to = pointForCursor(edit, 3);
    QTest::mousePress(edit, Qt::LeftButton, Qt::NoModifier, from);
    // The focus arrives with the press, before the drag. Selecting the number on focus must
    // therefore not replace the selection the user is about to make.
    QCOMPARE(QApplication::focusWidget(), c.freq);
    // The event is built by hand to say that the left button is still held down. Without that, the
    // editor would take the move for plain hovering and select nothing.
    QMouseEvent drag(
        QEvent::MouseMove, to, edit->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit, &drag);
    QTest::mouseRelease(edit, Qt::LeftButton, Qt::NoModifier, to);
    QCOMPARE(edit->selectedText(), QStringLiteral("25"));
    // The 9 replaces the dragged 25 and leaves the 1, giving 19. Had the whole number been
    // selected, the result would be 9.
    QTest::keyClicks(c.freq, QStringLiteral("9"));
    QCOMPARE(c.freq->value(), 19.0);
}

void tst_Dialog::wheelFocusThenClickPlacesCursor()
{
    Calculator c;
    c.dialog->show();
    QVERIFY(QTest::qWaitForWindowActive(c.dialog.get()));
    // The wheel over a field gives it the focus as a click does, then steps it: 0 to 1.
    c.duty->setFocus(Qt::MouseFocusReason);
    const QPoint centre = c.duty->rect().center();
    // An angle of 120 is one notch of a common mouse wheel, which steps the field once. Sending
    // the event directly does not move the focus, hence the explicit setFocus above.
    QWheelEvent wheel(centre, c.duty->mapToGlobal(centre), QPoint(), QPoint(0, 120), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(c.duty, &wheel);
    QCOMPARE(c.duty->value(), 1.0);

    // The focus is there already: the click puts the cursor in front of the 1.
    QLineEdit *edit = c.duty->findChild<QLineEdit *>();
    QVERIFY(edit);
    QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, pointForCursor(edit, 0));
    QTest::keyClicks(c.duty, QStringLiteral("2"));
    // The 2 goes in front of the 1. If the click had selected the number as a first click does,
    // the value would be 2.
    QCOMPARE(c.duty->value(), 21.0);
}

void tst_Dialog::resultsTellScreenReadersWhatTheyShow_data()
{
    QTest::addColumn<QString>("freq");
    QTest::addColumn<QString>("duty");
    QTest::addColumn<QString>("rt");
    QTest::addColumn<QString>("ct");

    QTest::newRow("a design") << "100"
                              << "50" << QString(QStringLiteral("0.7") + kOhm) << "12.66nF";
    QTest::newRow("no number: no period at 0 kHz") << "0"
                                                   << "50" << kOhm << "nF";
    QTest::newRow("no number: no discharge at 100%") << "100"
                                                     << "100" << kOhm << "nF";
}

void tst_Dialog::resultsTellScreenReadersWhatTheyShow()
{
    QFETCH(QString, freq);
    QFETCH(QString, duty);
    QFETCH(QString, rt);
    QFETCH(QString, ct);

    Calculator c;
    // A design with numbers first, which an empty state must not leak.
    Calculator::retype(c.freq, QStringLiteral("20"));
    Calculator::retype(c.duty, QStringLiteral("70"));
    // Makes sure the earlier design really produced a number that could leak.
    QCOMPARE(c.rt->text(), QStringLiteral("1.2") + kOhm);
    Calculator::retype(c.freq, freq);
    Calculator::retype(c.duty, duty);

    const std::pair<QDoubleSpinBox *, QString> results[] = { { c.rt, rt }, { c.ct, ct } };
    for (const auto &[field, shown] : results) {
        // Passed to the checks below, so that a failure says which of the two results it concerns.
        const QByteArray name = field->objectName().toLatin1();
        QCOMPARE(field->text(), shown);
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(field);
        QVERIFY2(iface, name);
        QVERIFY2(iface->state().readOnly, name);
        QVERIFY2(!iface->state().editable, name);
        // The shown text is the field's whole value: no number is kept aside from it.
        QCOMPARE(iface->text(QAccessible::Value), shown);
        // A spin box normally offers its number through this interface. Here that could announce a
        // stored value while the field shows just its unit, so the interface must be absent.
        QVERIFY2(!iface->valueInterface(), name);
        QVERIFY2(!iface->editableTextInterface(), name);
        QAccessibleTextInterface *text = iface->textInterface();
        QVERIFY2(text, name);
        // Units count as characters: "0.7" with its unit has 5.
        QCOMPARE(text->characterCount(), int(shown.size()));
        QCOMPARE(text->text(0, text->characterCount()), shown);
        // Still named and labelled as before.
        QCOMPARE(iface->text(QAccessible::Name), field->accessibleName());
        QCOMPARE(iface->relations(QAccessible::Label).size(), 1);
    }
}

// The descriptions spell out the units, which the fields show just as symbols. The results are
// also expected to be read-only, while the inputs and the chip selector are not.
void tst_Dialog::fieldsDescribeTheirUnitInWords_data()
{
    QTest::addColumn<QString>("objectName");
    QTest::addColumn<QString>("description");
    QTest::addColumn<bool>("readOnly");

    QTest::newRow("frequency") << "dsb_freq"
                               << "switching frequency in kilohertz" << false;
    QTest::newRow("duty cycle") << "dsb_duty"
                                << "maximum duty cycle in percent" << false;
    QTest::newRow("RT") << "dsb_rt"
                        << "timing resistor in kilohms" << true;
    QTest::newRow("CT") << "dsb_ct"
                        << "timing capacitor in nanofarads" << true;
    QTest::newRow("chip selector") << "comboBox"
                                   << "controller family" << false;
}

void tst_Dialog::fieldsDescribeTheirUnitInWords()
{
    QFETCH(QString, objectName);
    QFETCH(QString, description);
    QFETCH(bool, readOnly);

    Calculator c;
    // Looked up as a plain QWidget, because the rows cover spin boxes and a combo box alike.
    QWidget *widget = c.dialog->findChild<QWidget *>(objectName);
    QVERIFY(widget);
    QCOMPARE(widget->accessibleDescription(), description);
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(iface);
    // Checked through the interface as well as the property, since the interface is what a screen
    // reader reads and it may supply its own text.
    QCOMPARE(iface->text(QAccessible::Description), description);
    // The state flags are bit-fields, to which QCOMPARE cannot bind a reference; the cast makes a
    // plain bool of the same type as the expected value.
    QCOMPARE(bool(iface->state().readOnly), readOnly);
}

// Supplies main() with the application object that widgets need. The .moc file included after it
// holds the meta-object code for the Q_OBJECT class, which is declared in this source file and not
// in a header.
QTEST_MAIN(tst_Dialog)
#include "tst_dialog.moc"
