/*
 * Builds the window in which a class's names are typed seat by seat, and turns them into a roster
 * file. The constructor lays out a caption and a NameField per seat; an event filter on the fields
 * handles focus colours, Enter and the CAPS panel. Saving runs from the fields through the
 * ClassModel roster, the checks and the file dialog to the file and its seat rules, then opens the
 * conditions screen; a repeated name, a cancelled dialog or a failed roster write leaves the
 * editor open. Flags in Module1::state link the commands: RosterEdited, NoMembersEntered and
 * EditorFromFile steer cancelling, ReportAsModified the message after a save.
 */
#include "rosters/touroku.h"

#include "core/classmodel.h"
#include "core/commands.h"
#include "core/module1.h"
#include "core/rosters/dialogsettings.h"
#include "core/rosters/rosterfile.h"
#include "core/rosters/rostertable.h"
#include "core/seatrules/rulesinuse.h"
#include "info/about.h"
#include "info/htmlhelp.h"
#include "platform/accessibility.h"
#include "platform/colors.h"
#include "platform/fonts.h"
#include "platform/forms.h"
#include "platform/textfile.h"
#include "platform/twips.h"
#include "rosters/seatwidgets.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QMenuBar>
#include <QToolBar>

namespace {

// Colours are written blue byte first, for Platform::FromBgr. These four have equal blue and red
// bytes and would look the same in either order; a new one may not, for example pure red is
// 0x0000FF here.
constexpr quint32 BackColor = 0x008000;
constexpr quint32 FieldColor = 0x00C000;
constexpr quint32 FocusColor = 0xC0FFC0;
constexpr quint32 DeskColor = 0x00FF00;

constexpr int HelpContext = 10020;

QString fontName()
{
    return QStringLiteral("ＭＳ Ｐゴシック");
}

} // namespace

