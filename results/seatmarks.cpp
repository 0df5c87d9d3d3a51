#include "results/seatmarks.h"

#include "core/classmodel.h"
#include "core/seatrules/seatrules.h"
#include "results/result.h"

namespace Rules {

void MarkSeatsBySex(RESULT* result, const SeatRules& rules, const ClassModel& model)
{
    if (!result || !rules.hasSexes())
        return;
    for (int n = 1; n <= model.seatCount(); ++n) {
        const Sex sex = rules.sexOf(model.seatText(n));
        result->SetSeatMark(n, sex == Sex::Boy    ? RESULT::SeatMark::Boy
                               : sex == Sex::Girl ? RESULT::SeatMark::Girl
                                                  : RESULT::SeatMark::None);
    }
}

} // namespace Rules
