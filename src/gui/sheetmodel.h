// SPDX-License-Identifier: GPL-3.0-or-later
// What the design sheet shows for the window's design and the sheet's own settings, as plain
// figures and words: no widget, so that it can be tested on its own. Every number comes from
// the engine (core/design); the sheet only words it.
#pragma once

#include "core/design.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tamberlo::gui {

// The window's design as its fields hold it: read afresh on every change there.
struct WindowDesign {
    int chipIndex = 0;
    double frequencyKHz = 0.0;
    double dutyPercent = 0.0;
};

enum class CurrentChoice {
    Nominal, // the datasheets' spread about the typical chip's 8.3 mA
    Value, // one current, in place of the family's
    Range, // the spread from part to part, which the worst case covers
};

// The sheet's own controls, at their defaults. Texts are read with the command line's
// notation and parser ("4k7", "2n2", "8.3m").
struct SheetSettings {
    // The line of parts on the board, of the window's family.
    PartLine part = PartLine::UC384x;
    bool checkParts = false;
    QString rtText;
    QString ctText;
    ESeries rtSeries = ESeries::E96;
    double rtTolerancePercent = 1.0;
    ESeries ctSeries = ESeries::E12;
    double ctTolerancePercent = 5.0;
    CurrentChoice current = CurrentChoice::Nominal;
    QString currentText = QStringLiteral("8.3m");
    QString currentLowText = QStringLiteral("7.8m");
    QString currentHighText = QStringLiteral("8.8m");
    // The thresholds' swing about their centre in volts and the temperatures in °C that the
    // chip's spread is taken over, written as tamberlo-calc's --threshold-swing and
    // --temperature take them: one value, or MIN:MAX.
    QString swingText = QStringLiteral("1.5:1.81");
    QString temperatureText = QStringLiteral("25");
    int pairCount = 5;
};

// The chip as the sheet names it: the family for the UC384x ("3842/43"), the line's parts of
// the family for another line ("UCC28C42/43", "UC3844B/45B").
QString chipWords(PartLine line, Family family);
// The temperatures the sheet takes for a line, as tamberlo-calc --chip bounds them: the
// line's own range (the UCC lines), else the grade's that the sheet's part numbers name (the
// UC3842/43 and its kin: the commercial grade).
TemperatureRange sheetTemperatureRange(PartLine line, Family family);
// The line's spread of the currents and the swing, as the sheet's fields write them, in the C
// notation: "8.3m", "7.8m", "8.8m", "1.5:1.81".
struct LineFieldTexts {
    QString current;
    QString currentLow;
    QString currentHigh;
    QString swing;
};
LineFieldTexts lineFieldTexts(PartLine line);

// A named figure: "Exact RT" and "722.9 Ω".
struct Figure {
    QString name;
    QString value;
};

struct Message {
    bool failure;
    QString text;
};

class SheetModel {
public:
    // Evaluates the design afresh; the best pair is selected unless the pairs are the very
    // ones shown before, whose selection then stays.
    void update(const WindowDesign &design, const SheetSettings &settings);
    // Shows the worst case of another pair (0 is the best); out of range selects nothing new.
    void selectPair(int row);

    // What the sheet is about: "3842/43, 100 kHz, Dmax 50 %" or "Check parts on the 3844/45".
    const QString &subject() const { return m_subject; }
    // Whether there are figures; where not, why, in words.
    bool hasFigures() const { return m_result.has_value(); }
    const QString &reason() const { return m_reason; }

    const std::vector<Figure> &figures() const { return m_figures; }
    static QStringList pairColumns();
    // The pairs' cells in pairColumns() order, best first.
    const std::vector<QStringList> &pairRows() const { return m_rows; }
    const QString &pairsCaption() const { return m_pairsCaption; }
    int selectedPair() const { return m_selected; }
    // The worst case of the selected pair, or of the parts, or why there is none.
    const QString &worstCaseCaption() const { return m_worstCaption; }
    const std::vector<Figure> &worstCase() const { return m_worst; }
    // Where the window's own parts (its quick formula, 10 mA for 3844/45) run otherwise on a
    // typical chip or stall on one within the spread: in words, among the messages too.
    const QString &windowNote() const { return m_windowNote; }
    // Every warning and failure, worded.
    const std::vector<Message> &messages() const { return m_messages; }

    // The selected pair (or the parts) with its figures, one line of text.
    QString selectionText() const;
    // The pairs as tab-separated text, one pair a line, for a spreadsheet or a parts list:
    // a header line of tableColumns(), then plain numbers in the locale's notation.
    QString tableText() const;
    // The tamberlo-calc command line that gives the sheet's figures: the chip, the design or
    // the parts checked, the series and pairs, the tolerances and the current; empty without
    // figures.
    QString commandText() const;
    // Each column's name and unit: "RT (Ω)", "CT (nF)", "Frequency (kHz)", …
    static QStringList tableColumns();

    // A file name for what the sheet saves, from the design, without its suffix:
    // "UC3842-100kHz-45pct", "UC3844-RT4k7-CT2n2" for parts; empty without a design.
    QString fileStem() const;

    // The engine's own request and answers, for the chart.
    const DesignRequest &request() const { return m_request; }
    const std::optional<DesignResult> &result() const { return m_result; }
    const std::optional<BuiltWorstCase> &selectedWorstCase() const { return m_selectedWorst; }

private:
    bool readSettings(const SheetSettings &settings);
    bool readWindowDesign(const WindowDesign &design, const SheetSettings &settings);
    void showResult();
    void showSelection();

    SheetSettings m_settings;
    DesignRequest m_request;
    std::optional<DesignResult> m_result;
    std::optional<BuiltWorstCase> m_selectedWorst;
    QString m_subject;
    QString m_reason;
    std::vector<Figure> m_figures;
    std::vector<QStringList> m_rows;
    QString m_pairsCaption;
    int m_selected = -1;
    QString m_worstCaption;
    std::vector<Figure> m_worst;
    QString m_windowNote;
    std::vector<Message> m_messages; // the design's, and the selected pair's
};

} // namespace tamberlo::gui
