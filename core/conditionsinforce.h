// The seating conditions a seat change runs on.
//
// The class's condition draft is the conditions screen's working copy: a confirm writes into
// it as its checks go, so a refused confirm leaves it half written. The conditions in force are
// kept apart from it and change only as a whole: by a set that passed every check of the confirm,
// by clearing, or by the conditions screen turning the empty-seat marks into ticks (which
// leaves a set that still passes). A seat change reads only these.
#pragma once

#include <QString>
#include <span>
#include <vector>

// A whole set of conditions that passed every check of the confirm. Only the confirm makes
// one (CommitConditions, through ConditionChecks).
class PassedConditions {
public:
    // Per seat 1..seatCount: "" none, "-" left empty, otherwise the fixed member's name.
    std::span<const QString> BySeat() const { return m_bySeat; }

private:
    friend class ConditionChecks;
    explicit PassedConditions(std::vector<QString> bySeat) : m_bySeat(std::move(bySeat)) {}
    std::vector<QString> m_bySeat; // index = seat number; 0 and seatCount + 1 spare, empty
};

class ConditionsInForce {
public:
    explicit ConditionsInForce(int seatCount)
        : m_seatCount(seatCount), m_bySeat(std::size_t(seatCount + 2))
    {
    }

    int SeatCount() const { return m_seatCount; }
    // The condition of seat n (1..SeatCount()); the empty text for any other number.
    QString Seat(int n) const
    {
        return n >= 1 && n <= m_seatCount ? m_bySeat[std::size_t(n)] : QString();
    }
    // Indexed by seat number, with an empty spare entry on each side.
    std::span<const QString> BySeat() const { return m_bySeat; }
    bool IsEmpty() const
    {
        for (const QString& c : m_bySeat)
            if (!c.isEmpty())
                return false;
        return true;
    }

    // The confirm's commit: the whole passed set replaces the one in force.
    void ReplaceWith(const PassedConditions& passed)
    {
        const auto seats = passed.BySeat();
        for (std::size_t n = 1; n <= std::size_t(m_seatCount); ++n)
            m_bySeat[n] = n < seats.size() ? seats[n] : QString();
    }
    // No conditions.
    void Clear()
    {
        for (QString& c : m_bySeat)
            c.clear();
    }
    // The conditions screen shows the marks as ticks and takes them out of the shared
    // conditions; fewer empty seats always still seat everyone.
    void DropEmptySeatMarks()
    {
        for (QString& c : m_bySeat)
            if (c == QLatin1String("-"))
                c.clear();
    }

private:
    int m_seatCount;
    std::vector<QString> m_bySeat;
};
