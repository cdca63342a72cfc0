// SPDX-License-Identifier: GPL-3.0-or-later
// Reading quantities as typed on the command line, and writing them with four digits.
#include "core/quantity.h"

#include <QtTest>

#include <cmath>
#include <limits>

using tamberlo::digitsBelow;
using tamberlo::formatEngineering;
using tamberlo::parseQuantity;
using tamberlo::printedValue;
using tamberlo::Unit;

// Tests the reading and writing of quantities with units, first apart and then against each other.
// The parse and refuse tables fix which texts parseQuantity() takes, and the format tables fix the
// text formatEngineering() gives, with four digits or a chosen count. The round-trip tests sweep
// the range of doubles, print each value, read it back and bound the error by the digits printed.
// The last test covers digitsBelow(), which finds how many digits keep a value from being printed
// as the limit it lies under. Unit is registered here because the data rows carry it.
Q_DECLARE_METATYPE(tamberlo::Unit)

class tst_Quantity : public QObject {
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void refuse_data();
    void refuse();
    void format_data();
    void format();
    void readsBackWithinPrintedPrecision_data();
    void readsBackWithinPrintedPrecision();
    void foundByFuzzing_data();
    void foundByFuzzing();
    void formatWithDigits_data();
    void formatWithDigits();
    void everyDigitCountReadsBack_data();
    void everyDigitCountReadsBack();
    void digitsBelowALimit_data();
    void digitsBelowALimit();
};