// m_room is the editor's own copy, so the number and places of the fields stay as built even if
// the class is given another room while the editor is open.
TOUROKU::TOUROKU() : m_room(TheClass().room())
{
    using Platform::TwipsRect;
    setWindowTitle(QStringLiteral("登録・修正"));
    // No control box: the editor is left only through its own commands.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    CommonDialog1 = RosterDialogs::EditorSaveDialog();

    auto* fileMenu = menuBar()->addMenu(QStringLiteral("ﾌｧｲﾙ(&F)"));
    mnuNewFile = fileMenu->addAction(QStringLiteral("新規登録・修正(&S)..."));
    mnuCancel = fileMenu->addAction(QStringLiteral("取消・了解(&X)"));
    auto* helpMenu = menuBar()->addMenu(QStringLiteral("ﾍﾙﾌﾟ(&H)"));
    mnuHelpContext_KeyWord[0] = helpMenu->addAction(QStringLiteral("ﾄﾋﾟｯｸの検索(&H)"));
    mnuHelpContext_KeyWord[0]->setShortcut(QKeySequence(Qt::Key_F1));
    mnuHelpContext_KeyWord[1] = helpMenu->addAction(QStringLiteral("当該ﾍﾙﾌﾟ(&C)"));
    helpMenu->addSeparator();
    mnuVersion = helpMenu->addAction(QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報(&A)..."));

    // The client area below the menu bar.
    auto* client = new QWidget(this);
    const RoomLayout seatLayout(m_room, SeatScreenKind::RosterEditor);
    // The size has to be fixed before the toolbar and status strips are made, because both are
    // placed by the client area's size.
    client->setFixedSize(Platform::TwipsSize(seatLayout.ClientSize()));
    client->setAutoFillBackground(true);
    QPalette pal = client->palette();
    pal.setColor(QPalette::Window, Platform::FromBgr(BackColor));
    client->setPalette(pal);
    setCentralWidget(client);

    QList<QAction*> buttons;
    Toolbar1 =
        MakeToolStrip(client,
                      {{QString(), QString()},
                       {QStringLiteral(":/touroku/save.svg"), QStringLiteral(" 新規登録・修正 ")},
                       {QStringLiteral(":/touroku/cancel.svg"), QStringLiteral(" 取消・了解  ")},
                       {QString(), QString()},
                       {QStringLiteral(":/touroku/about.svg"), QStringLiteral(" ﾊﾞｰｼﾞｮﾝ情報 ")},
                       {QStringLiteral(":/touroku/help.svg"), QStringLiteral(" 当該ﾍﾙﾌﾟ ")}},
                      &buttons);
    // Shifts the list, which counts from 0, to positions counted from 1. Separators take a
    // position too, so save is 2, cancel 3, version 5 and help 6, and the connections below rely
    // on these numbers. Adding a button in the middle means renumbering them and enlarging the
    // array.
    for (int i = 0; i < buttons.size(); ++i)
        Toolbar1Button[std::size_t(i + 1)] = buttons[i];

    // The fixed widths add up to 9450 twips; whatever ExtraWidth adds goes to the text panel
    // alone, so the key and clock panels keep their width.
    StatusBar1 = new StatusStrip(client, {5850 + seatLayout.ExtraWidth(), 700, 700, 1100, 1100});

    const QFont font = Platform::UiFont(fontName(), 12);
    const int seats = m_room.SeatCount();
    Text1.resize(std::size_t(seats));
    Label1.resize(std::size_t(seats));
    // i is the field index from 0, while RoomLayout and the captions count seats from 1, hence the
    // i + 1 in each call.
    for (int i = 0; i < seats; ++i) {
        auto* caption = new QLabel(QStringLiteral("No.%1").arg(i + 1), client);
        caption->setGeometry(TwipsRect(seatLayout.NumberCaption(i + 1)));
        caption->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        caption->setFont(font);
        QPalette captionPal = caption->palette();
        captionPal.setColor(QPalette::WindowText, Qt::white);
        caption->setPalette(captionPal);
        Label1[std::size_t(i)] = caption;

        auto* field = new NameField(client);
        field->setGeometry(TwipsRect(seatLayout.SeatBox(i + 1)));
        field->setFont(font);
        field->installEventFilter(this);
        Platform::NameBySeatCaption(field, caption);
        // Stored before paintField, which looks the field up in Text1. The event filter also finds
        // fields there, so an event arriving earlier would just pass through to the base class.
        Text1[std::size_t(i)] = field;
        paintField(i, false);
        // textChanged, unlike textEdited, also fires when the program changes a text. Filling or
        // clearing fields through SetSeatText or ClearSeats therefore sets RosterEdited as well,
        // and code that loads a roster has to reset the flag afterwards if the names are to count
        // as unedited.
        connect(field, &QLineEdit::textChanged, this, [] { Module1::state.RosterEdited = 1; });
        // i is captured by value, so each field passes its own index as the place where the paste
        // starts.
        field->pasteSeveralLines = [this, i](const QString& text) { PasteNames(i, text); };
    }
    // Links each field to the next one in seat order; the last has no successor, so the loop stops
    // one short.
    for (int i = 0; i + 1 < seats; ++i)
        setTabOrder(Text1[std::size_t(i)], Text1[std::size_t(i + 1)]);

    Label3 = new QLabel(QStringLiteral("教     卓"), client);
    Label3->setGeometry(TwipsRect(seatLayout.Desk()));
    Label3->setAlignment(Qt::AlignCenter);
    Label3->setFrameStyle(QFrame::Box | QFrame::Plain);
    Label3->setFont(font);
    Label3->setAutoFillBackground(true);
    QPalette deskPal = Label3->palette();
    deskPal.setColor(QPalette::Window, Platform::FromBgr(DeskColor));
    deskPal.setColor(QPalette::WindowText, Qt::black);
    Label3->setPalette(deskPal);

    connect(mnuNewFile, &QAction::triggered, this, &TOUROKU::mnuNewFile_Click);
    connect(Toolbar1Button[2], &QAction::triggered, this, &TOUROKU::mnuNewFile_Click);
    connect(mnuCancel, &QAction::triggered, this, &TOUROKU::mnuCancel_Click);
    connect(Toolbar1Button[3], &QAction::triggered, this, &TOUROKU::mnuCancel_Click);
    connect(mnuVersion, &QAction::triggered, this, [] { ShowAbout(); });
    connect(Toolbar1Button[5], &QAction::triggered, this, [] { ShowAbout(); });
    connect(mnuHelpContext_KeyWord[0], &QAction::triggered, this, [this] { help(0); });
    connect(mnuHelpContext_KeyWord[1], &QAction::triggered, this, [this] { help(1); });
    connect(Toolbar1Button[6], &QAction::triggered, this, [this] { help(1); });

    // The clock panels are renewed every 33 seconds, so they can lag behind by up to that long.
    Timer1 = new QTimer(this);
    Timer1->setInterval(33000);
    connect(Timer1, &QTimer::timeout, this, &TOUROKU::Timer1_Timer);
    Timer1->start();

    // Window created: fixed outer size, clock panels.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // Comes after every child has its geometry and font, since it scales them together. A widget
    // added to the client area below this call would keep its full size where the room had to be
    // shrunk.
    FitOnScreen(client, Toolbar1);
    // Shows the stored texts at once; otherwise the panels would wait for the first timer tick.
    StatusBar1->SetClock(Module1::state.TodayText, Module1::state.NowText);
    // Relies on the room having at least one seat, as do the wrap-around calculations with
    // Text1.size() further down.
    Text1[0]->setFocus();
}

// The call has to go through a NameField pointer: QLineEdit::setText is not virtual, and through
// the base class the typing limit would apply. The index is not checked, so callers keep it from 0
// to the number of seats minus 1.
void TOUROKU::SetSeatText(int index, const QString& text)
{
    Text1[std::size_t(index)]->setText(text);
}

// Emptying a field that held a name counts as a change and sets RosterEdited through textChanged.
void TOUROKU::ClearSeats()
{
    for (NameField* field : Text1)
        field->setText(QString());
}

void TOUROKU::PasteNames(int index, const QString& clipboardText)
{
    const QStringList names = RosterTable::PastedNames(clipboardText);
    if (names.isEmpty())
        return;
    // Counts the starting field itself. With 40 seats and index 37 (No.38) three fields are left:
    // three names are accepted, four are refused.
    const int seatsLeft = int(Text1.size()) - index;
    if (names.size() > seatsLeft) {
        Platform::MsgBox(
            QStringLiteral("貼り付ける名前（%1人）が、No.%2 から後の席（%3席）より多いため、"
                           "貼り付けられません。")
                    .arg(names.size())
                    .arg(index + 1)
                    .arg(seatsLeft) +
                QLatin1Char('\r') +
                QStringLiteral("前の席から貼り付けるか、ｵﾌﾟｼｮﾝ(O) の 教室の広さ(W)... で席数を"
                               "増やして下さい。"),
            Platform::MsgButtons::Ok, Platform::MsgIcon::Stop, QStringLiteral("貼り付けの確認"),
            this);
        return;
    }
    // Reached only when all names fit, so a refused paste has not touched a field. Names already
    // in the fields are overwritten, and fields beyond the last pasted name keep theirs. In the
    // example of 40 seats, three names from index 37 end at the last seat and the focus wraps to
    // (37 + 3) % 40 = 0, the first field.
    for (int i = 0; i < names.size(); ++i)
        SetSeatText(index + i, names.at(i));
    // The focus goes to the field after the last name, ready for the next.
    Text1[std::size_t(index + names.size()) % Text1.size()]->setFocus(Qt::OtherFocusReason);
}

// The texts live in Module1::state; they are brought up to date there first and then copied into
// the panels.
void TOUROKU::Timer1_Timer()
{
    Module1::RefreshClockTexts();
    StatusBar1->SetClock(Module1::state.TodayText, Module1::state.NowText);
}

// Changes only two roles of the field's current palette, so the others stay as they are. The text
// is set black in both states to stay readable on either green.
void TOUROKU::paintField(int index, bool focused)
{
    NameField* field = Text1[std::size_t(index)];
    QPalette pal = field->palette();
    pal.setColor(QPalette::Base, Platform::FromBgr(focused ? FocusColor : FieldColor));
    pal.setColor(QPalette::Text, Qt::black);
    field->setPalette(pal);
}

bool TOUROKU::eventFilter(QObject* watched, QEvent* event)
{
    const auto found = std::find(Text1.begin(), Text1.end(), watched);
    // Objects that are not seat fields are left to the base class, so index below is always a
    // valid position in Text1.
    if (found == Text1.end())
        return QMainWindow::eventFilter(watched, event);
    const int index = int(found - Text1.begin());
    switch (event->type()) {
    case QEvent::FocusIn:
        paintField(index, true);
        break;
    case QEvent::FocusOut:
        paintField(index, false);
        break;
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        // A typed letter reveals the lock where the platform cannot report it: "A" without Shift
        // means it is on. Keys that type no letter give nullopt.
        StatusBar1->RefreshKeys(
            CapsFromKey(key->text(), key->modifiers().testFlag(Qt::ShiftModifier)));
        // Every key press switches the Japanese input method back on for the field.
        Text1[std::size_t(index)]->setAttribute(Qt::WA_InputMethodEnabled);
        // Enter moves on in seat order, from the last field back to the first. Returning true
        // keeps the key from the field itself.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            Text1[std::size_t(index + 1) % Text1.size()]->setFocus(Qt::TabFocusReason);
            return true;
        }
        break;
    }
    case QEvent::KeyRelease:
        // Caps Lock types no letter to judge by, so the panel is refreshed without a state from
        // the key.
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_CapsLock)
            StatusBar1->RefreshKeys();
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

