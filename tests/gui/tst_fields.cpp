// SPDX-License-Identifier: GPL-3.0-or-later
// The window's fields as a user types into them and copies from them: the inputs take only
// what they can hold, key by key; the results' menu and Ctrl+C copy the number as shown.
#include "sheetsession.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

using sheettest::Session;

namespace {

// A key as a row writes it: one character, or \b for Backspace and \r for Return.
void press(QWidget *field, QChar key)
{
    // Each character of a row stands for one key press, with the two control characters sent by
    // key code. That is why a row's keys and its expected texts can be matched by index.
    if (key == QLatin1Char('\b'))
        QTest::keyClick(field, Qt::Key_Backspace);
    else if (key == QLatin1Char('\r'))
        QTest::keyClick(field, Qt::Key_Return);
    else
        QTest::keyClicks(field, QString(key));
}

// Opens the field's context menu as a right click does, runs `inside` on it while it is
// open, and closes it.
void withContextMenu(QWidget *field, const std::function<void(QMenu *)> &inside)
{
    bool ran = false;
    // Queued before the event is sent, because a menu run with exec() holds sendEvent() in its own
    // event loop until it closes. The lambda then runs inside that loop.
    QTimer::singleShot(0, field, [&] {
        // The cast gives null when no popup is open or the popup is not a menu. `ran` then stays
        // false and the check at the end fails.
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (menu) {
            // Set before `inside` runs, so a check that fails in there is not also reported as a
            // missing menu. Such a failure returns from `inside` alone, and the menu is still
            // closed.
            ran = true;
            inside(menu);
            menu->close();
        }
    });
    const QPoint at = field->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, field->mapToGlobal(at));
    QApplication::sendEvent(field, &event);
    // A failure here is recorded and returns from this helper only; the calling test carries on
    // with its next statement.
    QVERIFY2(ran, "no context menu opened");
}

