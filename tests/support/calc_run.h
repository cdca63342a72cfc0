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

namespace calctest {

struct Run {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// The arguments after the program's name.
Run calc(const QStringList &arguments);

// The JSON of a run that succeeds; an empty object otherwise.
QJsonObject calcJson(const QStringList &arguments);

bool close(double actual, double expected, double relative);

// The value of a table row: "RT              722.9 Ω" gives "722.9 Ω".
QString rowValue(const QByteArray &table, const QString &label);

// One line on stderr, nothing on stdout: how every refusal looks. Empty where it does.
QString oneLineRefusal(const Run &run);

// Whether the line holds no control character but its end.
bool printableLine(const QByteArray &line);

QStringList design(const char *chip, double frequencyKHz, double duty);

QString shortest(double value);

} // namespace calctest