// item is the position in mnuHelpContext_KeyWord: 0 for the topic search, 1 for the help on this
// screen, which the toolbar button also uses.
void TOUROKU::help(int item)
{
    ScreenHelp(this, item, HelpContext);
}

void TOUROKU::mnuNewFile_Click()
{
    Module1::State& s = Module1::state;
    ClassModel& model = TheClass();
    using Platform::MsgBox;
    using Platform::MsgButtons;
    using Platform::MsgIcon;

    // The non-empty fields in seat order become the class's roster; the names close up.
    Roster typed(model.capacity());
    // Fields holding A, nothing and B give a roster of A and B, so B becomes the second member
    // although it was typed at the third seat.
    for (NameField* field : Text1) {
        if (!field->text().isEmpty())
            typed.add(field->text());
    }
    // The class takes the typed names before the checks that follow, which read them back from the
    // model. When a later step stops the save, the model already holds these names though no file
    // has been written.
    model.replaceRoster(typed);
    // Whether any name was entered.
    s.NoMembersEntered = model.memberCount() == 0 ? 1 : 0;
    // No name: asked whether to enter some; otherwise the editor closes.
    if (s.NoMembersEntered == 1) {
        const auto answer =
            MsgBox(QStringLiteral("新規にメンバーが登録されていません。登録しますか？"),
                   MsgButtons::OkCancel, MsgIcon::Question, QStringLiteral("登録確認"), this);
        // OK clears the flag and leaves the editor open for typing, so a later cancel treats the
        // roster as if this attempt had not been made.
        if (answer == Platform::Answer::Ok)
            s.NoMembersEntered = 0;
        else
            Forms::Unload<TOUROKU>();
        return;
    }
    // A name twice, compared exactly: told, nothing saved.
    if (model.roster().hasRepeatedName()) {
        MsgBox(QStringLiteral("同じ氏名を登録しようとしました。"), MsgButtons::Ok, MsgIcon::Stop,
               QStringLiteral("登録者重複"), this);
        return;
    }
    // A name the roster file cannot hold is refused before anything is chosen or written.
    for (const QString& name : model.members()) {
        if (const auto bad = Platform::FindUnencodable(name)) {
            MsgBox(
                QStringLiteral("「%1」の「%2」は名簿ﾌｧｲﾙに保存できない文字です。").arg(name, *bad) +
                    QLatin1Char('\r') + QStringLiteral("別の文字に直して下さい。"),
                MsgButtons::Ok, MsgIcon::Stop, QStringLiteral("文字の確認"), this);
            return;
        }
    }
    // The file to save to.
    const Platform::FileDialogResult chosen = Platform::ShowFileDialog(CommonDialog1, this);
    if (chosen.cancelled())
        return;
    // A failed write says why; the editor stays open and the old file is left as it was.
    const RosterWriteResult written = WriteRosterFile(chosen.path, model.roster());
    if (!written.ok) {
        QString text;
        // A filled badName means a character was the obstacle, and the message names it; otherwise
        // the path and the reason for the failure are shown.
        if (!written.badName.isEmpty())
            text = QStringLiteral("「%1」の「%2」は名簿ﾌｧｲﾙに保存できない文字です。")
                       .arg(written.badName, written.badCharacter);
        else
            text = QStringLiteral("名簿ﾌｧｲﾙ「%1」を保存できませんでした。").arg(chosen.path) +
                   QLatin1Char('\r') + written.error;
        MsgBox(text, MsgButtons::Ok, MsgIcon::Stop, QStringLiteral("保存の失敗"), this);
        return;
    }
    // The saved file is the class's roster file, and its rule file the one beside it.
    model.setRosterFile(chosen.path);
    // Follows setRosterFile, because the rule file is found from the roster's path, and precedes
    // putListedSexesIntoRules, which reads and writes that rule file.
    model.rulesFollowRosterFile();
    putListedSexesIntoRules();
    // Told whether the roster was changed or made.
    if (s.ReportAsModified == 1) {
        MsgBox(QStringLiteral("メンバーを修正しました。"), MsgButtons::Ok, MsgIcon::Information,
               QStringLiteral("修正確認"), this);
        // Reset once told, so the next save is reported as a new roster unless the flag is set
        // again.
        s.ReportAsModified = 0;
    } else {
        MsgBox(QStringLiteral("新規にメンバーを登録しました。"), MsgButtons::Ok,
               MsgIcon::Information, QStringLiteral("登録確認"), this);
    }
    // The editor closes and the conditions screen opens.
    Forms::Unload<TOUROKU>();
    // Nothing of the editor is used after Unload, here or in the other commands; keep it so when
    // adding steps.
    Commands::ShowConditions();
}

