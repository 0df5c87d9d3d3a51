// A seating: what each seat of a room holds after a placement, with every member of the roster
// on exactly one seat.
//
// A seat holds a member's name, " " (one blank: a seat kept empty) or the empty text (a free
// seat no member reached). A Seating is made only by a placement, and every placement goes
// through place(): the seat change (the shuffle, the draw under seat rules), and so also a hand
// edit (the edited seat texts, placed again for the same roster). place() refuses any outcome
// that leaves a member out or seats one twice, so a Seating in hand always holds every member
// exactly once, whoever made it.
#pragma once

#include "core/room.h"
#include "core/roster.h"

#include <QString>
#include <QStringList>
#include <optional>

class Seating {
public:
    // The seating a placement made for `roster` in `room`: seatTexts per seat, No.1 first,
    // and the members in their new order (the roster's order after the seat change). nullopt
    // when there is not one text per seat, when the seats do not hold every member of the
    // roster exactly once (the other seats " " or empty), or when `order` is not the roster's
    // members in some order.
    static std::optional<Seating> place(const Room& room, const Roster& roster,
                                        const QStringList& seatTexts, const QStringList& order);
    // The seating of whoever sits on the seats, in seat order (a result read from a file,
    // seat texts set one by one): every text that is not " " or empty is a member, so a name
    // on two seats (a file edited by hand, a shorter file read over another result) is two
    // members. Seats beyond `seatTexts` are free; texts beyond the room's seats are left out.
    static Seating asShown(const Room& room, QStringList seatTexts);

    const Room& room() const { return m_room; }
    int seatCount() const { return m_room.SeatCount(); }
    // What seat No.seat holds (1..seatCount()); the empty text for any other number.
    QString at(int seat) const;
    // Every seat's text, No.1 first.
    const QStringList& seatTexts() const { return m_seats; }
    // The members in the order the placement gave them.
    const QStringList& members() const { return m_order; }

    // The same seating with the texts of seats No.a and No.b exchanged (a name put onto an
    // empty seat moves there); the members keep their order. nullopt for a seat the room has
    // not.
    std::optional<Seating> withSeatsSwapped(int a, int b) const;
    // The seating of whoever sits on the seats, in seat order (a result read back from a
    // file, whose roster is not known); nullopt when a name sits twice or there is not one
    // text per seat.
    static std::optional<Seating> ofSeats(const Room& room, const QStringList& seatTexts);

    friend bool operator==(const Seating&, const Seating&) = default;

private:
    Seating(const Room& room, QStringList seats, QStringList order);

    Room m_room;
    QStringList m_seats;
    QStringList m_order;
};
