#include "core/commands.h"
#include "core/forms.h"
#include "core/module1.h"
#include "mainwindow/poronami.h"
#include "platform/process.h"
#include "rosters/rosterfile.h"
#include "rosters/seatwidgets.h"
#include "rosters/touroku.h"

// The roster editor's commands of the main window (new roster, open roster).
namespace Commands {

namespace {

void clearRosterAndSeats()
{
    Module1::State& s = Module1::state;
    for (int i = 0; i < Module1::ArraySize; ++i) {
        s.MemberName[std::size_t(i)].clear();
        s.SeatCondition[std::size_t(i)].clear();
        s.SeatResult[std::size_t(i)].clear();
    }
    s.SeatConditionInForce.Clear();
}

} // namespace

void NewRoster()
{
    Module1::State& s = Module1::state;
    s.RosterFile.clear();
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
    PORONAMI* main = Forms::Get<PORONAMI>();
    const Platform::FileDialogResult chosen = Platform::ShowFileDialog(main->CommonDialog1, main);
    s.RosterFile = chosen.path;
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
    reports.name = [](int position, const QString& name) {
        if (position >= 1 && position <= Module1::SeatCount)
            Forms::Get<TOUROKU>()->SetSeatText(position - 1, name);
    };
    if (!ReadRosterFile(s.RosterFile, reports)) {
        Forms::Unload<TOUROKU>();
        Platform::MsgBox(QStringLiteral("指定した名簿がありません。存在を確認して下さい。"),
                         Platform::MsgButtons::Ok, Platform::MsgIcon::Stop,
                         QStringLiteral("名簿の存在確認"), main);
        return;
    }
    TOUROKU* editor = Forms::Get<TOUROKU>();
    editor->show();
    editor->raise();
    editor->activateWindow();
}

} // namespace Commands
