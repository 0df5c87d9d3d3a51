#include "core/commands.h"
#include "core/module1.h"
#include "core/seatrules/rulesinuse.h"
#include "mainwindow/poronami.h"
#include "platform/forms.h"
#include "results/result.h"
#include "results/seatmarks.h"

// The main window's previous-result command: the last seat change of this run again.
namespace Commands {

void PreviousResult()
{
    // The main window goes without its quit question; the result screen takes its place.
    Forms::Unload<PORONAMI>();
    RESULT* result = Forms::Get<RESULT>();
    result->ShowRoom(Module1::state.RoomInUse);
    for (int k = 1; k <= Module1::SeatsInUse(); ++k)
        result->SetSeatText(k, Module1::state.SeatResult[std::size_t(k)]);
    // The open roster's boys and girls, as the seat change marked them.
    if (const Rules::RulesInUse rules = Rules::ReadRulesInUse(); rules.rules)
        Rules::MarkSeatsBySex(result, *rules.rules);
    result->show();
    result->raise();
    result->activateWindow();
}

} // namespace Commands
