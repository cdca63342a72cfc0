// SPDX-License-Identifier: GPL-3.0-or-later
// The design sheet in the desktop's locale: its figures written with the locale's decimal
// separator, and its fields reading that separator and '.', never a group separator.
#include "sheetfigures.h"

#include "gui/sheetcontrols.h"
#include "gui/sheetinput.h"

#ifdef TAMBERLO_PLOT
#include "gui/sheetchart.h"
#endif

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QtTest>

#include <cmath>
#include <limits>

using namespace sheettest;

namespace {

// Marks a row whose text must be refused. NaN compares unequal even to itself, so the tests ask
// std::isnan() and never compare with this constant.
constexpr double kRefused = std::numeric_limits<double>::quiet_NaN();

// "C" is mapped by hand to QLocale::c(); other names go to QLocale's own lookup, which falls back
// to the C locale for a language it does not know.
QLocale localeNamed(const QString &name)
{
    return name == QLatin1String("C") ? QLocale::c() : QLocale(name);
}

// Every text the sheet shows of a model.
QStringList shownTexts(const SheetModel &model)
{
    // Gathers values and captions but not the labels of the figures. Streaming a pair row appends
    // each of its cells as a separate text, so a failure names the one cell at fault.
    QStringList texts { model.subject(), model.reason(), model.pairsCaption(),
        model.worstCaseCaption(), model.selectionText() };
    for (const Figure &f : model.figures())
        texts << f.value;
    for (const Figure &f : model.worstCase())
        texts << f.value;
    for (const QStringList &row : model.pairRows())
        texts << row;
    for (const Message &m : model.messages())
        texts << m.text;
    return texts;
}

} // namespace

// The tests climb from text to widget: the model's output under a default locale, then readField()
// alone with a locale passed in, then real controls that are typed into and left. The table rows
// use kRefused for text that must not read.
class tst_SheetInput : public QObject {
    Q_OBJECT

private slots:
    void init();
    void figuresInTheLocale_data();
    void figuresInTheLocale();
    void fieldsReadTheLocale_data();
    void fieldsReadTheLocale();
    void unreadableTextIsMarked_data();
    void unreadableTextIsMarked();
    void refusedToleranceGoesBackOnLeaving();
};

void tst_SheetInput::init()
{
    // Several tests here change the process-wide default locale and do not put it back, so each
    // row has to start from a known one.
    QLocale::setDefault(QLocale::c());
}

void tst_SheetInput::figuresInTheLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("exactRt");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("foreignDecimal"); // a '.' or ',' between digits, never shown

    // The two expected texts belong to different designs: the resistance to a duty cycle of 45 %
    // and the subject to 45.5 %.
    QTest::newRow("C") << QStringLiteral("C") << QStringLiteral("660.7 \u03A9")
                       << QStringLiteral("3842/43, 100 kHz, Dmax 45.5 %") << QStringLiteral(",");
    QTest::newRow("en_US") << QStringLiteral("en_US") << QStringLiteral("660.7 \u03A9")
                           << QStringLiteral("3842/43, 100 kHz, Dmax 45.5 %")
                           << QStringLiteral(",");
    QTest::newRow("de_DE") << QStringLiteral("de_DE") << QStringLiteral("660,7 \u03A9")
                           << QStringLiteral("3842/43, 100 kHz, Dmax 45,5 %")
                           << QStringLiteral(".");
}

