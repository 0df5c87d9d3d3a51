// The open roster as the screens and file routines change it: MemberName[1..MemberCount] of
// the shared state, never more names than the room in use has seats, every entry above the
// count empty.
#pragma once

#include <QString>
#include <QStringList>

namespace Roster {

// As many names as the room in use has seats.
int Capacity();
// The members' names in roster order (at most Capacity()).
QStringList Names();
// Appends a member; false (and nothing changes) when the roster already fills the room.
bool Add(const QString& name);
// No members.
void Clear();
// Whether a member has exactly this name.
bool HasMember(const QString& name);

} // namespace Roster
