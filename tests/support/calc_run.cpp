// SPDX-License-Identifier: GPL-3.0-or-later
#include "calc_run.h"

#include <cmath>

namespace calctest {

// Runs the command line inside the test process and hands back its exit code and both output
// streams as bytes. The program's name goes in front of the arguments, in argv[0]'s place.
// calcJson goes through calc with --json added; rowValue, oneLineRefusal and printableLine only
// read output already captured, while design and shortest write numbers as text.
Run calc(const QStringList &arguments)
{
    const tamberlo::cli::Output output
        = tamberlo::cli::run(QStringList { QStringLiteral("tamberlo-calc") } + arguments);
    return { output.exitCode, QByteArray::fromStdString(output.standardOutput),
        QByteArray::fromStdString(output.standardError) };
}

QJsonObject calcJson(const QStringList &arguments)
{
    const Run run = calc(arguments + QStringList { QStringLiteral("--json") });
    if (run.exitCode != 0)
        return {};
    // Output that does not parse, or whose top level is not an object, gives an empty object too.
    return QJsonDocument::fromJson(run.out).object();
}

bool close(double actual, double expected, double relative)
{
    // The tolerance scales with the expected value, so an expected 0 matches only 0. A NaN matches
    // nothing.
    return std::abs(actual - expected) <= relative * std::abs(expected);
}

QString rowValue(const QByteArray &table, const QString &label)
{
    for (const QString &line : QString::fromUtf8(table).split(QLatin1Char('\n'))) {
        // The space keeps "RT" from matching a row whose label merely begins with RT. The first
        // match wins.
        if (line.startsWith(label + QLatin1Char(' ')))
            return line.mid(label.size()).trimmed();
    }
    return {};
}

QString oneLineRefusal(const Run &run)
{
    const QString err = QString::fromUtf8(run.err);
    if (!run.out.isEmpty())
        return QStringLiteral("stdout not empty: ") + QString::fromUtf8(run.out);
    if (!err.endsWith(QLatin1Char('\n')) || err.count(QLatin1Char('\n')) != 1)
        return QStringLiteral("not one line: ") + err;
    if (!err.startsWith(QLatin1String("tamberlo-calc: ")))
        return QStringLiteral("no program name: ") + err;
    return {};
}

bool printableLine(const QByteArray &line)
{
    // The last byte is dropped unseen, so the line must hold at least one.
    for (char c : line.chopped(1)) {
        // Where char is signed, the bytes of a UTF-8 character such as Ω are negative and would
        // pass for control characters without the cast.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return false;
    }
    return true;
}

QStringList design(const char *chip, double frequencyKHz, double duty)
{
    // 17 significant digits bring the same double back when the text is parsed.
    return { QStringLiteral("--chip"), QString::fromLatin1(chip), QStringLiteral("--freq"),
        QString::number(frequencyKHz, 'g', 17) + QLatin1Char('k'), QStringLiteral("--duty"),
        QString::number(duty, 'g', 17) };
}

QString shortest(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

} // namespace calctest