// 100 kHz at 45 % on the 3842/43 takes 660.7 ohm; every figure, cell, caption and warning
// writes its decimals as the locale does.
void tst_SheetInput::figuresInTheLocale()
{
    QFETCH(QString, locale);
    QFETCH(QString, exactRt);
    QFETCH(QString, subject);
    QFETCH(QString, foreignDecimal);
    // Set before any model is evaluated, so that the texts are made under the locale of the row.
    QLocale::setDefault(localeNamed(locale));

    const SheetModel model = evaluated(0, 100, 45);
    QVERIFY(model.hasFigures());
    QCOMPARE(figure(model, QStringLiteral("Exact RT")), exactRt);
    // A duty cycle of 45 would put no decimal in the subject, so 45.5 is used to make the
    // separator appear.
    QCOMPARE(evaluated(0, 100, 45.5).subject(), subject);

    // A second model of the same design has a pair selected, so the texts are examined both with
    // and without a selection.
    SheetModel other = evaluated(0, 100, 45);
    other.selectPair(2);
    // The separator must be escaped: a bare '.' would match any character, and "100" would count
    // as a foreign decimal. Requiring a digit on both sides lets the comma in "3842/43, 100 kHz"
    // pass.
    const QRegularExpression foreign(
        QStringLiteral("\\d") + QRegularExpression::escape(foreignDecimal) + QStringLiteral("\\d"));
    for (const SheetModel *m : std::initializer_list<const SheetModel *> { &model, &other })
        for (const QString &text : shownTexts(*m))
            QVERIFY2(!foreign.match(text).hasMatch(), qPrintable(text));

#ifdef TAMBERLO_PLOT
    // The chart keeps its own notation, '.' in every locale, in its notes too.
    const QRegularExpression comma(QStringLiteral("\\d,\\d"));
    for (const std::string &note : chartData(other).notes)
        QVERIFY2(!comma.match(QString::fromStdString(note)).hasMatch(), note.c_str());
    // The loop above would pass without looking at anything if there were no notes, so at least
    // one is required.
    QVERIFY(!chartData(other).notes.empty());
#endif

    // A refusal words its example in the locale too.
    SheetSettings settings;
    // A current that cannot be read makes the model give a reason instead of figures. Under de_DE
    // the example in it must read "such as 8,3m", and under the other two locales "such as 8.3m".
    settings.current = CurrentChoice::Value;
    settings.currentText = QStringLiteral("abc");
    const QString reason = evaluated(0, 100, 45, settings).reason();
    QVERIFY2(reason.contains(QStringLiteral("such as 8") + QString(QLocale().decimalPoint())
                 + QStringLiteral("3m")),
        qPrintable(reason));
}

void tst_SheetInput::fieldsReadTheLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("unit");
    QTest::addColumn<double>("value");

    // The unit travels through the table as an int and is cast back in the test.
    const auto row
        = [](const char *name, const char *locale, const char *text, Unit unit, double value) {
              QTest::newRow(name) << QString::fromLatin1(locale) << QString::fromUtf8(text)
                                  << int(unit) << value;
          };
    row("C: 0.5 %", "C", "0.5", Unit::Percent, 0.5);
    row("C: 0,5 is refused", "C", "0,5", Unit::Percent, kRefused);
    // The prefix letter may stand where the decimal separator would: 4k7 is 4.7 times 1000, and
    // 2n2 further down is 2.2e-9.
    row("C: 4k7", "C", "4k7", Unit::Ohm, 4700.0);
    row("C: 1.000 is one", "C", "1.000", Unit::Ohm, 1.0);
    row("en_US: 0.5 %", "en_US", "0.5 %", Unit::Percent, 0.5);
    // The comma groups digits in this locale. Dropping it would turn 1,5 into 15, ten times what
    // was meant, so the text is refused instead.
    row("en_US: 1,5 is refused, not 15", "en_US", "1,5", Unit::Percent, kRefused);
    row("en_US: 1,000 is refused, not a thousand", "en_US", "1,000", Unit::Ohm, kRefused);
    row("en_US: 4.7k", "en_US", "4.7k", Unit::Ohm, 4700.0);
    row("en_US: 2n2", "en_US", "2n2", Unit::Farad, 2.2e-9);
    row("de_DE: 0,5 %", "de_DE", "0,5", Unit::Percent, 0.5);
    row("de_DE: 0.5 %", "de_DE", "0.5", Unit::Percent, 0.5);
    row("de_DE: 0,5 % with its sign", "de_DE", "0,5 %", Unit::Percent, 0.5);
    // With 1.5 and 0.5 in the same locale, this row fixes the rule for '.' in German: it is a
    // decimal point unless it could be grouping thousands. Since 1.000 could mean one or a
    // thousand, it is refused, whereas 1,000 can only be one.
    row("de_DE: 1.000 is refused, not a thousand", "de_DE", "1.000", Unit::Ohm, kRefused);
    row("de_DE: 10.000k is refused", "de_DE", "10.000k", Unit::Ohm, kRefused);
    row("de_DE: 1,000 is one", "de_DE", "1,000", Unit::Ohm, 1.0);
    row("de_DE: 1.5 is one and a half", "de_DE", "1.5", Unit::Percent, 1.5);
    // More than one separator is refused, whether the two are alike or mixed as in the next row.
    row("de_DE: 1,2,3 is refused", "de_DE", "1,2,3", Unit::Percent, kRefused);
    row("de_DE: 1,2.3 is refused", "de_DE", "1,2.3", Unit::Percent, kRefused);
    row("de_DE: 4,7k", "de_DE", "4,7k", Unit::Ohm, 4700.0);
    row("de_DE: 4k7", "de_DE", "4k7", Unit::Ohm, 4700.0);
    row("de_DE: 2n2", "de_DE", "2n2", Unit::Farad, 2.2e-9);
    row("de_DE: 8,3m", "de_DE", "8,3m", Unit::Ampere, 8.3e-3);
    row("de_DE: 2,2 nF", "de_DE", "2,2 nF", Unit::Farad, 2.2e-9);
    // Empty text is a refusal with a problem to show, not a zero.
    row("de_DE: empty", "de_DE", "", Unit::Ohm, kRefused);
    row("de_DE: a word", "de_DE", "abc", Unit::Ohm, kRefused);
}

