/*
 * Keeps a class's names within the room's capacity and derives the path of a roster's rule file.
 * add() and reorder() check first, so a refusal leaves the list untouched.
 */
#include "core/roster.h"

#include <QFileInfo>
#include <QSet>
#include <algorithm>

// A negative capacity becomes 0, so isFull() holds from the start and add() refuses.
Roster::Roster(int capacity) : m_capacity(std::max(capacity, 0)) {}

QString Roster::name(int position) const
{
    return position >= 1 && position <= count() ? m_names.at(position - 1) : QString();
}

bool Roster::hasMember(const QString& name) const
{
    return m_names.contains(name);
}

bool Roster::hasRepeatedName() const
{
    return QSet<QString>(m_names.begin(), m_names.end()).size() != m_names.size();
}

bool Roster::add(const QString& name)
{
    if (isFull())
        return false;
    m_names.append(name);
    return true;
}

bool Roster::reorder(const QStringList& order)
{
    if (!SameNames(m_names, order))
        return false;
    m_names = order;
    return true;
}

bool SameNames(QStringList a, QStringList b)
{
    if (a.size() != b.size())
        return false;
    // Sorting the by-value copies makes repeats count: A, A, B differs from A, B, B.
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return a == b;
}

namespace Rules {

QString RuleFilePath(const QString& rosterPath)
{
    const QFileInfo info(rosterPath);
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A leading dot starts no suffix: ".MEM" gives ".MEM.RUL", but "a.b.MEM" gives "a.b.RUL".
    const QString stem = dot > 0 ? name.left(dot) : name;
    const QString folder = rosterPath.left(rosterPath.size() - name.size());
    return folder + stem + QStringLiteral(".RUL");
}

} // namespace Rules