// Separators become "-", so one list comparison covers the entries, their order and their
// grouping. Texts keep their mnemonic ampersand, as in "&Select All".
QStringList entries(const QMenu *menu)
{
    QStringList texts;
    for (const QAction *action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

// The text must match exactly, ampersand included. The result is null when no entry has it.
QAction *entry(const QMenu *menu, const QString &text)
{
    for (QAction *action : menu->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

} // namespace

// Each test builds its own Session, so no typed value or chip choice carries over. The default
// locale and the clipboard are shared by the whole process, and init() resets them.
class tst_Fields : public QObject {
    Q_OBJECT

private slots:
    void init();
    void inputsTakeOnlyWhatTheyHold_data();
    void inputsTakeOnlyWhatTheyHold();
    void resultMenu_data();
    void resultMenu();
    void resultMenuWithoutNumber();
    void ctrlCCopiesTheShownNumber_data();
    void ctrlCCopiesTheShownNumber();
    void inputsStillCopyTheirSelection();
};

void tst_Fields::init()
{
    // Runs before every data row. A German row of resultMenu() would otherwise leave its decimal
    // comma to the tests after it.
    QLocale::setDefault(QLocale::c());
    QGuiApplication::clipboard()->clear();
}

void tst_Fields::inputsTakeOnlyWhatTheyHold_data()
{
    QTest::addColumn<int>("chip");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("keys"); // typed after Ctrl+A; \b is Backspace, \r Return
    QTest::addColumn<QStringList>("texts"); // the field's text after each key
    QTest::addColumn<double>("value"); // what it holds at the end

    // The typed parameters turn a plain 0 or 12 into the double that the "value" column needs;
    // streaming an int into that column would be a type mismatch.
    const auto rowOf = [](const char *name, int chip, const char *field, const char *keys,
                           const QStringList &texts, double value) {
        QTest::newRow(name) << chip << QString::fromLatin1(field) << QString::fromLatin1(keys)
                            << texts << value;
    };
    rowOf("minus refused", 0, "dsb_freq", "-", { "0kHz" }, 0);
    rowOf("plus refused", 0, "dsb_freq", "+", { "0kHz" }, 0);
    rowOf("decimal point refused", 0, "dsb_freq", ".", { "0kHz" }, 0);
    rowOf("minus zero refused", 0, "dsb_duty", "-0", { "0%", "0%" }, 0);
    rowOf("five then point refused", 0, "dsb_freq", "5.", { "5kHz", "5kHz" }, 5);
    rowOf("NaN refused", 0, "dsb_freq", "NaN", { "0kHz", "0kHz", "0kHz" }, 0);
    rowOf("nan refused", 0, "dsb_duty", "nan", { "0%", "0%", "0%" }, 0);
    rowOf("inf refused", 0, "dsb_freq", "inf", { "0kHz", "0kHz", "0kHz" }, 0);
    // The refused "e" leaves "1kHz" in place and the 2 is added to it: the field ends at 12, not
    // at 100.
    rowOf("exponent refused", 0, "dsb_freq", "1e2", { "1kHz", "1kHz", "12kHz" }, 12);
    rowOf("decimal comma refused", 0, "dsb_duty", "4,5", { "4%", "4%", "45%" }, 45);
    rowOf("space between digits refused", 0, "dsb_duty", "4 5", { "4%", "4%", "45%" }, 45);
    rowOf("sign after digits refused", 0, "dsb_freq", "12-", { "1kHz", "12kHz", "12kHz" }, 12);
    rowOf("letters refused", 0, "dsb_freq", "1a2b", { "1kHz", "1kHz", "12kHz", "12kHz" }, 12);
    // The limit is checked on the number a key would make: 500 is taken, but the last 1 would make
    // 5001, so the text stays at 500.
    rowOf("3842 frequency up to 500", 0, "dsb_freq", "5001",
        { "5kHz", "50kHz", "500kHz", "500kHz" }, 500);
    rowOf("3844 frequency up to 250", 1, "dsb_freq", "260", { "2kHz", "26kHz", "26kHz" }, 26);
    rowOf("3842 duty up to 100", 0, "dsb_duty", "101", { "1%", "10%", "10%" }, 10);
    rowOf("3844 duty up to 50", 1, "dsb_duty", "51", { "5%", "5%" }, 5);
    rowOf("3844 duty 50 taken", 1, "dsb_duty", "50", { "5%", "50%" }, 50);
    // An emptied field shows no number and keeps the one it holds until the edit ends.
    rowOf("emptied, then a digit", 0, "dsb_freq", "25\b\b7",
        { "2kHz", "25kHz", "2kHz", "kHz", "7kHz" }, 7);
    // The second Backspace leaves only the suffix. Return ends the edit, and the 2 held since the
    // first Backspace is shown again.
    rowOf("emptied, then Return", 0, "dsb_freq", "25\b\b\r",
        { "2kHz", "25kHz", "2kHz", "kHz", "2kHz" }, 2);
}

void tst_Fields::inputsTakeOnlyWhatTheyHold()
{
    QFETCH(int, chip);
    QFETCH(QString, field);
    QFETCH(QString, keys);
    QFETCH(QStringList, texts);
    QFETCH(double, value);
    // The loop below reads texts.at(i) for every key, so a row with too few texts must stop here.
    QCOMPARE(texts.size(), keys.size());

    Session w;
    // Chosen before any typing, since the limits depend on it: 26 then 0 is refused at index 1,
    // where frequency ends at 250.
    w.chip->setCurrentIndex(chip);
    auto *input = w.dialog->findChild<QDoubleSpinBox *>(field);
    QVERIFY(input);
    // Selects the number already there, so the first digit replaces it: 5 gives "5kHz", not a
    // digit added to the old 0.
    QTest::keyClick(input, Qt::Key_A, Qt::ControlModifier);
    // The star lets an emptied field through, where only the suffix is left. The suffix is escaped
    // so that it is matched literally.
    const QRegularExpression digitsOnly(
        QStringLiteral("^[0-9]*") + QRegularExpression::escape(input->suffix()) + QLatin1Char('$'));
    for (int i = 0; i < keys.size(); ++i) {
        press(input, keys.at(i));
        const QString shown = input->text();
        QVERIFY2(digitsOnly.match(shown).hasMatch(), qPrintable(shown));
        QCOMPARE(shown, texts.at(i));
    }
    // Except in the row that ends with Return, nothing has ended the edit yet, so the value must
    // have followed the keys as they were typed.
    QCOMPARE(input->value(), value);
}

void tst_Fields::resultMenu_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("number");
    // The copied unit is set off by a space, while the field itself shows its suffix straight
    // after the number.
    QTest::addColumn<QString>("withUnit");

    QTest::newRow("RT") << "dsb_rt" << QLocale::c() << "0.7"
                        << "0.7 k\u03A9";
    QTest::newRow("CT") << "dsb_ct" << QLocale::c() << "12.66"
                        << "12.66 nF";
    QTest::newRow("CT, German desktop")
        << "dsb_ct" << QLocale(QLocale::German, QLocale::Germany) << "12,66"
        << "12,66 nF";
}

// In place of the spin box's greyed-out step entries: Copy, Copy with unit and the sheet.
void tst_Fields::resultMenu()
{
    QFETCH(QString, field);
    QFETCH(QLocale, locale);
    QFETCH(QString, number);
    QFETCH(QString, withUnit);
    // Set before the Session is built, because widgets take the default locale when they are
    // created.
    QLocale::setDefault(locale);

    Session w;
    w.dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.dialog.get()));
    w.design(0, QStringLiteral("100"), QStringLiteral("50"));
    auto *result = w.dialog->findChild<QDoubleSpinBox *>(field);
    QVERIFY(result);

    // The menu is opened anew for each entry, as every pass triggers one action and closes the
    // menu.
    for (const QString &which : { QStringLiteral("Copy"), QStringLiteral("Copy with unit") }) {
        QGuiApplication::clipboard()->clear();
        withContextMenu(result, [&](QMenu *menu) {
            const QStringList expected = { QStringLiteral("Copy"), QStringLiteral("Copy with unit"),
                QStringLiteral("-"), QStringLiteral("&Select All"), QStringLiteral("-"),
                QStringLiteral("Design sheet\u2026") };
            // Compared first: if an entry is missing, this returns before the lookups below can
            // give null.
            QCOMPARE(entries(menu), expected);
            QVERIFY(entry(menu, QStringLiteral("Copy"))->isEnabled());
            QCOMPARE(
                entry(menu, QStringLiteral("Copy"))->shortcut(), QKeySequence(QKeySequence::Copy));
            entry(menu, which)->trigger();
        });
        QCOMPARE(QGuiApplication::clipboard()->text(),
            which == QLatin1String("Copy") ? number : withUnit);
    }
}

