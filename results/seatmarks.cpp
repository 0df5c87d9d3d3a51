#include "results/seatmarks.h"

#include "core/module1.h"
#include "core/seatrules/seatrules.h"
#include "results/result.h"

namespace Rules {

using Module1::state;

void MarkSeatsBySex(RESULT* result, const SeatRules& rules)
{
    if (!result || !rules.hasSexes())
        return;
    for (int n = 1; n <= Module1::SeatsInUse(); ++n) {
        const Sex sex = rules.sexOf(state.SeatResult[std::size_t(n)]);
        result->SetSeatMark(n, sex == Sex::Boy    ? RESULT::SeatMark::Boy
                               : sex == Sex::Girl ? RESULT::SeatMark::Girl
                                                  : RESULT::SeatMark::None);
    }
}

} // namespace Rules
