/*
 * Replaces the program's dialogs with a scripted queue and gives each test a fresh state to start
 * from. A test calls resetState, queues answers with the answer methods, then runs the program
 * code; each dialog call records its question, takes the front answer and returns without showing
 * a window. A question with no answer, or one of the wrong kind, is noted in unexpected and mostly
 * treated as cancelled. One Globals object holds the script, the temporary folders and the count
 * of end-process calls, and the functions in TestEnv all work on that or on the program's own
 * model.
 */
#include "support/testenv.h"

#include "core/classmodel.h"
#include "core/module1.h"
#include "platform/process.h"
#include "platform/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

void ScriptedDialogs::answerMessage(Platform::Answer answer)
{
    m_answers.emplace_back(answer);
}
void ScriptedDialogs::answerFile(const QString& path, int filterIndex)
{
    m_answers.emplace_back(FileAnswer{path, filterIndex});
}
void ScriptedDialogs::answerColor(std::optional<quint32> bgr)
{
    m_answers.emplace_back(bgr);
}
void ScriptedDialogs::answerPrint(bool accept, std::function<void(QPrinter*)> configure)
{
    m_answers.emplace_back(PrintAnswer{accept, std::move(configure)});
}
void ScriptedDialogs::answerColumn(std::optional<int> column)
{
    // The struct keeps a column choice apart from a colour, which is stored as a bare optional.
    m_answers.emplace_back(ColumnAnswer{column});
}
void ScriptedDialogs::answerWith(std::function<Platform::Answer(const Asked&)> fn)
{
    m_answers.emplace_back(Any(std::move(fn)));
}

void ScriptedDialogs::clear()
{
    asked.clear();
    unexpected.clear();
    m_answers.clear();
}

QList<Asked> ScriptedDialogs::messages() const
{
    QList<Asked> out;
    for (const Asked& a : asked)
        if (a.kind == Asked::Kind::Message)
            out << a;
    return out;
}

std::optional<ScriptedDialogs::Scripted> ScriptedDialogs::take(const Asked& question)
{
    // The question is recorded even when no answer is left. An answer is used up whether or not
    // its kind fits, so one mismatch does not shift the later answers: the second question still
    // gets the second answer.
    asked << question;
    if (m_answers.empty()) {
        unexpected << describe(question);
        return std::nullopt;
    }
    Scripted next = m_answers.front();
    m_answers.erase(m_answers.begin());
    return next;
}

Platform::Answer ScriptedDialogs::messageBox(QWidget* owner, const QString& text,
                                             Platform::MsgButtons buttons, Platform::MsgIcon icon,
                                             const QString& title)
{
    Asked q;
    q.kind = Asked::Kind::Message;
    q.text = text;
    q.title = title;
    q.icon = icon;
    q.buttons = buttons;
    q.owner = owner;
    const auto a = take(q);
    if (!a)
        return Platform::Answer::Cancel;
    if (auto* answer = std::get_if<Platform::Answer>(&*a))
        return *answer;
    // The function gets the full question and may choose its answer from the text or buttons.
    if (auto* fn = std::get_if<Any>(&*a))
        return (*fn)(q);
    unexpected << QStringLiteral("message box answered with another kind: ") + text;
    return Platform::Answer::Cancel;
}

QString ScriptedDialogs::fileDialog(QWidget* owner, Platform::FileDialogSpec& spec)
{
    Asked q;
    q.kind = Asked::Kind::File;
    // Recorded before the filter index can change below, so asked shows the dialog as the program
    // requested it.
    q.file = spec;
    q.title = spec.title;
    q.owner = owner;
    const auto a = take(q);
    if (!a)
        return QString();
    if (auto* file = std::get_if<FileAnswer>(&*a)) {
        // A negative index leaves the program's own filter choice in spec untouched.
        if (file->filterIndex >= 0)
            spec.filterIndex = file->filterIndex;
        return file->path;
    }
    // The function can inspect the question, but its Answer is dropped and no path is returned.
    if (auto* fn = std::get_if<Any>(&*a)) {
        (*fn)(q);
        return QString();
    }
    unexpected << QStringLiteral("file dialog answered with another kind: ") + spec.title;
    return QString();
}

std::optional<quint32> ScriptedDialogs::colorDialog(QWidget* owner, quint32 initial)
{
    Asked q;
    q.kind = Asked::Kind::Color;
    q.initialColor = initial;
    q.owner = owner;
    const auto a = take(q);
    if (!a)
        return std::nullopt;
    // The scripted value may itself be nullopt, which plays a cancelled dialog without adding to
    // unexpected.
    if (auto* c = std::get_if<std::optional<quint32>>(&*a))
        return *c;
    unexpected << QStringLiteral("colour dialog answered with another kind");
    return std::nullopt;
}

bool ScriptedDialogs::printDialog(QWidget* owner, QPrinter* printer)
{
    Asked q;
    q.kind = Asked::Kind::Print;
    q.owner = owner;
    const auto a = take(q);
    if (!a)
        return false;
    if (auto* p = std::get_if<PrintAnswer>(&*a)) {
        // The printer is set up even when accept is false, and before the program gets control
        // back.
        if (p->configure)
            p->configure(printer);
        return p->accept;
    }
    unexpected << QStringLiteral("print dialog answered with another kind");
    return false;
}

