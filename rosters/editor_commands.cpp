#include "core/classmodel.h"
#include "core/commands.h"
#include "core/module1.h"
#include "core/rosters/rosterfile.h"
#include "core/seatrules/rulesinuse.h"
#include "core/seatrules/seatrules.h"
#include "mainwindow/poronami.h"
#include "platform/filereason.h"
#include "platform/forms.h"
#include "platform/modal.h"
#include "rosters/seatwidgets.h"
#include "rosters/touroku.h"

// The roster editor's commands of the main window (new roster, open roster).
namespace Commands {

namespace {

// Empties the roster, the conditions and the last result; the room set by the teacher
// becomes the room of the roster about to be made or opened. An editor left over from
// another room is closed, so that the next one is built for this room.
void clearRosterAndSeats()
{
    TheClass().useRoom(LoadRoomSetting());
    if (const TOUROKU* earlier = Forms::IfLoaded<TOUROKU>()) {
        if (earlier->SeatRoom() != TheClass().room())
            Forms::Unload<TOUROKU>();
    }
}

// A roster with more names than the room has seats: what to do about it.
void reportRosterTooLarge(QWidget* owner)
{
    Platform::MsgBox(QStringLiteral("名簿の人数が教室の席数（%1席）より多いため、開けません。")
                             .arg(TheClass().seatCount()) +
                         QLatin1Char('\r') +
                         QStringLiteral("ｵﾌﾟｼｮﾝ(O) の 教室の広さ(W)... で席数を増やして下さい。"),
                     Platform::MsgButtons::Ok, Platform::MsgIcon::Stop,
                     QStringLiteral("名簿の人数確認"), owner);
}

} // namespace

void NewRoster()
{
    Module1::State& s = Module1::state;
    TheClass().forgetRosterFile();
    TheClass().forgetRules();
    s.NoMembersEntered = 0;
    s.EditorFromFile = 0;
    s.ReportAsModified = 0;
    clearRosterAndSeats();

    // An editor still on screen from the open command is the one shown, emptied; it is
    // hidden first so that it can become modal.
    TOUROKU* editor = Forms::Get<TOUROKU>();
    editor->ClearSeats();
    if (editor->isVisible())
        editor->hide();
    editor->Text1[0]->setFocus();
    Platform::ShowModal(editor);
}

void OpenRoster()
{
    Module1::State& s = Module1::state;
    ClassModel& model = TheClass();
    PORONAMI* main = Forms::Get<PORONAMI>();
    const Platform::FileDialogResult chosen = Platform::ShowFileDialog(main->CommonDialog1, main);
    model.setRosterFile(chosen.path);
    if (chosen.cancelled())
        return;
    clearRosterAndSeats();

    // An editor still on screen from an earlier open must not keep any of its names.
    if (TOUROKU* earlier = Forms::IfLoaded<TOUROKU>())
        earlier->ClearSeats();
    RosterReadReports reports;
    reports.opened = [&s] {
        s.ReportAsModified = 1;
        s.EditorFromFile = 1;
    };
    bool tooManyNames = false;
    reports.tooManyNames = [&tooManyNames] { tooManyNames = true; };
    QString reason;
    Platform::FileProblem problem = Platform::FileProblem::NotFound;
    Roster read = model.roster();
    const bool readWhole = ReadRosterFile(model.rosterFile(), read, reports, &reason, &problem);
    // The names read before a failure stay, as the reader left them.
    model.replaceRoster(read);
    if (!readWhole) {
        Forms::Unload<TOUROKU>();
        // Until the teacher has set a room, the default room's refusal stays as it was.
        if (tooManyNames && RoomSettingStored()) {
            reportRosterTooLarge(main);
            return;
        }
        using Platform::FileProblem;
        const bool notARoster = !tooManyNames && (problem == FileProblem::NotRegularFile ||
                                                  problem == FileProblem::TooLarge ||
                                                  problem == FileProblem::NotARoster);
        if (notARoster) {
            // The file is there: say that it is not a roster, and why.
            Platform::MsgBox(QStringLiteral("指定したﾌｧｲﾙは名簿ﾌｧｲﾙではありません。") +
                                 QLatin1Char('\r') + reason,
                             Platform::MsgButtons::Ok, Platform::MsgIcon::Stop,
                             QStringLiteral("名簿ﾌｧｲﾙの確認"), main);
            return;
        }
        // A missing file (and a roster longer than the room) has the message as it was; a
        // file that cannot be opened says why on a second line.
        QString text = QStringLiteral("指定した名簿がありません。存在を確認して下さい。");
        if (!tooManyNames && problem != FileProblem::NotFound)
            text += QLatin1Char('\r') + reason;
        Platform::MsgBox(text, Platform::MsgButtons::Ok, Platform::MsgIcon::Stop,
                         QStringLiteral("名簿の存在確認"), main);
        return;
    }
    model.rulesFollowRosterFile();
    // The editor shows the roster as read, member i in seat field i.
    TOUROKU* editor = Forms::Get<TOUROKU>();
    for (int position = 1; position <= model.memberCount(); ++position)
        editor->SetSeatText(position - 1, model.member(position));
    editor->show();
    editor->raise();
    editor->activateWindow();
    // Faults in the roster's seat rules (a name no longer in the roster) are told as it opens.
    if (const Rules::RulesInUse rules = Rules::ReadRulesInUse(); !rules.ok)
        Platform::MsgBox(rules.message, Platform::MsgButtons::Ok, Platform::MsgIcon::Warning,
                         Rules::RulesTitle(), editor);
}

bool RosterEditorShown()
{
    const TOUROKU* editor = Forms::IfLoaded<TOUROKU>();
    return editor && editor->isVisible();
}

} // namespace Commands