void tst_SheetInput::fieldsReadTheLocale()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(int, unit);
    QFETCH(double, value);

    // The locale is handed in while the default stays at C, so the German rows pass only if
    // readField() goes by its argument.
    const FieldReading reading = readField(text, Unit(unit), 0.0, 1e12, localeNamed(locale));
    // A reading holds either a value or a problem, and each branch checks both halves of that.
    if (std::isnan(value)) {
        // value_or() keeps the message valid when there is no value, which is the passing case.
        QVERIFY2(!reading.value, qPrintable(QString::number(reading.value.value_or(0.0))));
        QVERIFY(!reading.problem.isEmpty());
    } else {
        QVERIFY2(reading.value, qPrintable(reading.problem));
        QCOMPARE(*reading.value, value);
        QVERIFY(reading.problem.isEmpty());
    }
}

void tst_SheetInput::unreadableTextIsMarked_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value"); // in the engine's units; NaN where refused
    QTest::addColumn<QString>("reason"); // how the sheet's reason begins, where refused

    const auto row = [](const char *name, const char *locale, const char *field, const char *text,
                         double value, const char *reason) {
        QTest::newRow(name) << QString::fromLatin1(locale) << QString::fromUtf8(field)
                            << QString::fromUtf8(text) << value << QString::fromUtf8(reason);
    };
    // The reason column holds only a beginning, and its name for a field can be shorter than the
    // accessible name used to find it: "RT to check" is reported as "RT: ".
    row("de_DE: RT tolerance 0,5", "de_DE", "RT tolerance", "0,5", 0.5, "");
    row("de_DE: RT tolerance 0.5", "de_DE", "RT tolerance", "0.5", 0.5, "");
    row("de_DE: RT tolerance 1,2,3", "de_DE", "RT tolerance", "1,2,3", kRefused, "RT tolerance: ");
    row("de_DE: CT tolerance 1.000", "de_DE", "CT tolerance", "1.000", kRefused, "CT tolerance: ");
    row("en_US: CT tolerance 1,5", "en_US", "CT tolerance", "1,5", kRefused, "CT tolerance: ");
    row("C: RT tolerance 2.5", "C", "RT tolerance", "2.5", 2.5, "");
    row("de_DE: current 8,3m", "de_DE", "Discharge current value", "8,3m", 8.3e-3, "");
    row("de_DE: current 8,3,1m", "de_DE", "Discharge current value", "8,3,1m", kRefused,
        "Discharge current: ");
    row("en_US: current 8,3m", "en_US", "Discharge current value", "8,3m", kRefused,
        "Discharge current: ");
    row("de_DE: RT 4,7k", "de_DE", "RT to check", "4,7k", 4700.0, "");
    row("de_DE: RT 4.700k", "de_DE", "RT to check", "4.700k", kRefused, "RT: ");
}