// Every expected value is a literal: the compiler's correctly rounded double of the decimal.
void tst_Quantity::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Unit>("unit");
    QTest::addColumn<double>("expected");

    // The rows go unit by unit, and the extremes of the double range come last. Spaces may stand
    // around the text, before the prefix and before the unit, and the unit's letters may be in any
    // case.
    QTest::newRow("100k") << "100k" << Unit::Hertz << 100e3;
    QTest::newRow("100kHz") << "100kHz" << Unit::Hertz << 100e3;
    QTest::newRow("100 kHz with a space") << "100 kHz" << Unit::Hertz << 100e3;
    QTest::newRow("100 k Hz, spaces between all parts") << "100 k Hz" << Unit::Hertz << 100e3;
    QTest::newRow("hz in lower case") << "100khz" << Unit::Hertz << 100e3;
    QTest::newRow("HZ in capitals") << "100KHZ" << Unit::Hertz << 100e3;
    QTest::newRow("+100k, a leading plus") << "+100k" << Unit::Hertz << 100e3;
    QTest::newRow("100000") << "100000" << Unit::Hertz << 100e3;
    QTest::newRow("1e5") << "1e5" << Unit::Hertz << 100e3;
    QTest::newRow("1E+5") << "1E+5" << Unit::Hertz << 100e3;
    QTest::newRow("0.25M") << "0.25M" << Unit::Hertz << 250e3;
    QTest::newRow(".5k, no leading digit") << ".5k" << Unit::Hertz << 500.0;
    QTest::newRow("5., no fraction digits") << "5." << Unit::Hertz << 5.0;
    QTest::newRow("surrounding CR LF and tabs") << "\t 100k\r\n" << Unit::Hertz << 100e3;
    // An exponent and a prefix multiply: 1.5e2 is 150, and k makes it 150000.
    QTest::newRow("1.5e2k, exponent and prefix") << "1.5e2k" << Unit::Hertz << 150e3;
    // In RKM notation the prefix letter stands where the decimal point would, so 4k7 is 4.7 k.
    QTest::newRow("4k7 Hz in RKM") << "4k7" << Unit::Hertz << 4.7e3;

    QTest::newRow("50") << "50" << Unit::Percent << 50.0;
    QTest::newRow("50%") << "50%" << Unit::Percent << 50.0;
    QTest::newRow("49.5 %") << "49.5 %" << Unit::Percent << 49.5;
    QTest::newRow("+45") << "+45" << Unit::Percent << 45.0;
    QTest::newRow("1e-60, tiny but a number") << "1e-60" << Unit::Percent << 1e-60;

    // The case of k makes no difference, nor does that of n, p and u below. It does for m and M,
    // which are a factor of 1e9 apart.
    QTest::newRow("10k") << "10k" << Unit::Ohm << 10e3;
    QTest::newRow("10K") << "10K" << Unit::Ohm << 10e3;
    // Unicode has two characters that look like this, the Greek capital omega U+03A9 and the ohm
    // sign U+2126. They differ in their UTF-8 bytes, so each needs its own row.
    QTest::newRow("10kΩ omega") << QString::fromUtf8("10k\u03A9") << Unit::Ohm << 10e3;
    QTest::newRow("10kΩ ohm sign") << QString::fromUtf8("10k\u2126") << Unit::Ohm << 10e3;
    QTest::newRow("10 Ω") << QString::fromUtf8("10 \u03A9") << Unit::Ohm << 10.0;
    QTest::newRow("10kohm") << "10kohm" << Unit::Ohm << 10e3;
    QTest::newRow("10 kohms") << "10 kohms" << Unit::Ohm << 10e3;
    QTest::newRow("10KOHM in capitals") << "10KOHM" << Unit::Ohm << 10e3;
    QTest::newRow("4.7k") << "4.7k" << Unit::Ohm << 4.7e3;
    // SPICE writes mega as meg, in any case; m stays milli and M mega.
    QTest::newRow("1Meg, SPICE's mega") << "1Meg" << Unit::Ohm << 1e6;
    QTest::newRow("2.2MEG in capitals") << "2.2MEG" << Unit::Ohm << 2.2e6;
    QTest::newRow("1 meg ohm") << "1 meg ohm" << Unit::Ohm << 1e6;
    QTest::newRow("0.25megHz") << "0.25megHz" << Unit::Hertz << 250e3;
    // 2.01 has no exact double, so multiplying it by 1000 can land beside 2010. The expected value
    // is the double nearest to the decimal after the prefix is applied.
    QTest::newRow("2.01k is exactly 2010") << "2.01k" << Unit::Ohm << 2010.0;
    QTest::newRow("1M") << "1M" << Unit::Ohm << 1e6;
    QTest::newRow("1m is milli") << "1m" << Unit::Ohm << 1e-3;
    QTest::newRow("RKM 4k7") << "4k7" << Unit::Ohm << 4.7e3;
    QTest::newRow("RKM 4K7") << "4K7" << Unit::Ohm << 4.7e3;
    QTest::newRow("RKM 2R2") << "2R2" << Unit::Ohm << 2.2;
    // With nothing before the marker the integer part is zero: R47 is 0.47 ohm, and M47 below is
    // 0.47 megohm.
    QTest::newRow("RKM R47") << "R47" << Unit::Ohm << 0.47;
    QTest::newRow("RKM 470R") << "470R" << Unit::Ohm << 470.0;
    QTest::newRow("RKM 4M7") << "4M7" << Unit::Ohm << 4.7e6;
    QTest::newRow("RKM M47") << "M47" << Unit::Ohm << 0.47e6;
    QTest::newRow("RKM 4k7 with unit") << QString::fromUtf8("4k7 \u03A9") << Unit::Ohm << 4.7e3;
    QTest::newRow("RKM 10k0") << "10k0" << Unit::Ohm << 10e3;
    QTest::newRow("RKM 2k01 is exactly 2010") << "2k01" << Unit::Ohm << 2010.0;

    QTest::newRow("3.3n") << "3.3n" << Unit::Farad << 3.3e-9;
    QTest::newRow("3.3nF") << "3.3nF" << Unit::Farad << 3.3e-9;
    QTest::newRow("3.3nf") << "3.3nf" << Unit::Farad << 3.3e-9;
    QTest::newRow("3.3NF") << "3.3NF" << Unit::Farad << 3.3e-9;
    // 3300p, 3.3n and 0.0033u are the same decimal, so all are expected to give the same double.
    QTest::newRow("3300p is exactly 3.3e-09") << "3300p" << Unit::Farad << 3.3e-9;
    QTest::newRow("3300P") << "3300P" << Unit::Farad << 3.3e-9;
    QTest::newRow("100u is exactly 1e-04") << "100u" << Unit::Farad << 1e-4;
    QTest::newRow("100U") << "100U" << Unit::Farad << 1e-4;
    QTest::newRow("0.0033u") << "0.0033u" << Unit::Farad << 3.3e-9;
    // The micro sign U+00B5 and the Greek mu U+03BC are also separate characters with separate
    // bytes, and both stand for the prefix u.
    QTest::newRow("0.0033µ micro sign")
        << QString::fromUtf8("0.0033\u00B5") << Unit::Farad << 3.3e-9;
    QTest::newRow("0.0033μF Greek mu")
        << QString::fromUtf8("0.0033\u03BCF") << Unit::Farad << 3.3e-9;
    QTest::newRow("470p") << "470p" << Unit::Farad << 470e-12;
    QTest::newRow("RKM 3n3") << "3n3" << Unit::Farad << 3.3e-9;
    QTest::newRow("RKM 1p5") << "1p5" << Unit::Farad << 1.5e-12;
    QTest::newRow("RKM 4µ7") << QString::fromUtf8("4\u00B57") << Unit::Farad << 4.7e-6;
    QTest::newRow("RKM 2n2F") << "2n2F" << Unit::Farad << 2.2e-9;
    QTest::newRow("1 F") << "1 F" << Unit::Farad << 1.0;

    QTest::newRow("8.3mA") << "8.3mA" << Unit::Ampere << 8.3e-3;
    QTest::newRow("8.3 m") << "8.3 m" << Unit::Ampere << 8.3e-3;
    QTest::newRow("RKM 8m3") << "8m3" << Unit::Ampere << 8.3e-3;
    QTest::newRow("10000uA") << "10000uA" << Unit::Ampere << 10e-3;
    QTest::newRow("8300 µA") << QString::fromUtf8("8300 \u00B5A") << Unit::Ampere << 8.3e-3;
    QTest::newRow("0.01 a") << "0.01 a" << Unit::Ampere << 0.01;

    QTest::newRow("5.000 µs") << QString::fromUtf8("5.000 \u00B5s") << Unit::Second << 5e-6;
    QTest::newRow("500ns") << "500ns" << Unit::Second << 500e-9;
    QTest::newRow("1.5 ms, milli") << "1.5 ms" << Unit::Second << 1.5e-3;
    QTest::newRow("RKM 4u7") << "4u7" << Unit::Second << 4.7e-6;
    QTest::newRow("2 S") << "2 S" << Unit::Second << 2.0;

    // Too small is not an error: the value becomes zero. Too large is one, see the overflow rows
    // of refuse_data().
    QTest::newRow("below the smallest double reads as zero") << "1e-400" << Unit::Farad << 0.0;
    // A subnormal must survive as itself and not be flushed to zero.
    QTest::newRow("subnormal") << "1e-320" << Unit::Hertz << 1e-320;
    // 1e-330p is 1e-342, far below the smallest double of about 4.9e-324.
    QTest::newRow("1e-330p underflows") << "1e-330p" << Unit::Farad << 0.0;
    // The zeros and the exponent cancel to 1. Counting places or cutting off digits before the
    // exponent is applied would lose the number.
    QTest::newRow("many digits") << "0.000000000000000000000000000000000000001e39" << Unit::Ohm
                                 << 1.0;
    // The exponent does not fit in 32 bits, yet zero times any power of ten is zero, so this must
    // not be refused as an overflow.
    QTest::newRow("huge exponent of zero") << "0e999999999999" << Unit::Ohm << 0.0;
    // The parser takes a sign as it comes; it does not demand that a resistance be positive.
    QTest::newRow("negative") << "-5k" << Unit::Ohm << -5e3;
}

