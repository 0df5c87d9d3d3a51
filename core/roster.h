// A class's roster: the members' names in roster order, never more of them than the room has
// seats. Names are compared exactly, character by character.
//
// Two members may share a name while a roster is read from a file or typed into the editor;
// hasRepeatedName() tells so, and the editor refuses to save such a roster.
#pragma once

#include <QString>
#include <QStringList>

class Roster {
public:
    // An empty roster for a room of `capacity` seats.
    explicit Roster(int capacity);

    // As many names as the room has seats.
    int capacity() const { return m_capacity; }
    int count() const { return int(m_names.size()); }
    bool isEmpty() const { return m_names.isEmpty(); }
    bool isFull() const { return count() >= m_capacity; }
    // The names in roster order.
    const QStringList& names() const { return m_names; }
    // Member `position` (1..count()); the empty text for any other position.
    QString name(int position) const;
    // Whether a member has exactly this name.
    bool hasMember(const QString& name) const;
    // Whether two members share a name.
    bool hasRepeatedName() const;

    // Appends a member; false (and nothing changes) when the roster already fills the room.
    bool add(const QString& name);
    // No members.
    void clear() { m_names.clear(); }
    // The same members in a new order (a seat change's); false, and nothing changes, when
    // `order` is not the same names in another order.
    bool reorder(const QStringList& order);

    friend bool operator==(const Roster&, const Roster&) = default;

private:
    int m_capacity;
    QStringList m_names;
};

// Whether two lists hold the same names, each as often, in any order.
bool SameNames(QStringList a, QStringList b);

namespace Rules {

// The path of the rule file of a roster file: the roster's suffix replaced by ".RUL" (a name
// without a suffix gets one). The rule file goes with its roster file.
QString RuleFilePath(const QString& rosterPath);

} // namespace Rules