// Its failures are only warned about: the roster is already saved by then, and the save command
// carries on to its message and the conditions screen.
void TOUROKU::putListedSexesIntoRules()
{
    const ClassModel& model = TheClass();
    if (model.listedSexes().isEmpty())
        return;
    const auto warn = [this](const QString& why) {
        Platform::MsgBox(why, Platform::MsgButtons::Ok, Platform::MsgIcon::Warning,
                         Rules::RulesTitle(), this);
    };
    // Rules already kept for a roster of this name stay; only members without a sex get one.
    const Rules::ReadOutcome read = Rules::ReadRuleFile(model.rulesFile(), model.members());
    // A rule file with faults is left untouched, since writing would replace what the teacher has
    // in it. A file that does not exist yet is no fault and goes on to be created if there is a
    // sex to fill in.
    if (read.exists && !read.ok) {
        warn(QStringLiteral(
                 "席替えのきまりのﾌｧｲﾙに誤りがあるため、読み込んだ男女は入れていません。") +
             QLatin1Char('\r') + read.errorText());
        return;
    }
    Rules::SeatRules rules = read.rules;
    // The result is the number of members given a sex; at zero the file is not rewritten.
    if (Rules::FillUnsetSexes(rules, model.listedSexes(), model.members()) == 0)
        return;
    const Rules::WriteOutcome written =
        Rules::WriteRuleFile(model.rulesFile(), rules, model.members());
    if (!written.ok)
        warn(QStringLiteral("読み込んだ男女を席替えのきまりに保存できませんでした。") +
             QLatin1Char('\r') + written.error);
}