void tst_Quantity::parse()
{
    QFETCH(QString, text);
    QFETCH(Unit, unit);
    QFETCH(double, expected);
    const std::optional<double> value = parseQuantity(text.toStdString(), unit);
    // QVERIFY leaves the function when it fails, so the dereference below is reached only with a
    // value.
    QVERIFY(value);
    // QCOMPARE allows doubles a relative difference of about 1e-12. Where zero is expected that
    // leaves no slack: the value must be exactly zero.
    QCOMPARE(*value, expected);
}

void tst_Quantity::refuse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Unit>("unit");
    QTest::newRow("decimal comma") << "1,5k" << Unit::Hertz;
    // meg is a prefix but not an RKM marker: it needs a number before it and takes no digits after
    // it, unlike the m in 8m3.
    QTest::newRow("meg without a number") << "meg" << Unit::Ohm;
    QTest::newRow("meg with digits after it") << "1meg5" << Unit::Ohm;
    QTest::newRow("empty") << "" << Unit::Hertz;
    QTest::newRow("spaces only") << " \r\n" << Unit::Hertz;
    QTest::newRow("unit only") << "kHz" << Unit::Hertz;
    QTest::newRow("sign only") << "+" << Unit::Hertz;
    QTest::newRow("point only") << "." << Unit::Hertz;
    QTest::newRow("two signs") << "+-5" << Unit::Hertz;
    QTest::newRow("space after the sign") << "+ 5" << Unit::Hertz;
    QTest::newRow("space inside the number") << "1 00k" << Unit::Hertz;
    // The prefix is fine and F is a unit, but not the one asked for: a unit that is written must
    // match the Unit passed in.
    QTest::newRow("wrong unit") << "10kF" << Unit::Ohm;
    QTest::newRow("unknown prefix") << "10x" << Unit::Ohm;
    // Percent takes neither a prefix nor an RKM marker, so letters that are good for hertz are
    // refused here.
    QTest::newRow("prefix on percent") << "50k" << Unit::Percent;
    QTest::newRow("RKM on percent") << "4k5" << Unit::Percent;
    // The same text is 2.2 with Unit::Ohm; R serves as a marker for ohms alone.
    QTest::newRow("R marker outside ohms") << "2R2" << Unit::Farad;
    QTest::newRow("two prefixes") << "1kk" << Unit::Hertz;
    QTest::newRow("two RKM markers") << "4k7k" << Unit::Ohm;
    // The marker already stands for the decimal point, so a number cannot have both.
    QTest::newRow("RKM with a point") << "4.7k7" << Unit::Ohm;
    QTest::newRow("RKM marker alone") << "k" << Unit::Ohm;
    QTest::newRow("trailing garbage") << "100kHzz" << Unit::Hertz;
    QTest::newRow("unit twice") << "100HzHz" << Unit::Hertz;
    // The C library's strtod reads inf, nan and hexadecimal numbers. Handing it the text unchecked
    // would let these three rows through.
    QTest::newRow("inf") << "inf" << Unit::Hertz;
    QTest::newRow("nan") << "nan" << Unit::Hertz;
    QTest::newRow("hexadecimal") << "0x10" << Unit::Hertz;
    QTest::newRow("overflow") << "1e400" << Unit::Hertz;
    // 1e308 alone is a finite double; G makes it 1e317, beyond the largest of about 1.8e308. The
    // range must therefore be checked with the prefix applied.
    QTest::newRow("overflow through the prefix") << "1e308G" << Unit::Hertz;
    QTest::newRow("incomplete exponent") << "3.3e" << Unit::Farad;
    QTest::newRow("exponent without digits after its sign") << "3.3e-" << Unit::Farad;
    QTest::newRow("newline inside") << "1\n2" << Unit::Hertz;
    // The length is given because fromLatin1() would otherwise stop at the NUL and leave a valid
    // "1". The escape \000 takes three octal digits, so the 2 after it is a character of its own.
    QTest::newRow("NUL inside") << QString::fromLatin1("1\0002", 3) << Unit::Hertz;
}

