#include "core/roster.h"

#include "core/module1.h"

#include <algorithm>

namespace Roster {

int Capacity()
{
    return Module1::SeatsInUse();
}

QStringList Names()
{
    const Module1::State& s = Module1::state;
    QStringList names;
    const int count = std::min<int>(s.MemberCount, Capacity());
    for (int i = 1; i <= count; ++i)
        names << s.MemberName[std::size_t(i)];
    return names;
}

bool Add(const QString& name)
{
    Module1::State& s = Module1::state;
    if (s.MemberCount >= Capacity())
        return false;
    ++s.MemberCount;
    s.MemberName[s.MemberCount] = name;
    return true;
}

void Clear()
{
    Module1::State& s = Module1::state;
    s.MemberCount = 0;
    for (QString& name : s.MemberName)
        name.clear();
}

bool HasMember(const QString& name)
{
    const Module1::State& s = Module1::state;
    for (int i = 1; i <= Capacity(); ++i) {
        if (s.MemberName[std::size_t(i)] == name)
            return true;
    }
    return false;
}

} // namespace Roster
