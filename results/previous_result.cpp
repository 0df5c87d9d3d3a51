#include "core/classmodel.h"
#include "core/commands.h"
#include "core/seatrules/rulesinuse.h"
#include "mainwindow/poronami.h"
#include "platform/forms.h"
#include "results/result.h"
#include "results/seatmarks.h"

// The main window's previous-result command: the last seat change of this run again.
namespace Commands {

void PreviousResult()
{
    ClassModel& model = TheClass();
    model.lookAtResult();
    // The main window goes without its quit question; the result screen takes its place.
    Forms::Unload<PORONAMI>();
    RESULT* result = Forms::Get<RESULT>();
    if (const std::optional<Seating>& last = model.seating()) {
        result->ShowSeating(*last);
    } else {
        // No seat change yet in this run: the room with every seat blank.
        result->ShowRoom(model.room());
        for (int k = 1; k <= model.seatCount(); ++k)
            result->SetSeatText(k, QString());
    }
    // The open roster's boys and girls, as the seat change marked them.
    if (const Rules::RulesInUse rules = Rules::ReadRulesInUse(); rules.rules)
        Rules::MarkSeatsBySex(result, *rules.rules, model);
    result->show();
    result->raise();
    result->activateWindow();
}

} // namespace Commands
