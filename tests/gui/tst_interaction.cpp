// SPDX-License-Identifier: GPL-3.0-or-later
// Seeded random user sessions through the real widgets, the window's and its design
// sheet's. After every action the inputs must hold whole numbers within the chip's limits
// and show nothing else, the results must be the timing model's for those inputs (or no
// number where there is none), the window must keep its size, and an open sheet must show
// the window's design (no figure where the window shows no number).
// TAMBERLO_INTERACTION_SEED picks another seed, TAMBERLO_INTERACTION_STEPS another length.
#include "core/timing.h"
#include "gui/dialog.h"
#include "gui/sheetlink.h"
#include "interaction_sheet.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QtTest>

#include <cmath>
#include <functional>
#include <iterator>
#include <memory>
#include <random>

namespace {

constexpr quint64 kDefaultSeed = 20261215;
constexpr int kDefaultSteps = 10000;

const QString kOhm = QStringLiteral("K\u03A9");

enum class Kind {
    Type, // characters into the focused widget
    Key, // one key (with modifiers) into the focused widget
    ReplaceTyping, // Ctrl+A, then characters
    Paste, // click into a field, optionally Ctrl+A, then Ctrl+V of odd clipboard text
    Click, // a mouse click into a field
    Wheel, // the mouse wheel over a widget
    ChipKey, // a key on the focused chip selector
    ChipPopup, // click the chip selector open and pick an item with the mouse
    OpenSheet, // back to the window, Ctrl+D
    SheetControl, // an item, a text or a click on one of the sheet's controls
    CloseSheet, // the sheet's close button
    BackToWindow, // a click on the window's title: it is the active window again
    PaintSheet, // the sheet drawn, chart and all
};

// Widgets an action may aim at, in the dialog's focus order.
enum Target { Freq, Duty, Rt, Ct, Chip, TargetCount };
const char *const kTargetNames[] = { "dsb_freq", "dsb_duty", "dsb_rt", "dsb_ct", "comboBox" };

struct Action {
    Kind kind = Kind::Type;
    int target = Freq;
    int key = 0;
    int modifiers = 0;
    int amount = 0;
    QString text;

    QString describe() const
    {
        const QString where = QString::fromLatin1(kTargetNames[target]);
        const QString keyName = QKeySequence(key | modifiers).toString();
        switch (kind) {
        case Kind::Type:
            return QStringLiteral("type \"%1\"").arg(text);
        case Kind::Key:
            return QStringLiteral("press %1").arg(keyName);
        case Kind::ReplaceTyping:
            return QStringLiteral("Ctrl+A, type \"%1\"").arg(text);
        case Kind::Paste:
            return QStringLiteral("click %1, %2paste \"%3\"")
                .arg(where, amount ? QStringLiteral("Ctrl+A, ") : QString(),
                    text.size() > 40 ? text.left(40) + QStringLiteral("...") : text);
        case Kind::Click:
            return QStringLiteral("click %1 at %2 %").arg(where).arg(amount);
        case Kind::Wheel:
            return QStringLiteral("wheel %1 over %2").arg(amount).arg(where);
        case Kind::ChipKey:
            return QStringLiteral("press %1 on comboBox").arg(keyName);
        case Kind::ChipPopup:
            return QStringLiteral("open the comboBox popup, pick item %1").arg(amount);
        case Kind::OpenSheet:
            return QStringLiteral("activate the window, press Ctrl+D");
        case Kind::SheetControl:
            return QStringLiteral("on the sheet's \"%1\": item %2, text \"%3\" or a click")
                .arg(QLatin1String(interaction::kSheetControlNames[target]))
                .arg(amount)
                .arg(text);
        case Kind::CloseSheet:
            return QStringLiteral("close the sheet");
        case Kind::BackToWindow:
            return QStringLiteral("activate the window");
        case Kind::PaintSheet:
            return QStringLiteral("draw the sheet");
        }
        return QString();
    }
};

// Odd things people paste: other number formats, units, signs, huge and foreign text.
const QStringList kPasteTexts = {
    QStringLiteral("100"),
    QStringLiteral("  42  "),
    QStringLiteral("12.5"),
    QStringLiteral("12,5"),
    QStringLiteral("1e3"),
    QStringLiteral("-0"),
    QStringLiteral("-50"),
    QStringLiteral("+25"),
    QStringLiteral("0x1F"),
    QStringLiteral("100kHz"),
    QStringLiteral("50%"),
    QStringLiteral("1,000"),
    QStringLiteral("NaN"),
    QStringLiteral("inf"),
    QStringLiteral("99999999999999999999999999"),
    QStringLiteral("12\n34"),
    QStringLiteral("\t7"),
    QString::fromUtf8("\xef\xbc\x91\xef\xbc\x92"), // full-width digits
    QString::fromUtf8("\xd9\xa3\xd9\xa4"), // Arabic-Indic digits
    QString::fromUtf8("\xe2\x80\xae"
                      "21"), // right-to-left override
    QString::fromUtf8("\xf0\x9f\x94\x8c"), // an emoji
    QString(QChar(0)) + QStringLiteral("5"),
    QString(5000, QLatin1Char('9')),
    QStringLiteral("1").repeated(300),
};

const QString kTypedChars = QStringLiteral("0123456789012345678901234567890abcxyz-+e.,% ");

class Generator {
public:
    explicit Generator(quint64 seed)
        : m_rng(seed)
    {
    }