std::optional<int> ScriptedDialogs::columnChoice(QWidget* owner,
                                                 const Platform::ColumnChoiceSpec& spec)
{
    Asked q;
    q.kind = Asked::Kind::Column;
    q.title = spec.title;
    q.text = spec.prompt;
    q.column = spec;
    q.owner = owner;
    const auto a = take(q);
    if (!a)
        return std::nullopt;
    if (auto* c = std::get_if<ColumnAnswer>(&*a))
        return c->column;
    // A function answering OK takes the column offered.
    if (auto* fn = std::get_if<Any>(&*a)) {
        if ((*fn)(q) == Platform::Answer::Ok)
            return spec.initial;
        return std::nullopt;
    }
    unexpected << QStringLiteral("column choice answered with another kind");
    return std::nullopt;
}

QString describe(const Asked& asked)
{
    QString s;
    switch (asked.kind) {
    case Asked::Kind::Message:
        s = QStringLiteral("message \"%1\" title \"%2\" icon %3 buttons %4")
                .arg(asked.text, asked.title)
                .arg(int(asked.icon))
                .arg(int(asked.buttons));
        break;
    case Asked::Kind::File:
        s = QStringLiteral("file dialog \"%1\" filter \"%2\"")
                .arg(asked.file.title, Platform::JoinFilter(asked.file.filters));
        break;
    case Asked::Kind::Color:
        s = QStringLiteral("colour dialog");
        break;
    case Asked::Kind::Print:
        s = QStringLiteral("print dialog");
        break;
    case Asked::Kind::Column:
        s = QStringLiteral("column choice \"%1\" of %2")
                .arg(asked.title, asked.column.columns.join(QLatin1Char('|')));
        break;
    }
    return s;
}

char* toString(const Asked& asked)
{
    // The copy is allocated with new[], as QTest expects of a toString function; whoever receives
    // it must release it with delete[].
    return qstrdup(describe(asked).toUtf8().constData());
}

namespace TestEnv {

namespace {

struct Globals {
    // Both folders are held by pointer so that they are made in resetState, not when the object is
    // first reached.
    std::unique_ptr<QTemporaryDir> settingsRoot;
    std::unique_ptr<QTemporaryDir> work;
    ScriptedDialogs dialogs;
    int endCalls = 0;
};

Globals& g()
{
    static Globals globals;
    return globals;
}

} // namespace

void resetState()
{
    Globals& globals = g();
    // Done once per process: the settings folder and locale stay the same over later resets. The
    // paths are set before ClearSettings because QSettings objects opened earlier would not follow
    // them.
    if (!globals.settingsRoot) {
        globals.settingsRoot = std::make_unique<QTemporaryDir>();
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                           globals.settingsRoot->path());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           globals.settingsRoot->path());
        QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    }
    Module1::ResetState();
    Platform::ClearSettings(Module1::ProgramTitle);
    Module1::state.SettingsApp = Module1::ProgramTitle;
    Module1::state.SettingsSection = Module1::SettingsSection;

    // Replacing the old QTemporaryDir removes its folder and files, so a path kept from before a
    // reset is no longer valid.
    globals.work = std::make_unique<QTemporaryDir>();
    QDir::setCurrent(globals.work->path());

    globals.dialogs.clear();
    // The provider is the same object on every reset, so a reference from dialogs() stays good;
    // just its contents are cleared.
    Platform::SetDialogProvider(&globals.dialogs);
    Platform::SetClock(nullptr);
    Platform::SetRandomSource(nullptr);
    globals.endCalls = 0;
    // The handler counts the call and returns, so the code after an end-of-program request goes on
    // running in the test.
    Platform::SetEndProcessHandler([] { ++g().endCalls; });
}

ScriptedDialogs& dialogs()
{
    return g().dialogs;
}
int endProcessCalls()
{
    return g().endCalls;
}
QString workFolder()
{
    // Null until the first resetState.
    return g().work ? g().work->path() : QString();
}
QString dataPath(const QString& name)
{
    return QStringLiteral(PORONAMI_TEST_DATA) + QLatin1Char('/') + name;
}

void useScreen(const char* screenFile, const char* scaleFactor)
{
    // Qt reads these variables when the application object is built, so this must be called before
    // that. A null scaleFactor leaves any value already in the environment as it is.
    qputenv("QT_QPA_PLATFORM",
            "offscreen:configfile=" + dataPath(QString::fromLatin1(screenFile)).toLocal8Bit());
    if (scaleFactor)
        qputenv("QT_SCALE_FACTOR", scaleFactor);
}

void setMembers(const QStringList& names)
{
    ClassModel& model = TheClass();
    // The list is replaced, not extended; members are then added in the order of names.
    model.clearMembers();
    for (const QString& name : names)
        model.addMember(name);
}

void setDraftCondition(int seat, const QString& text)
{
    // Works on a copy and stores the whole draft back, so the other seats keep their texts. The
    // seat number is the index itself, so seat 3 is draft[3] with no shift by one.
    NumberedTexts draft = TheClass().conditionDraft();
    draft[std::size_t(seat)] = text;
    TheClass().setConditionDraft(draft);
}

} // namespace TestEnv