void tst_Quantity::refuse()
{
    QFETCH(QString, text);
    QFETCH(Unit, unit);
    const std::optional<double> value = parseQuantity(text.toStdString(), unit);
    // On failure the message shows what the text was wrongly read as, with enough digits to
    // identify the double.
    QVERIFY2(!value, qPrintable(QString::number(value.value_or(0.0), 'g', 17)));
}

void tst_Quantity::format_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<Unit>("unit");
    QTest::addColumn<QString>("expected");
    constexpr double kMax = std::numeric_limits<double>::max();
    constexpr double kTiny = std::numeric_limits<double>::denorm_min();

    // Four significant digits are printed, trailing zeros included, with the prefix that puts one
    // to three digits before the point where the unit has such a prefix.
    QTest::newRow("722.9 ohm") << 722.8915662650602 << Unit::Ohm
                               << QString::fromUtf8("722.9 \u03A9");
    QTest::newRow("12.66 nF") << 1.2655285544553756e-08 << Unit::Farad << "12.66 nF";
    QTest::newRow("99.37 kHz") << 99370.4 << Unit::Hertz << "99.37 kHz";
    QTest::newRow("95.59 %") << 95.5949 << Unit::Percent << "95.59 %";
    QTest::newRow("100.0 kHz") << 100e3 << Unit::Hertz << "100.0 kHz";
    QTest::newRow("3.300 nF") << 3.3e-9 << Unit::Farad << "3.300 nF";
    QTest::newRow("1.000 µF") << 1e-6 << Unit::Farad << QString::fromUtf8("1.000 \u00B5F");
    // The prefix has to fit the rounded number: 999.96 rounds to 1000 with four digits, which is
    // 1.000 k. Choosing it from the unrounded value would give 1000 without a prefix.
    QTest::newRow("999.96 carries into k")
        << 999.96 << Unit::Ohm << QString::fromUtf8("1.000 k\u03A9");
    // The number of decimals also follows the rounded value: 99.996 would have two, but it becomes
    // 100.0 with one. Keeping two would print five digits.
    QTest::newRow("99.996 carries a digit")
        << 99.996 << Unit::Ohm << QString::fromUtf8("100.0 \u03A9");
    QTest::newRow("9.99996 % carries a digit") << 9.99996 << Unit::Percent << "10.00 %";
    QTest::newRow("999.96 pF carries into nF") << 999.96e-12 << Unit::Farad << "1.000 nF";
    // Leading zeros do not count as significant, so a small percentage gets more decimals: 0.001
    // is printed as 0.001000.
    QTest::newRow("0.5 %") << 0.5 << Unit::Percent << "0.5000 %";
    QTest::newRow("0.001 %") << 0.001 << Unit::Percent << "0.001000 %";
    QTest::newRow("1e-60 % takes an exponent") << 1e-60 << Unit::Percent << "1.000e-60 %";
    QTest::newRow("150 % takes no prefix") << 150.0 << Unit::Percent << "150.0 %";
    // Without a prefix to shorten it, the number is still rounded to four digits and filled up
    // with a zero: 12346 becomes 12350.
    QTest::newRow("12346 % keeps its digits") << 12346.0 << Unit::Percent << "12350 %";
    QTest::newRow("a million % written out, without a prefix")
        << 1.026e6 << Unit::Percent << "1026000 %";
    // For percent the exponent starts at ten million, while 1026000 % above is still written out.
    QTest::newRow("ten million % takes an exponent") << 1e7 << Unit::Percent << "1.000e7 %";
    QTest::newRow("zero hertz") << 0.0 << Unit::Hertz << "0.000 Hz";
    // Zero has no magnitude to choose a prefix by. Farads then take µF and the other units none.
    QTest::newRow("zero farads in µF") << 0.0 << Unit::Farad << QString::fromUtf8("0.000 \u00B5F");
    // The sign of a negative zero is dropped; other negative values keep theirs.
    QTest::newRow("negative zero") << -0.0 << Unit::Ohm << QString::fromUtf8("0.000 \u03A9");
    QTest::newRow("negative") << -2500.0 << Unit::Ohm << QString::fromUtf8("-2.500 k\u03A9");

    // Farads skip the milli prefix, so µF runs on past 1000 up to one farad.
    QTest::newRow("1 mF in µF, never mF")
        << 1e-3 << Unit::Farad << QString::fromUtf8("1000 \u00B5F");
    QTest::newRow("4.7 mF in µF") << 4.7e-3 << Unit::Farad << QString::fromUtf8("4700 \u00B5F");
    QTest::newRow("1.5 mF in µF, never mF")
        << 1.5e-3 << Unit::Farad << QString::fromUtf8("1500 \u00B5F");
    QTest::newRow("0.5 F in µF") << 0.5 << Unit::Farad << QString::fromUtf8("500000 \u00B5F");
    // µF gives way to F where the rounded value reaches one farad: 0.99994 rounds to 0.9999 and
    // stays as 999900 µF, while 0.99995 in the next row rounds to 1.000 F.
    QTest::newRow("0.99994 F stays in µF")
        << 0.99994 << Unit::Farad << QString::fromUtf8("999900 \u00B5F");
    QTest::newRow("0.99995 F rounds to a farad") << 0.99995 << Unit::Farad << "1.000 F";
    QTest::newRow("1 F in farads, not a million µF") << 1.0 << Unit::Farad << "1.000 F";
    QTest::newRow("1.5 F") << 1.5 << Unit::Farad << "1.500 F";
    QTest::newRow("1 pF") << 1e-12 << Unit::Farad << "1.000 pF";
    QTest::newRow("0.5 pF") << 0.5e-12 << Unit::Farad << "0.5000 pF";
    QTest::newRow("1e300 F") << 1e300 << Unit::Farad << "1.000e300 F";
    // The smallest double is about 4.941e-324. pF, a factor of 1e-12, is the smallest prefix for
    // farads, so the exponent left over is -312.
    QTest::newRow("smallest double in F") << kTiny << Unit::Farad << "4.941e-312 pF";

    // Ohms have no prefix below one and none above M, so 0.5 stays in ohms and 1e9 becomes 1000
    // MΩ.
    QTest::newRow("0.5 ohm, no milliohms")
        << 0.5 << Unit::Ohm << QString::fromUtf8("0.5000 \u03A9");
    QTest::newRow("100 MOhm") << 100e6 << Unit::Ohm << QString::fromUtf8("100.0 M\u03A9");
    QTest::newRow("1 GOhm in MOhm") << 1e9 << Unit::Ohm << QString::fromUtf8("1000 M\u03A9");
    QTest::newRow("999.9 GOhm below a million MOhm")
        << 999.9e9 << Unit::Ohm << QString::fromUtf8("999900 M\u03A9");
    // With a prefix the exponent starts at a million, earlier than for percent: 999900 MΩ is
    // written out and 1e12 ohm is 1.000e6 MΩ.
    QTest::newRow("a million MOhm takes an exponent")
        << 1e12 << Unit::Ohm << QString::fromUtf8("1.000e6 M\u03A9");
    QTest::newRow("1e13 ohm takes an exponent")
        << 1e13 << Unit::Ohm << QString::fromUtf8("1.000e7 M\u03A9");
    // Not 1.798e302: 1.798e308 is beyond the largest double and would not read back.
    QTest::newRow("largest double in ohms")
        << kMax << Unit::Ohm << QString::fromUtf8("1.797e302 M\u03A9");

    // Beyond the outermost prefixes, T and p for hertz, the rest goes into an exponent: 1e76 is
    // 1e64 times 1e12.
    QTest::newRow("1e76 Hz") << 1e76 << Unit::Hertz << "1.000e64 THz";
    QTest::newRow("1e-71 Hz") << 1e-71 << Unit::Hertz << "1.000e-59 pHz";
    QTest::newRow("1.825 Hz") << 1.825028430567449 << Unit::Hertz << "1.825 Hz";
    QTest::newRow("12.3 mHz") << 0.0123 << Unit::Hertz << "12.30 mHz";
    QTest::newRow("11.75 MHz") << 11754264.213076154 << Unit::Hertz << "11.75 MHz";

    QTest::newRow("8.3 mA") << 0.0083 << Unit::Ampere << "8.300 mA";
    QTest::newRow("10 mA") << 0.01 << Unit::Ampere << "10.00 mA";
    QTest::newRow("2 A") << 2.0 << Unit::Ampere << "2.000 A";
    // Amperes have no k, and neither do seconds: 5000 A and 3600 s are printed in full.
    QTest::newRow("5 kA stays in A") << 5000.0 << Unit::Ampere << "5000 A";

    QTest::newRow("5 µs") << 5e-6 << Unit::Second << QString::fromUtf8("5.000 \u00B5s");
    QTest::newRow("455.5 ns") << 4.5549e-7 << Unit::Second << "455.5 ns";
    QTest::newRow("12 ps") << 12e-12 << Unit::Second << "12.00 ps";
    QTest::newRow("1.2 ms") << 1.2e-3 << Unit::Second << "1.200 ms";
    QTest::newRow("an hour stays in s") << 3600.0 << Unit::Second << "3600 s";

    // Values that are not finite are printed as words with the bare unit. They do not read back,
    // since parseQuantity() refuses nan and inf.
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << Unit::Hertz << "nan Hz";
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << Unit::Ohm
                              << QString::fromUtf8("inf \u03A9");
}

