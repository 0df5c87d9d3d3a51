// The boys' and girls' marks on the result screen's seats.
#pragma once

class RESULT;
struct SeatRules;

namespace Rules {

// Marks the boys' and girls' seats of the result screen by the seat texts it shows (SeatResult);
// nothing when the rules set no sexes.
void MarkSeatsBySex(RESULT* result, const SeatRules& rules);

} // namespace Rules