    // Portable across standard libraries, unlike std::uniform_int_distribution.
    int below(int n) { return int(m_rng() % quint64(n)); }

    Action next()
    {
        static const int keys[] = { Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Home, Qt::Key_End,
            Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown,
            Qt::Key_Return, Qt::Key_Enter, Qt::Key_Tab, Qt::Key_Backtab };
        static const int chipKeys[] = { Qt::Key_Up, Qt::Key_Down, Qt::Key_Home, Qt::Key_End,
            Qt::Key_PageUp, Qt::Key_PageDown };
        Action a;
        const int roll = below(100);
        if (roll < 30) {
            a.kind = Kind::Type;
            a.text = kTypedChars.at(below(int(kTypedChars.size())));
        } else if (roll < 55) {
            a.kind = Kind::Key;
            a.key = keys[below(int(std::size(keys)))];
            if (a.key == Qt::Key_Backtab)
                a.modifiers = Qt::ShiftModifier;
        } else if (roll < 65) {
            a.kind = Kind::ReplaceTyping;
            const int digits = 1 + below(4);
            for (int i = 0; i < digits; ++i)
                a.text += QChar(u'0' + below(10));
        } else if (roll < 70) {
            a.kind = Kind::Paste;
            a.target = below(2) ? Duty : Freq;
            a.amount = below(2);
            a.text = kPasteTexts.at(below(int(kPasteTexts.size())));
        } else if (roll < 80) {
            a.kind = Kind::Click;
            a.target = below(Chip);
            a.amount = below(101);
        } else if (roll < 90) {
            a.kind = Kind::Wheel;
            a.target = below(TargetCount);
            a.amount = (below(2) ? 1 : -1) * 120 * (1 + below(3));
        } else if (roll < 94) {
            a.kind = Kind::ChipKey;
            a.target = Chip;
            a.key = chipKeys[below(int(std::size(chipKeys)))];
        } else if (roll < 96) {
            a.kind = Kind::ChipPopup;
            a.target = Chip;
            a.amount = below(2);
        } else {
            // One in 25 actions is about the sheet: seldom opened, closed or drawn, often set.
            const int sheetRoll = below(100);
            if (sheetRoll < 8) {
                a.kind = Kind::OpenSheet;
            } else if (sheetRoll < 12) {
                a.kind = Kind::CloseSheet;
            } else if (sheetRoll < 24) {
                a.kind = Kind::BackToWindow;
            } else if (sheetRoll < 28) {
                a.kind = Kind::PaintSheet;
            } else {
                a.kind = Kind::SheetControl;
                a.target = below(interaction::SheetControlCount);
                a.amount = below(50);
                const QStringList &texts = interaction::sheetTexts(a.target);
                a.text = texts.at(below(int(texts.size())));
            }
        }
        return a;
    }

private:
    std::mt19937_64 m_rng;
};

// Removes chunks, then single actions, for as long as the sequence still fails
// (delta debugging). Gives up refining after maxRuns replays.
template <typename T>
QList<T> shrinkFailure(
    QList<T> items, const std::function<bool(const QList<T> &)> &fails, int maxRuns = 400)
{
    int runs = 0;
    using Size = decltype(items.size()); // int in Qt 5, qsizetype in Qt 6
    Size chunk = items.size() / 2;
    while (chunk >= 1 && runs < maxRuns) {
        bool removed = false;
        for (Size start = 0; start < items.size() && runs < maxRuns;) {
            QList<T> candidate = items.mid(0, start) + items.mid(start + chunk);
            ++runs;
            if (!candidate.isEmpty() && fails(candidate)) {
                items = candidate;
                removed = true;
            } else {
                start += chunk;
            }
        }
        if (!removed)
            chunk /= 2;
    }
    return items;
}

// The dialog under test, shown and active, with its widgets by name.
class Session {
public:
    Session()
        : m_dialog(new Dialog)
    {
        for (int t = 0; t < TargetCount; ++t)
            m_widgets[t] = m_dialog->findChild<QWidget *>(QString::fromLatin1(kTargetNames[t]));
        m_dialog->show();
        m_ready = QTest::qWaitForWindowActive(m_dialog.get());
        m_size = m_dialog->size();
        auto noteComputation = [this] {
            m_computed = true;
        };
        QObject::connect(field(Freq), qOverload<double>(&QDoubleSpinBox::valueChanged),
            m_dialog.get(), noteComputation);
        QObject::connect(field(Duty), qOverload<double>(&QDoubleSpinBox::valueChanged),
            m_dialog.get(), noteComputation);
        QObject::connect(chip(), qOverload<int>(&QComboBox::currentIndexChanged), m_dialog.get(),
            noteComputation);
    }

