// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary argument vectors through the command line's request, engine and output steps,
// in this process (the bytes, split at NUL, are the arguments after the program's name),
// under a German locale, which must change nothing that is written.
//
// - A request either fails, with exit status 1 or 2, nothing on stdout and exactly one
//   message line on stderr after any warnings, or succeeds with exit status 0 and output.
// - Every line is short enough to read and holds no control character; what is written is
//   valid UTF-8 and ends with a line end.
// - In a success every number is finite and no field is empty: JSON parses, holds no null,
//   no empty string, and numbers only as JSON numbers; a table names no nan or inf, and
//   every row has its value.
// - The request and the engine's result, from which main() draws a chart, come back exactly
//   where a design was answered (a table or JSON).
// - The same arguments give the same output.
#include "cli/calc.h"
#include "fuzzcheck.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QRegularExpression>
#include <QStringList>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

using tamberlo::fuzz::escaped;

namespace {

// Enough for every option with its value, and then some.
constexpr int kMaxArguments = 24;
// A message echoes at most about 60 characters of what was typed, control characters shown
// as escapes of up to six; with the option's name, the reason and the range a line stays
// well under this, however long the argument.
constexpr int kMaxMessageCharacters = 320;
constexpr std::string_view kWarningPrefix = "tamberlo-calc: warning: ";

std::string describe(const QStringList &arguments, const tamberlo::cli::Output &output)
{
    std::string text = "arguments:";
    for (const QString &argument : arguments)
        text += ' ' + escaped(argument.toStdString());
    text += "\n==== exit " + std::to_string(output.exitCode);
    text += "\n==== stdout " + escaped(output.standardOutput);
    text += "\n==== stderr " + escaped(output.standardError);
    return text;
}

QStringList lines(const std::string &text)
{
    QStringList list = QString::fromStdString(text).split(QLatin1Char('\n'));
    if (!list.isEmpty() && list.back().isEmpty())
        list.removeLast();
    return list;
}

bool isValidUtf8(const std::string &text)
{
    return QString::fromUtf8(text.data(), int(text.size())).toUtf8()
        == QByteArray(text.data(), int(text.size()));
}

bool holdsControlCharacter(const QString &line)
{
    for (const QChar c : line) {
        const ushort code = c.unicode();
        if (code < 0x20 || (code >= 0x7f && code < 0xa0))
            return true;
    }
    return false;
}

// A word that stands for no finite number, in any case.
bool namesNoNumber(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("\\b(nan|inf|infinity|null)\\b|∞"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern.match(text).hasMatch();
}

// A decimal comma between digits: the German locale leaking into a number.
bool holdsDecimalComma(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("\\d,\\d"));
    return pattern.match(text).hasMatch();
}

void checkJsonValue(const QJsonValue &value, const std::string &where, const std::string &detail)
{
    switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        tamberlo::fuzz::fail("JSON holds no null", where + "\n==== " + detail);
    case QJsonValue::Double:
        TAMBERLO_FUZZ_CHECK(
            std::isfinite(value.toDouble()), "JSON numbers are finite", where + "\n==== " + detail);
        break;
    case QJsonValue::String:
        TAMBERLO_FUZZ_CHECK(!value.toString().trimmed().isEmpty(), "JSON strings are not empty",
            where + "\n==== " + detail);
        TAMBERLO_FUZZ_CHECK(!namesNoNumber(value.toString()), "JSON strings name no nan or inf",
            where + "\n==== " + detail);
        break;
    case QJsonValue::Array: {
        const QJsonArray array = value.toArray();
        for (int i = 0; i < array.size(); ++i)
            checkJsonValue(array.at(i), where + '[' + std::to_string(i) + ']', detail);
        break;
    }
    case QJsonValue::Object: {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            checkJsonValue(it.value(), where + '.' + it.key().toStdString(), detail);
        break;
    }
    case QJsonValue::Bool:
        break;
    }
}