void tst_Fields::resultMenuWithoutNumber()
{
    Session w;
    w.dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.dialog.get()));
    w.design(0, QStringLiteral("100"), QStringLiteral("100"));
    // Makes sure that this design really has no number, only the suffix; the checks below would
    // mean nothing otherwise.
    QCOMPARE(w.ct->text(), QStringLiteral("nF"));
    // A marker text shows whether anything was copied at all. With an empty clipboard, copying an
    // empty text would go unnoticed.
    QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
    withContextMenu(w.ct, [](QMenu *menu) {
        QVERIFY(!entry(menu, QStringLiteral("Copy"))->isEnabled());
        QVERIFY(!entry(menu, QStringLiteral("Copy with unit"))->isEnabled());
        QVERIFY(entry(menu, QStringLiteral("Design sheet\u2026"))->isEnabled());
    });
    QTest::keyClick(w.ct, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
}

void tst_Fields::ctrlCCopiesTheShownNumber_data()
{
    QTest::addColumn<int>("chip");
    QTest::addColumn<QString>("freq");
    QTest::addColumn<QString>("duty");
    QTest::addColumn<QString>("rt");
    QTest::addColumn<QString>("ct");
    // The shown numbers of the reference designs.
    QTest::newRow("3842 100k 50%") << 0 << "100"
                                   << "50"
                                   << "0.7"
                                   << "12.66";
    // A number above a thousand: it is copied without a group separator, as 1266.22.
    QTest::newRow("3842 1k 51% largest CT") << 0 << "1"
                                            << "51"
                                            << "0.7"
                                            << "1266.22";
    QTest::newRow("3844 100k 49%") << 1 << "100"
                                   << "49"
                                   << "14.6"
                                   << "0.61";
}

void tst_Fields::ctrlCCopiesTheShownNumber()
{
    QFETCH(int, chip);
    QFETCH(QString, freq);
    QFETCH(QString, duty);
    QFETCH(QString, rt);
    QFETCH(QString, ct);

    Session w;
    w.design(chip, freq, duty);
    // Only the first pair names its type; the second takes it from there. The two numbers differ
    // in every row, so RT's copy cannot pass for CT's.
    for (const auto &[field, shown] : { std::pair { w.rt, rt }, { w.ct, ct } }) {
        // Whatever part of the text is selected, the whole number goes.
        field->findChild<QLineEdit *>()->setSelection(0, 1);
        QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), shown);
    }
}

// The inputs keep the editor's own Ctrl+C: it copies what is selected.
void tst_Fields::inputsStillCopyTheirSelection()
{
    Session w;
    w.design(0, QStringLiteral("125"), QStringLiteral("50"));
    // Two characters from position 1 of "125" are "25", which tells a copied selection from a copy
    // of the whole number.
    w.freq->findChild<QLineEdit *>()->setSelection(1, 2);
    QTest::keyClick(w.freq, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("25"));
}

QTEST_MAIN(tst_Fields)
#include "tst_fields.moc"