    bool ready() const { return m_ready; }
    QDoubleSpinBox *field(int t) const { return static_cast<QDoubleSpinBox *>(m_widgets[t]); }
    QComboBox *chip() const { return static_cast<QComboBox *>(m_widgets[Chip]); }
    Dialog *dialog() const { return m_dialog.get(); }

    void perform(const Action &a)
    {
        switch (a.kind) {
        case Kind::Type:
            QTest::keyClicks(focused(), a.text);
            break;
        case Kind::Key:
            QTest::keyClick(focused(), Qt::Key(a.key), Qt::KeyboardModifiers(a.modifiers));
            break;
        case Kind::ReplaceTyping:
            QTest::keyClick(focused(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(focused(), a.text);
            break;
        case Kind::Paste:
            clickAt(m_widgets[a.target], 100);
            if (a.amount)
                QTest::keyClick(focused(), Qt::Key_A, Qt::ControlModifier);
            QGuiApplication::clipboard()->setText(a.text);
            QTest::keyClick(focused(), Qt::Key_V, Qt::ControlModifier);
            break;
        case Kind::Click:
            clickAt(m_widgets[a.target], a.amount);
            break;
        case Kind::Wheel:
            wheel(m_widgets[a.target], a.amount);
            break;
        case Kind::ChipKey:
            chip()->setFocus(Qt::TabFocusReason);
            QTest::keyClick(chip(), Qt::Key(a.key));
            break;
        case Kind::ChipPopup:
            pickFromPopup(a.amount);
            break;
        case Kind::OpenSheet:
            backToWindow();
            QTest::keyClick(focused(), Qt::Key_D, Qt::ControlModifier);
            break;
        case Kind::SheetControl:
            if (sheet())
                interaction::performOnSheet(sheet(), a.target, a.amount, a.text);
            break;
        case Kind::CloseSheet:
            if (sheet())
                sheet()->close();
            break;
        case Kind::BackToWindow:
            backToWindow();
            break;
        case Kind::PaintSheet:
            if (sheet() && sheet()->isVisible())
                sheet()->grab();
            break;
        }
    }

    tamberlo::gui::DesignSheet *sheet() const
    {
        const auto *link = m_dialog->findChild<tamberlo::gui::SheetLink *>();
        return link ? link->sheet() : nullptr;
    }

    // Empty when all holds, else what does not.
    QString violation() const
    {
        const int chipIndex = chip()->currentIndex();
        const tamberlo::FamilyTraits &limits
            = tamberlo::familyTraits(tamberlo::familyFromIndex(chipIndex));
        const double maxima[] = { limits.maxFrequencyHz / 1000.0, limits.maxDutyPercent };
        for (int t : { Freq, Duty }) {
            const double v = field(t)->value();
            if (v != std::floor(v) || v < 0.0 || v > maxima[t] || field(t)->maximum() != maxima[t])
                return QStringLiteral("%1 holds %2 (maximum %3, chip %4)")
                    .arg(QLatin1String(kTargetNames[t]))
                    .arg(v, 0, 'g', 17)
                    .arg(field(t)->maximum())
                    .arg(chipIndex);
        }

        // Spin boxes show no group separators. Before any change the results still show
        // the form's zeros.
        QLocale locale;
        locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
        QString expectRt = locale.toString(0.0, 'f', 1) + kOhm;
        QString expectCt = locale.toString(0.0, 'f', 2) + QStringLiteral("nF");
        if (m_computed) {
            const tamberlo::TimingParts parts
                = tamberlo::computeTiming(field(Freq)->value() * 1000.0, field(Duty)->value(),
                    tamberlo::familyFromIndex(chipIndex));
            const bool real = tamberlo::isRealizable(parts);
            expectRt = (real ? locale.toString(parts.rtOhm / 1000.0, 'f', 1) : QString()) + kOhm;
            expectCt = (real ? locale.toString(parts.ctFarad * 1000000000.0, 'f', 2) : QString())
                + QStringLiteral("nF");
        }
        if (field(Rt)->text() != expectRt || field(Ct)->text() != expectCt)
            return QStringLiteral("results show \"%1\" and \"%2\", expected \"%3\" and \"%4\" "
                                  "for %5 kHz, %6 %, chip %7")
                .arg(field(Rt)->text(), field(Ct)->text(), expectRt, expectCt)
                .arg(field(Freq)->value())
                .arg(field(Duty)->value())
                .arg(chipIndex);
        if (m_dialog->size() != m_size)
            return QStringLiteral("the window changed size");
        if (!m_dialog->isVisible())
            return QStringLiteral("the window closed");
        if (m_inactive)
            return QStringLiteral("the window could not be activated");
        // Where the field is being edited, its text shows digits or nothing, never a sign,
        // a point or a word the field cannot hold.
        for (int t : { Freq, Duty }) {
            const QString number = field(t)->text().chopped(field(t)->suffix().size());
            for (const QChar c : number)
                if (!c.isDigit())
                    return QStringLiteral("%1 shows \"%2\"")
                        .arg(QLatin1String(kTargetNames[t]), field(t)->text());
        }
        const auto *rtField = field(Rt);
        const auto *ctField = field(Ct);
        const bool numbers = m_computed && !rtField->text().startsWith(kOhm)
            && !ctField->text().startsWith(QLatin1String("nF"));
        return interaction::sheetViolation(sheet(),
            { chipIndex, field(Freq)->value(), field(Duty)->value(), numbers, rtField->value(),
                ctField->value() });
    }

private:
    // The user clicks the window: it is the active one, the keys go there.
    void backToWindow()
    {
        m_dialog->activateWindow();
        m_inactive = !QTest::qWaitForWindowActive(m_dialog.get());
    }

    QWidget *focused() const
    {
        QWidget *w = QApplication::focusWidget();
        return w ? w : m_dialog.get();
    }

    // A real click lands on the innermost widget under the pointer.
    static void clickAt(QWidget *w, int percent)
    {
        const QPoint pos(qBound(1, w->width() * percent / 100, w->width() - 2), w->height() / 2);
        QWidget *child = w->childAt(pos);
        QWidget *receiver = child ? child : w;
        QTest::mouseClick(receiver, Qt::LeftButton, {}, receiver->mapFrom(w, pos));
    }

    static void wheel(QWidget *w, int delta)
    {
        const QPointF pos = QRectF(w->rect()).center();
        QWheelEvent event(pos, QPointF(w->mapToGlobal(pos.toPoint())), QPoint(), QPoint(0, delta),
            Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &event);
    }

    // Opens the popup with a click, moves to the item with the arrow keys and takes it
    // with Return. (Synthetic clicks on an item are not reliable across Qt versions.)
    void pickFromPopup(int index)
    {
        QTest::mouseClick(chip(), Qt::LeftButton);
        QAbstractItemView *view = chip()->view();
        if (!view->isVisible())
            return;
        const int steps = index - view->currentIndex().row();
        for (int i = 0; i < std::abs(steps); ++i)
            QTest::keyClick(view, steps > 0 ? Qt::Key_Down : Qt::Key_Up);
        QTest::keyClick(view, Qt::Key_Return);
    }

    std::unique_ptr<Dialog> m_dialog;
    QWidget *m_widgets[TargetCount] = {};
    QSize m_size;
    bool m_ready = false;
    bool m_computed = false;
    bool m_inactive = false; // the window did not become active again
};

struct Outcome {
    int failedAt = -1; // index of the action after which a check failed
    QString why;
};

Outcome replay(const QList<Action> &actions)
{
    Session session;
    if (!session.ready())
        return { 0, QStringLiteral("the window never became active") };
    for (int i = 0; i < actions.size(); ++i) {
        session.perform(actions.at(i));
        const QString why = session.violation();
        if (!why.isEmpty())
            return { i, why };
    }
    return {};
}

// The offscreen platform warns at every popup that it cannot raise windows or grab the
// keyboard; thousands of those lines would bury a real failure.
QtMessageHandler g_testHandler = nullptr;

void dropOffscreenNoise(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("This plugin does not support")))
        return;
    g_testHandler(type, context, message);
}

quint64 seedFromEnvironment()
{
    bool ok = false;
    const quint64 seed = qEnvironmentVariable("TAMBERLO_INTERACTION_SEED").toULongLong(&ok);
    return ok ? seed : kDefaultSeed;
}

int stepsFromEnvironment()
{
    bool ok = false;
    const int steps = qEnvironmentVariableIntValue("TAMBERLO_INTERACTION_STEPS", &ok);
    return ok && steps > 0 ? steps : kDefaultSteps;
}

} // namespace