void checkSuccess(const tamberlo::cli::Output &output, const std::string &detail)
{
    TAMBERLO_FUZZ_CHECK(!output.standardOutput.empty(), "a success writes its answer", detail);
    for (const QString &line : lines(output.standardError)) {
        TAMBERLO_FUZZ_CHECK(line.startsWith(QLatin1String(kWarningPrefix.data())),
            "a success writes only warnings on stderr", detail);
    }
    const QString text = QString::fromStdString(output.standardOutput);
    TAMBERLO_FUZZ_CHECK(!holdsDecimalComma(text), "numbers use the decimal point", detail);
    if (text.startsWith(QLatin1Char('{'))) {
        QJsonParseError error {};
        const QJsonDocument document
            = QJsonDocument::fromJson(QByteArray::fromStdString(output.standardOutput), &error);
        TAMBERLO_FUZZ_CHECK(error.error == QJsonParseError::NoError && document.isObject(),
            "JSON output is one object", detail);
        checkJsonValue(document.object(), "$", detail);
        return;
    }
    TAMBERLO_FUZZ_CHECK(!namesNoNumber(text), "no number is nan or inf", detail);
    for (const QString &line : lines(output.standardOutput)) {
        TAMBERLO_FUZZ_CHECK(!line.endsWith(QLatin1Char(' ')),
            "no line ends in a space, as a row with an empty field would", detail);
    }
}

void checkFailure(const tamberlo::cli::Output &output, const std::string &detail)
{
    TAMBERLO_FUZZ_CHECK(
        output.standardOutput.empty(), "a failure writes nothing on stdout", detail);
    const QStringList messages = lines(output.standardError);
    int errors = 0;
    for (const QString &line : messages) {
        if (!line.startsWith(QLatin1String(kWarningPrefix.data())))
            ++errors;
    }
    TAMBERLO_FUZZ_CHECK(
        errors == 1 && !messages.back().startsWith(QLatin1String(kWarningPrefix.data())),
        "a failure writes exactly one message line, after any warnings", detail);
    TAMBERLO_FUZZ_CHECK(!messages.back().trimmed().isEmpty(), "the message says something", detail);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // As a German desktop session would start the program: QCoreApplication takes the
    // locale from the environment.
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    static int argc = 1;
    static char name[] = "tamberlo-calc";
    static char *argv[] = { name, nullptr };
    static QCoreApplication application(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QStringList arguments { QStringLiteral("tamberlo-calc") };
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    std::size_t start = 0;
    while (start <= bytes.size() && arguments.size() <= kMaxArguments) {
        const std::size_t end = std::min(bytes.find('\0', start), bytes.size());
        const std::string_view piece = bytes.substr(start, end - start);
        arguments.append(QString::fromUtf8(piece.data(), int(piece.size())));
        start = end + 1;
    }
    if (size == 0)
        arguments.removeLast();

    const tamberlo::cli::Output output = tamberlo::cli::run(arguments);
    const std::string detail = describe(arguments, output);

    TAMBERLO_FUZZ_CHECK(
        output.exitCode >= 0 && output.exitCode <= 2, "the exit status is 0, 1 or 2", detail);
    for (const std::string *stream : { &output.standardOutput, &output.standardError }) {
        TAMBERLO_FUZZ_CHECK(isValidUtf8(*stream), "output is valid UTF-8", detail);
        TAMBERLO_FUZZ_CHECK(
            stream->empty() || stream->back() == '\n', "output ends with a line end", detail);
    }
    for (const QString &line : lines(output.standardError)) {
        TAMBERLO_FUZZ_CHECK(
            !holdsControlCharacter(line), "messages hold no control character", detail);
        TAMBERLO_FUZZ_CHECK(line.size() <= kMaxMessageCharacters, "messages stay short", detail);
    }
    for (const QString &line : lines(output.standardOutput))
        TAMBERLO_FUZZ_CHECK(
            !holdsControlCharacter(line), "output holds no control character", detail);

    if (output.exitCode == 0)
        checkSuccess(output, detail);
    else
        checkFailure(output, detail);

    // The request and result for the chart exactly where a design was answered: a table
    // ("chip ...") or JSON, not the help or the version.
    const std::string_view printed = output.standardOutput;
    const bool answered
        = output.exitCode == 0 && (printed.substr(0, 1) == "{" || printed.substr(0, 5) == "chip ");
    TAMBERLO_FUZZ_CHECK(output.answer.has_value() == answered,
        "a design's answer comes with its request and result", detail);

    const tamberlo::cli::Output again = tamberlo::cli::run(arguments);
    const auto paths = [](const tamberlo::cli::Output &o) {
        using Path = std::optional<std::string>;
        return o.answer ? std::tuple(o.answer->request.plotPath, o.answer->request.spicePath,
                   o.answer->request.reportPath)
                        : std::tuple(Path(), Path(), Path());
    };
    TAMBERLO_FUZZ_CHECK(again.exitCode == output.exitCode
            && again.standardOutput == output.standardOutput
            && again.standardError == output.standardError && paths(again) == paths(output),
        "the same arguments give the same output", detail);
    return 0;
}