void TOUROKU::mnuCancel_Click()
{
    Module1::State& s = Module1::state;
    using Platform::MsgBox;
    using Platform::MsgButtons;
    using Platform::MsgIcon;

    if (s.EditorFromFile == 0 && s.NoMembersEntered == 0) {
        // A new roster.
        if (!TheClass().rosterFile().isEmpty())
            return;
        const auto answer =
            MsgBox(QStringLiteral("新規名簿を取消してよろしいですか？"), MsgButtons::OkCancel,
                   MsgIcon::Question, QStringLiteral("新規作成"), this);
        // Dropping a new roster only closes the editor; the conditions screen is not opened on
        // this path.
        if (answer == Platform::Answer::Ok)
            Forms::Unload<TOUROKU>();
        return;
    }
    // A roster read from a file, or a save attempt that found no names.
    const auto filled = std::count_if(Text1.begin(), Text1.end(),
                                      [](NameField* field) { return !field->text().isEmpty(); });
    if (s.RosterEdited == 0 && filled == TheClass().memberCount())
        return;
    const auto answer =
        MsgBox(QStringLiteral("名簿は変更されています。保存しますか？"), MsgButtons::OkCancel,
               MsgIcon::Question, QStringLiteral("変更確認"), this);
    if (answer == Platform::Answer::Ok) {
        // The save command closes the editor itself when it succeeds and keeps it open when a
        // check or the write fails, so nothing may be unloaded here.
        mnuNewFile_Click();
        return;
    }
    // Declining the save drops what is in the fields without passing it to the class.
    Forms::Unload<TOUROKU>();
    Commands::ShowConditions();
}
