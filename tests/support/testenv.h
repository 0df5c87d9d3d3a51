// Test helpers shared by every test program.
//
//   TestEnv::reset()  the program's start-up state: no windows, fresh shared state, an empty
//                     settings store, a fresh empty working folder, scripted dialogs, the
//                     real clock and generator, EndProcess recorded instead of ending.
//   TestEnv::resetState() the same without windows, for the tests of the window-free core
//                     (they link poronami_testcore, not the screens).
//   TestEnv::dialogs() the scripted dialogs: queue answers before the action, then read
//                     back what was asked.
#pragma once

#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/random.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

class QPrinter;

// One question the program asked through the dialog seam.
struct Asked {
    enum class Kind { Message, File, Color, Print, Column };
    Kind kind = Kind::Message;
    // Message boxes.
    QString text;
    QString title;
    Platform::MsgIcon icon = Platform::MsgIcon::Information;
    Platform::MsgButtons buttons = Platform::MsgButtons::Ok;
    // File dialogs: the settings as shown.
    Platform::FileDialogSpec file;
    // Colour dialog.
    quint32 initialColor = 0;
    // Column choice.
    Platform::ColumnChoiceSpec column;
    // The window that owned the question.
    QWidget* owner = nullptr;
};

class ScriptedDialogs final : public Platform::DialogProvider {
public:
    // Scripted answers, used in order; each must match the kind of the question asked.
    void answerMessage(Platform::Answer answer);
    // An empty path cancels the dialog; filterIndex >= 0 is the filter chosen in it (otherwise
    // the one it opened with).
    void answerFile(const QString& path, int filterIndex = -1);
    void answerColor(std::optional<quint32> bgr);
    // The column chosen (0-based); nullopt cancels the choice.
    void answerColumn(std::optional<int> column);
    // The configure function may set the printer up (PDF output file, copies) before the
    // dialog "returns"; accept = false cancels it.
    void answerPrint(bool accept, std::function<void(QPrinter*)> configure = {});
    // Runs a function in place of the next answer of any kind (for instance to look at the
    // screens while a question is open); its result is the answer.
    void answerWith(std::function<Platform::Answer(const Asked&)> fn);

    QList<Asked> asked;     // every question, in order
    QStringList unexpected; // questions that had no (matching) scripted answer
    int pendingAnswers() const { return int(m_answers.size()); }
    void clear();

    // Only the message boxes, in order.
    QList<Asked> messages() const;

    Platform::Answer messageBox(QWidget* owner, const QString& text, Platform::MsgButtons buttons,
                                Platform::MsgIcon icon, const QString& title) override;
    QString fileDialog(QWidget* owner, Platform::FileDialogSpec& spec) override;
    std::optional<quint32> colorDialog(QWidget* owner, quint32 initial) override;
    bool printDialog(QWidget* owner, QPrinter* printer) override;
    std::optional<int> columnChoice(QWidget* owner,
                                    const Platform::ColumnChoiceSpec& spec) override;

private:
    struct FileAnswer {
        QString path;
        int filterIndex;
    };
    struct PrintAnswer {
        bool accept;
        std::function<void(QPrinter*)> configure;
    };
    using Any = std::function<Platform::Answer(const Asked&)>;
    struct ColumnAnswer {
        std::optional<int> column;
    };
    using Scripted = std::variant<Platform::Answer, FileAnswer, std::optional<quint32>, PrintAnswer,
                                  Any, ColumnAnswer>;
    std::optional<Scripted> take(const Asked& question);
    std::vector<Scripted> m_answers;
};

class FixedClock final : public Platform::Clock {
public:
    QDateTime time = QDateTime(QDate(2007, 3, 4), QTime(12, 5));
    QDateTime now() const override { return time; }
};

// Returns the given values in turn (then 0), and counts the re-seeds.
class ScriptedRandom final : public Platform::RandomSource {
public:
    std::vector<float> values;
    std::size_t position = 0;
    int seeds = 0;
    void seedFromClock() override { ++seeds; }
    float next() override { return position < values.size() ? values[position++] : 0.0f; }
};

namespace TestEnv {

void reset();
// Everything reset() does but the windows: links without the screens.
void resetState();
ScriptedDialogs& dialogs();
// How many times the program asked to end the process since the last reset.
int endProcessCalls();
// The working folder made by the last reset.
QString workFolder();
// Deletes every top-level window at once (not in poronami_testcore).
void destroyAllWindows();
// The folder of the test fixtures (tests/data).
QString dataPath(const QString& name);

// Before the application is made: its windows open on the offscreen screen described in
// tests/data/`screenFile`, at `scaleFactor` (QT_SCALE_FACTOR) when given.
void useScreen(const char* screenFile, const char* scaleFactor = nullptr);

// The class's roster becomes these names, in this order (through the class model).
void setMembers(const QStringList& names);
// The condition of seat `seat` in the class's draft (through the class model).
void setDraftCondition(int seat, const QString& text);

} // namespace TestEnv

// QTEST_MAIN with the test's windows on the given offscreen screen (see TestEnv::useScreen).
#define PORONAMI_TEST_MAIN_ON_SCREEN(TestObject, ...)                                              \
    int main(int argc, char** argv)                                                                \
    {                                                                                              \
        TestEnv::useScreen(__VA_ARGS__);                                                           \
        QApplication app(argc, argv);                                                              \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                   \
        TestObject tc;                                                                             \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }

// What was asked, in one line, for failure messages.
QString describe(const Asked& asked);
// Lets Qt Test print what was asked.
char* toString(const Asked& asked);