void tst_Quantity::format()
{
    QFETCH(double, value);
    QFETCH(Unit, unit);
    QFETCH(QString, expected);
    // No digit count is passed, so these rows fix the default of four; formatWithDigits() covers
    // the argument.
    QCOMPARE(QString::fromStdString(formatEngineering(value, unit)), expected);
}

// Across the 628 decades of doubles, in every unit, what is printed reads back through the parser
// to within half a unit of its fourth significant digit, and is never empty nor holds a NUL.
void tst_Quantity::readsBackWithinPrintedPrecision_data()
{
    QTest::addColumn<Unit>("unit");
    QTest::newRow("hertz") << Unit::Hertz;
    QTest::newRow("percent") << Unit::Percent;
    QTest::newRow("ohms") << Unit::Ohm;
    QTest::newRow("farads") << Unit::Farad;
    QTest::newRow("amperes") << Unit::Ampere;
    QTest::newRow("seconds") << Unit::Second;
}

void tst_Quantity::readsBackWithinPrintedPrecision()
{
    QFETCH(Unit, unit);
    int checked = 0;
    for (int exponent = -320; exponent <= 307; ++exponent) {
        // The mantissas sit on both sides of the carry: with four digits 9.99949 rounds to 9.999
        // and 9.99951 to 10.00, which moves the decimals and perhaps the prefix.
        for (double mantissa : { 1.0, 1.23456789, 4.7, 9.99949, 9.99951, 9.999999 }) {
            const double value = mantissa * std::pow(10.0, exponent);
            // Powers below the range of normal doubles come out subnormal or zero. Subnormals have
            // fewer bits, so the precision checked here cannot be expected of them.
            if (!std::isnormal(value))
                continue;
            const std::string text = formatEngineering(value, unit);
            if (text.empty() || text.find('\0') != std::string::npos)
                QFAIL(qPrintable(QStringLiteral("%1 printed empty or with NUL").arg(value)));
            // The bound below is relative to the number read back. The worst case is a printed
            // 1.000, where half a unit of the last digit is 0.0005, and the slight excess over
            // 5e-4 leaves room for the rounding of doubles.
            const std::optional<double> back = parseQuantity(text, unit);
            // The printed number has four significant digits; half a unit of the last is at
            // most 5e-4 of it.
            if (!back || !(std::abs(*back - value) <= 5.0001e-4 * std::abs(*back)))
                QFAIL(qPrintable(QStringLiteral("%1 printed as %2, read back as %3")
                                     .arg(value, 0, 'g', 17)
                                     .arg(QString::fromStdString(text))
                                     .arg(back.value_or(-1.0), 0, 'g', 17)));
            ++checked;
        }
    }
    // Guards against a loop that skips nearly everything and passes. Exponents -307 to 307 give
    // 615 times 6, or 3690 values, and four more at -308 are normal: 3694 in all.
    QVERIFY(checked > 3000);
}