// A field typed into as a user does: what reads is the value, what does not is marked on
// the field with why, and the sheet names the field instead of showing any figure.
void tst_SheetInput::unreadableTextIsMarked()
{
    QFETCH(QString, locale);
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(double, value);
    QFETCH(QString, reason);
    QLocale::setDefault(localeNamed(locale));

    SheetControls controls;
    // Finds a control by its accessible name, so renaming one for screen readers breaks the
    // lookup. It gives the first match, or null when there is none.
    const auto named = [&controls](const QString &name) -> QWidget * {
        for (QWidget *w : controls.findChildren<QWidget *>())
            if (w->accessibleName() == name)
                return w;
        return nullptr;
    };
    QWidget *edit = named(field);
    QVERIFY(edit);
    // Switches the choice to its second entry, so that the typed current goes into the request and
    // can be read back from dischargeCurrentA.
    if (field.startsWith(QLatin1String("Discharge")))
        qobject_cast<QComboBox *>(named(QStringLiteral("Discharge current")))->setCurrentIndex(1);
    // Checking needs both parts. CT gets a text that reads, which leaves the RT field as the only
    // possible cause of a refusal.
    if (field == QLatin1String("RT to check")) {
        QTest::mouseClick(named(QStringLiteral("Check parts")), Qt::LeftButton);
        QTest::keyClicks(named(QStringLiteral("CT to check")), QStringLiteral("2n2"));
    }
    // Selecting leaves the spin box's suffix in place, and the first key typed then replaces the
    // number. A line edit has no suffix and is simply emptied.
    if (auto *box = qobject_cast<QAbstractSpinBox *>(edit))
        box->selectAll();
    else
        qobject_cast<QLineEdit *>(edit)->clear();
    // The keys arrive one at a time, so the field also reads each unfinished text on the way; only
    // the state after the last key is checked.
    QTest::keyClicks(edit, text);

    const SheetSettings &s = controls.settings();
    SheetModel model;
    model.update({ 0, 100.0, 45.0 }, s);
    if (std::isnan(value)) {
        QVERIFY(edit->property("unreadable").toBool());
        // The tooltip must quote the text as typed, in curly quotation marks, so the user sees
        // what was not understood.
        QVERIFY2(
            edit->toolTip().contains(QStringLiteral("\u201C") + text + QStringLiteral("\u201D")),
            qPrintable(edit->toolTip()));
        QVERIFY(!model.hasFigures());
        QVERIFY2(model.reason().startsWith(reason), qPrintable(model.reason()));
    } else {
        QVERIFY2(!edit->property("unreadable").toBool(), qPrintable(edit->toolTip()));
        QVERIFY(edit->toolTip().isEmpty());
        QVERIFY2(model.hasFigures(), qPrintable(model.reason()));
        // Starts with the current and is replaced for the other fields. If the request carries no
        // current, NaN is left and the comparison below fails.
        double read = model.request().dischargeCurrentA.value_or(kRefused);
        if (field == QLatin1String("RT tolerance"))
            read = s.rtTolerancePercent;
        else if (field == QLatin1String("CT tolerance"))
            read = s.ctTolerancePercent;
        else if (field == QLatin1String("RT to check"))
            read = model.request().rtOhm;
        QCOMPARE(read, value);
    }
}

// A tolerance that does not read goes back to the last value it read when the field loses
// the focus, and the sheet then takes the value the field shows, unmarked.
void tst_SheetInput::refusedToleranceGoesBackOnLeaving()
{
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    SheetControls controls;
    QAbstractSpinBox *box = nullptr;
    // The same search by accessible name, limited to spin boxes.
    for (auto *b : controls.findChildren<QAbstractSpinBox *>())
        if (b->accessibleName() == QLatin1String("RT tolerance"))
            box = b;
    QVERIFY(box);
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("1,2,3"));
    // While the text does not read, the setting is NaN rather than the last good value, so nothing
    // can be worked out from a number the field no longer shows.
    QVERIFY(std::isnan(controls.settings().rtTolerancePercent));
    QVERIFY(box->property("unreadable").toBool());
    // The event is sent straight to the box, so the test needs neither a visible window nor real
    // focus. sendEvent() returns after the box has handled it, and the checks can follow at once.
    QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(box, &leave);
    // The last value the field read on the way ("1,2"), shown as the sheet takes it.
    QCOMPARE(box->text(), QStringLiteral("1,20 %"));
    // Typing "1,2,3" passed through "1", "1," and "1,2" before it stopped reading, which makes 1.2
    // the value to return to, not the one the field held before typing.
    QCOMPARE(controls.settings().rtTolerancePercent, 1.2);
    QVERIFY(!box->property("unreadable").toBool());
}

// These tests create widgets, so they need the QApplication that this macro sets up.
QTEST_MAIN(tst_SheetInput)
#include "tst_sheetinput.moc"
