// The boys' and girls' marks on the result screen's seats.
#pragma once

class ClassModel;
class RESULT;
struct SeatRules;

namespace Rules {

// Marks the boys' and girls' seats of the result screen by the class's last seating; nothing
// when the rules set no sexes.
void MarkSeatsBySex(RESULT* result, const SeatRules& rules, const ClassModel& model);

} // namespace Rules