// Texts on which the quantities fuzz target once failed: each reads as the decimal it stands
// for, and what is printed of it reads back.
void tst_Quantity::foundByFuzzing_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Unit>("unit");
    QTest::addColumn<double>("expected");
    QTest::addColumn<QString>("printed");
    QTest::addColumn<double>("readBack");
    // 1e76 is 1.000e64 times the largest prefix, T.
    QTest::newRow("1e76 as hertz, beyond the prefixes")
        << "1e76" << Unit::Hertz << 1e76 << "1.000e64 THz" << 1e76;
    // 1.798e308 lies beyond the largest double; the printed value rounds down to 1.797e308.
    QTest::newRow("largest double as hertz")
        << "1.7976931348623157e308" << Unit::Hertz << 1.7976931348623157e308 << "1.797e296 THz"
        << 1.797e308;
    // A marker at the end leaves the fraction empty, and the number is whole.
    QTest::newRow("RKM without fraction, 100000R")
        << "100000R" << Unit::Ohm << 100000.0 << QString::fromUtf8("100.0 k\u03A9") << 100e3;
    QTest::newRow("RKM 3n3") << "3n3" << Unit::Farad << 3.3e-9 << "3.300 nF" << 3.3e-9;
    QTest::newRow("RKM 2R2") << "2R2" << Unit::Ohm << 2.2 << QString::fromUtf8("2.200 \u03A9")
                             << 2.2;
}

