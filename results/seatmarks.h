// The boys' and girls' marks on the result screen's seats.
#pragma once

#include <QColor>
#include <QString>

class ClassModel;
class QLabel;
class RESULT;
class Seating;

// The small 男/女 tag at the right end of a seat box, beside the name, so that boys and
// girls are told apart without colour (on a black-and-white printer too). An empty text
// takes the tag off.
void ShowSexTag(QLabel* box, const QString& text, const QColor& colour);
// Fits the tag to the box's present size and shows it, with its mark, only while the box
// shows a name.
void PlaceSexTag(QLabel* box);
// The box's tag, if it has one.
QLabel* SexTagOf(const QLabel* box);

namespace Rules {

struct SeatRules;

// Marks the boys' and girls' seats of the result screen by the class's last seating; nothing
// when the rules set no sexes.
void MarkSeatsBySex(RESULT* result, const SeatRules& rules, const ClassModel& model);
// The same by a seating of the room shown.
void MarkSeatsBySex(RESULT* result, const SeatRules& rules, const Seating& seating);

} // namespace Rules