class tst_Interaction : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void randomSession_data();
    void randomSession();
    void checkerSeesAWrongResult();
    void shrinkKeepsOnlyWhatFails_data();
    void shrinkKeepsOnlyWhatFails();
};

void tst_Interaction::initTestCase()
{
    g_testHandler = qInstallMessageHandler(dropOffscreenNoise);
}

void tst_Interaction::init()
{
    QLocale::setDefault(QLocale::c());
}

void tst_Interaction::randomSession_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::newRow("C locale") << QLocale::c();
    QTest::newRow("German locale, decimal comma") << QLocale(QLocale::German, QLocale::Germany);
}

void tst_Interaction::randomSession()
{
    QFETCH(QLocale, locale);
    QLocale::setDefault(locale);
    const quint64 seed = seedFromEnvironment();
    const int steps = stepsFromEnvironment();
    Generator generator(seed);
    QList<Action> actions;
    actions.reserve(steps);
    for (int i = 0; i < steps; ++i)
        actions.append(generator.next());

    const Outcome outcome = replay(actions);
    if (outcome.failedAt < 0)
        return;

    const QList<Action> failing = actions.mid(0, outcome.failedAt + 1);
    const QList<Action> shortest = shrinkFailure<Action>(
        failing, [](const QList<Action> &candidate) { return replay(candidate).failedAt >= 0; });
    QString report
        = QStringLiteral("seed %1 (TAMBERLO_INTERACTION_SEED=%1), %6: %2 after action %3.\n"
                         "Shortest sequence that fails (%4 actions): %5\n")
              .arg(seed)
              .arg(outcome.why)
              .arg(outcome.failedAt + 1)
              .arg(shortest.size())
              .arg(replay(shortest).why)
              .arg(locale.name());
    for (int i = 0; i < shortest.size(); ++i)
        report += QStringLiteral("  %1. %2\n").arg(i + 1).arg(shortest.at(i).describe());
    QFAIL(qPrintable(report));
}