void tst_Quantity::foundByFuzzing()
{
    QFETCH(QString, text);
    QFETCH(Unit, unit);
    QFETCH(double, expected);
    QFETCH(QString, printed);
    // Kept apart from expected because printing rounds: the largest double reads back as 1.797e308
    // and not as itself.
    QFETCH(double, readBack);
    const std::optional<double> value = parseQuantity(text.toStdString(), unit);
    QVERIFY(value);
    QCOMPARE(*value, expected);
    const std::string shown = formatEngineering(*value, unit);
    QCOMPARE(QString::fromStdString(shown), printed);
    // Optionals are compared with their own ==, so the doubles must be equal to the last bit,
    // unlike in the QCOMPARE of plain doubles above.
    QCOMPARE(parseQuantity(shown, unit), std::optional<double>(readBack));
}

void tst_Quantity::formatWithDigits_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<Unit>("unit");
    QTest::addColumn<int>("digits");
    QTest::addColumn<QString>("expected");
    constexpr double kMax = std::numeric_limits<double>::max();

    // The same value and text as in format_data(), so passing 4 and passing nothing must agree.
    QTest::newRow("four digits as without a count")
        << 722.8915662650602 << Unit::Ohm << 4 << QString::fromUtf8("722.9 \u03A9");
    QTest::newRow("RT near the stall with seven")
        << 457.8682 << Unit::Ohm << 7 << QString::fromUtf8("457.8682 \u03A9");
    QTest::newRow("five digits of CT") << 1.01253e-9 << Unit::Farad << 5 << "1.0125 nF";
    QTest::newRow("a duty just below 100 % with six")
        << 99.99964729 << Unit::Percent << 6 << "99.9996 %";
    // Seventeen significant digits are enough to tell any two doubles apart, so this text reads
    // back to the same double.
    QTest::newRow("seventeen digits: the double itself")
        << 722.8915662650602 << Unit::Ohm << 17 << QString::fromUtf8("722.89156626506019 \u03A9");
    // A single digit is printed without a decimal point: 4.7 k rounds to 5 k. In the next row 47
    // rounds to 50, where the zero only holds the place.
    QTest::newRow("one digit") << 4700.0 << Unit::Ohm << 1 << QString::fromUtf8("5 k\u03A9");
    QTest::newRow("one digit, two integer places")
        << 47.0 << Unit::Ohm << 1 << QString::fromUtf8("50 \u03A9");
    QTest::newRow("one digit with an exponent") << 1e-60 << Unit::Percent << 1 << "1e-60 %";
    // Zero counts as one digit before the point, so seven digits leave six decimals and one digit
    // leaves none.
    QTest::newRow("zero with seven") << 0.0 << Unit::Hertz << 7 << "0.000000 Hz";
    QTest::newRow("zero with one") << 0.0 << Unit::Hertz << 1 << "0 Hz";
    QTest::newRow("a carry with six") << 999.9996 << Unit::Hertz << 6 << "1.00000 kHz";
    QTest::newRow("negative, with leading zeros") << -0.05 << Unit::Percent << 6 << "-0.0500000 %";
    QTest::newRow("µF beyond its prefix with seven")
        << 4.7e-3 << Unit::Farad << 7 << QString::fromUtf8("4700.000 \u00B5F");
    QTest::newRow("1 F in farads with five") << 1.0 << Unit::Farad << 5 << "1.0000 F";
    // Where µF gives way to F depends on the digit count. With five digits 0.999996 rounds to
    // 1.0000 F, but 0.99995 in the next row needs no rounding and stays in µF, though with four it
    // is 1.000 F.
    QTest::newRow("0.999996 F in farads with five") << 0.999996 << Unit::Farad << 5 << "1.0000 F";
    QTest::newRow("0.99995 F in µF with five")
        << 0.99995 << Unit::Farad << 5 << QString::fromUtf8("999950 \u00B5F");
    QTest::newRow("largest double with seventeen")
        << kMax << Unit::Ohm << 17 << QString::fromUtf8("1.7976931348623157e302 M\u03A9");
    // Rounded up it would be beyond the largest double.
    QTest::newRow("largest double with ten")
        << kMax << Unit::Ohm << 10 << QString::fromUtf8("1.797693134e302 M\u03A9");
    // The count is held between 1 and 17: a request for 0 prints one digit, and the 30 of the next
    // row prints seventeen.
    QTest::newRow("no digits is one") << 4700.0 << Unit::Ohm << 0 << QString::fromUtf8("5 k\u03A9");
    QTest::newRow("thirty digits are seventeen")
        << 0.1 << Unit::Hertz << 30 << "100.00000000000001 mHz";
    QTest::newRow("NaN with seven")
        << std::numeric_limits<double>::quiet_NaN() << Unit::Percent << 7 << "nan %";
}

