// SPDX-License-Identifier: GPL-3.0-or-later
// The controller families: their table, the dialog's chip index and the names people type.
#include "core/family.h"

#include <QtTest>

#include <climits>

using tamberlo::Family;

// Checks three ways to a controller family: its table of traits by enum value, the index of the
// dialog's chip list, and text as typed. Each slot ending in _data fills rows of inputs and
// expected results, and Qt Test then calls the slot of the same name without the suffix once per
// row, which fetches the columns by name. Family values travel in those rows as QVariants, hence
// the registration here. The typed texts are split in two: parse() wants a family back and
// refuse() wants an empty optional. The tests share no state, so they run alone or in any order.
Q_DECLARE_METATYPE(tamberlo::Family)

class tst_Family : public QObject {
    Q_OBJECT

private slots:
    void table_data();
    void table();
    void fromIndex_data();
    void fromIndex();
    void parse_data();
    void parse();
    void refuse_data();
    void refuse();
    void acceptedNamesListEveryFamily();
};

// From the controllers' datasheets: 8.3 mA and 10 mA of discharge current; the 3844/45
// halves the oscillator's frequency at its output and so caps the duty cycle at 50 %.
void tst_Family::table_data()
{
    QTest::addColumn<Family>("family");
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("maxFrequencyHz");
    QTest::addColumn<double>("maxDutyPercent");
    QTest::addColumn<double>("dischargeCurrentA");
    QTest::newRow("3842/43") << Family::UC3842 << "3842/43" << 500e3 << 100.0 << 0.0083;
    QTest::newRow("3844/45") << Family::UC3844 << "3844/45" << 250e3 << 50.0 << 0.01;
}

void tst_Family::table()
{
    QFETCH(Family, family);
    QFETCH(QString, name);
    QFETCH(double, maxFrequencyHz);
    QFETCH(double, maxDutyPercent);
    QFETCH(double, dischargeCurrentA);
    const tamberlo::FamilyTraits &traits = tamberlo::familyTraits(family);
    // The name is checked through the traits and again through familyName(), so the two cannot
    // drift apart.
    QCOMPARE(QString::fromLatin1(traits.name), name);
    QCOMPARE(QString::fromLatin1(tamberlo::familyName(family)), name);
    QCOMPARE(traits.maxFrequencyHz, maxFrequencyHz);
    QCOMPARE(traits.maxDutyPercent, maxDutyPercent);
    QCOMPARE(traits.dischargeCurrentA, dischargeCurrentA);
}

void tst_Family::fromIndex_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<Family>("family");
    QTest::newRow("index 0, the first item") << 0 << Family::UC3842;
    QTest::newRow("index 1, the second item") << 1 << Family::UC3844;
    // From here on the index is outside the two items. Each such row expects 3844/45, the
    // fallback, so the lookup must test the index before using it on a table.
    QTest::newRow("index 2") << 2 << Family::UC3844;
    QTest::newRow("index -1, no selection") << -1 << Family::UC3844;
    QTest::newRow("index INT_MAX") << INT_MAX << Family::UC3844;
    QTest::newRow("index INT_MIN") << INT_MIN << Family::UC3844;
}

void tst_Family::fromIndex()
{
    QFETCH(int, index);
    QFETCH(Family, family);
    QCOMPARE(tamberlo::familyFromIndex(index), family);
}

// The last digit picks the family: 2 or 3 gives 3842/43, 4 or 5 gives 3844/45. The grade digit (1,
// 2 or 3), the UC in front and a suffix A or B leave it unchanged: UC2845B ends in 5 and so is a
// UC3844.
void tst_Family::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Family>("family");
    QTest::newRow("3842/43") << "3842/43" << Family::UC3842;
    QTest::newRow("3844/45") << "3844/45" << Family::UC3844;
    QTest::newRow("UC3842/43") << "UC3842/43" << Family::UC3842;
    QTest::newRow("3842") << "3842" << Family::UC3842;
    QTest::newRow("3843") << "3843" << Family::UC3842;
    QTest::newRow("3844") << "3844" << Family::UC3844;
    QTest::newRow("3845") << "3845" << Family::UC3844;
    QTest::newRow("UC3842") << "UC3842" << Family::UC3842;
    QTest::newRow("UC3845B") << "UC3845B" << Family::UC3844;
    QTest::newRow("UC2842") << "UC2842" << Family::UC3842;
    QTest::newRow("UC3842A") << "UC3842A" << Family::UC3842;
    QTest::newRow("UC1843") << "UC1843" << Family::UC3842;
    QTest::newRow("UC1844A") << "UC1844A" << Family::UC3844;
    QTest::newRow("UC2845B") << "UC2845B" << Family::UC3844;
    QTest::newRow("uc3843b, lower case") << "uc3843b" << Family::UC3842;
    QTest::newRow("Uc3844, mixed case") << "Uc3844" << Family::UC3844;
    QTest::newRow("2844a without UC") << "2844a" << Family::UC3844;
    QTest::newRow("spaces, CR and LF around") << " \tUC3845\r\n" << Family::UC3844;
}

void tst_Family::parse()
{
    QFETCH(QString, text);
    QFETCH(Family, family);
    // Comparing optionals makes a refused text fail as a plain mismatch; nothing dereferences an
    // empty value.
    QCOMPARE(tamberlo::parseFamily(text.toStdString()), std::optional<Family>(family));
}

// Most of these are one step away from a text that parse() accepts, so loosening the grammar shows
// up here: 3842/43 and UC3842A both parse, 3842/43A does not.
void tst_Family::refuse_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("UC alone") << "UC";
    QTest::newRow("3846") << "3846";
    QTest::newRow("3841") << "3841";
    QTest::newRow("grade 4") << "UC4842";
    QTest::newRow("grade 0") << "UC0842";
    QTest::newRow("suffix C") << "UC3842C";
    QTest::newRow("two suffixes") << "UC3842AB";
    QTest::newRow("suffix on a family name") << "3842/43A";
    QTest::newRow("3842/45 mixes families") << "3842/45";
    QTest::newRow("space inside") << "UC 3842";
    QTest::newRow("UC twice") << "UCUC3842";
    QTest::newRow("3.842") << "3.842";
    QTest::newRow("longer number") << "38420";
    QTest::newRow("LM3842, another maker's prefix") << "LM3842";
}

void tst_Family::refuse()
{
    QFETCH(QString, text);
    QCOMPARE(tamberlo::parseFamily(text.toStdString()), std::optional<Family>());
}

void tst_Family::acceptedNamesListEveryFamily()
{
    // Looks for fragments, not the whole sentence, so its wording may change as long as both
    // families, the range of part numbers and the single line stay.
    const QString names = QString::fromStdString(tamberlo::acceptedFamilyNames());
    QVERIFY(names.contains(QLatin1String("3842/43")));
    QVERIFY(names.contains(QLatin1String("3844/45")));
    QVERIFY(names.contains(QLatin1String("UC1842 to UC3845")));
    QVERIFY(!names.contains(QLatin1Char('\n')));
}

QTEST_APPLESS_MAIN(tst_Family)
#include "tst_family.moc"