// A result field changed behind the dialog's back must not go unnoticed.
void tst_Interaction::checkerSeesAWrongResult()
{
    Session session;
    QVERIFY(session.ready());
    QVERIFY(session.violation().isEmpty());
    session.perform({ Kind::ReplaceTyping, Freq, 0, 0, 0, QStringLiteral("100") });
    QVERIFY2(session.violation().isEmpty(), qPrintable(session.violation()));
    session.field(Rt)->setValue(1.0);
    QVERIFY(session.violation().startsWith(QStringLiteral("results show")));
}

void tst_Interaction::shrinkKeepsOnlyWhatFails_data()
{
    QTest::addColumn<QList<int>>("items");
    QTest::addColumn<QList<int>>("expected");
    // The stand-in fault: a 3 somewhere before a 7.
    QTest::newRow("pair far apart")
        << QList<int> { 1, 3, 4, 5, 6, 2, 8, 7, 9 } << QList<int> { 3, 7 };
    QTest::newRow("already minimal") << QList<int> { 3, 7 } << QList<int> { 3, 7 };
    QTest::newRow("many decoys") << QList<int> { 7, 7, 3, 3, 1, 7, 3 } << QList<int> { 3, 7 };
}

void tst_Interaction::shrinkKeepsOnlyWhatFails()
{
    QFETCH(QList<int>, items);
    QFETCH(QList<int>, expected);
    const auto fails = [](const QList<int> &list) {
        const auto three = list.indexOf(3);
        return three >= 0 && list.indexOf(7, three) > three;
    };
    QCOMPARE(shrinkFailure<int>(items, fails), expected);
}

QTEST_MAIN(tst_Interaction)
#include "tst_interaction.moc"