void tst_Quantity::formatWithDigits()
{
    QFETCH(double, value);
    QFETCH(Unit, unit);
    QFETCH(int, digits);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(formatEngineering(value, unit, digits)), expected);
}

void tst_Quantity::everyDigitCountReadsBack_data()
{
    // Borrows the rows of the four-digit sweep, which have the one column fetched here; a unit
    // added there is swept by both tests.
    readsBackWithinPrintedPrecision_data();
}

// With n digits the printed number reads back to within half a unit of its n-th digit, and
// printing that number again gives the same text; with seventeen it is the very double.
void tst_Quantity::everyDigitCountReadsBack()
{
    QFETCH(Unit, unit);
    // Steps of seven decades keep the run short, and since seven is no multiple of three they
    // still meet each position within a prefix. Stopping at 300 keeps clear of subnormals and of
    // overflow, so no value has to be skipped.
    for (int exponent = -300; exponent <= 300; exponent += 7) {
        for (double mantissa : { 1.0, 1.2345678901234567, 4.7, 9.9999999999999, 9.99949 }) {
            const double value = mantissa * std::pow(10.0, exponent);
            for (int digits = 1; digits <= 17; ++digits) {
                const std::string text = formatEngineering(value, unit, digits);
                const std::optional<double> back = parseQuantity(text, unit);
                // Half a unit of the last digit relative to a mantissa of 1, the worst case: 5e-4
                // for four digits, 0.5 for one. The factor is a little over 0.5 to allow for the
                // rounding of doubles.
                const double half = 0.5000001 * std::pow(10.0, 1 - digits);
                // The order matters: the test of back comes first and guards each dereference
                // after it. The comparison is written as a negated <= so that a NaN counts as a
                // failure too.
                if (!back || !(std::abs(*back - value) <= half * std::abs(*back))
                    || formatEngineering(*back, unit, digits) != text
                    || (digits == 17 && *back != value))
                    QFAIL(qPrintable(QStringLiteral("%1 with %2 digits printed as %3")
                                         .arg(value, 0, 'g', 17)
                                         .arg(digits)
                                         .arg(QString::fromStdString(text))));
                // printedValue() must give the number a reader of the printed text would get, so
                // it is held against the text parsed back.
                QCOMPARE(printedValue(value, unit, digits), *back);
            }
        }
    }
}

void tst_Quantity::digitsBelowALimit_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("limit");
    QTest::addColumn<int>("digits");
    QTest::addColumn<int>("expected");
    // The digits column is the count asked for and expected the count returned, which grows until
    // the printed value is below the limit.
    QTest::newRow("95.59 % needs no more") << 95.59 << 100.0 << 4 << 4;
    // Four digits give 100.0, which is the limit itself; five give 99.996, which is below it, so
    // the answer is 5.
    QTest::newRow("99.996 %: 100.0 with four") << 99.996 << 100.0 << 4 << 5;
    QTest::newRow("99.99965 %: 100.00 with five") << 99.99964729 << 100.0 << 4 << 6;
    // The limit need not be a power of ten: five digits print 50.000 and six print 49.9999.
    QTest::newRow("49.999854 %: 50.000 with five") << 49.99985362560236 << 50.0 << 4 << 6;
    QTest::newRow("the largest double below 100") << 99.99999999999999 << 100.0 << 4 << 16;
    // No number of digits can print 100 as less than 100, so the count asked for comes back
    // unchanged. The same holds above the limit and for NaN.
    QTest::newRow("at the limit: nothing to keep below") << 100.0 << 100.0 << 4 << 4;
    QTest::newRow("above the limit") << 120.0 << 100.0 << 5 << 5;
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << 100.0 << 4 << 4;
    // The count asked for is a minimum: five would do, but seven were wanted and seven stay.
    QTest::newRow("more digits asked than needed") << 99.996 << 100.0 << 7 << 7;
}

void tst_Quantity::digitsBelowALimit()
{
    QFETCH(double, value);
    QFETCH(double, limit);
    QFETCH(int, digits);
    QFETCH(int, expected);
    QCOMPARE(digitsBelow(value, limit, Unit::Percent, digits), expected);
    // Checks the count against what it is for: printed with that many digits, the value reads back
    // below the limit. Rows at or above the limit are left out because no count could achieve it,
    // and NaN is left out because its comparison is false.
    if (value < limit)
        QVERIFY(*parseQuantity(formatEngineering(value, Unit::Percent, expected), Unit::Percent)
            < limit);
}

// No application object is created; these tests need neither an event loop nor a window.
QTEST_APPLESS_MAIN(tst_Quantity)
#include "tst_quantity.moc"
