// SPDX-License-Identifier: GPL-3.0-or-later
// What the command line's tests share: tamberlo-calc's run() in this process, as main()
// calls it, and reading what it printed.
#pragma once

#include "cli/calc.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <cmath>

namespace calctest {

struct Run {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// The arguments after the program's name.
inline Run calc(const QStringList &arguments)
{
    const tamberlo::cli::Output output
        = tamberlo::cli::run(QStringList { QStringLiteral("tamberlo-calc") } + arguments);
    return { output.exitCode, QByteArray::fromStdString(output.standardOutput),
        QByteArray::fromStdString(output.standardError) };
}

// The JSON of a run that succeeds; an empty object otherwise.
inline QJsonObject calcJson(const QStringList &arguments)
{
    const Run run = calc(arguments + QStringList { QStringLiteral("--json") });
    if (run.exitCode != 0)
        return {};
    return QJsonDocument::fromJson(run.out).object();
}

inline bool close(double actual, double expected, double relative)
{
    return std::abs(actual - expected) <= relative * std::abs(expected);
}

// The value of a table row: "RT              722.9 Ω" gives "722.9 Ω".
inline QString rowValue(const QByteArray &table, const QString &label)
{
    for (const QString &line : QString::fromUtf8(table).split(QLatin1Char('\n'))) {
        if (line.startsWith(label + QLatin1Char(' ')))
            return line.mid(label.size()).trimmed();
    }
    return {};
}

// One line on stderr, nothing on stdout: how every refusal looks. Empty where it does.
inline QString oneLineRefusal(const Run &run)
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

// Whether the line holds no control character but its end.
inline bool printableLine(const QByteArray &line)
{
    for (char c : line.chopped(1)) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return false;
    }
    return true;
}

inline QStringList design(const char *chip, double frequencyKHz, double duty)
{
    return { QStringLiteral("--chip"), QString::fromLatin1(chip), QStringLiteral("--freq"),
        QString::number(frequencyKHz, 'g', 17) + QLatin1Char('k'), QStringLiteral("--duty"),
        QString::number(duty, 'g', 17) };
}

inline QString shortest(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

} // namespace calctest
