/*
 * Builds seatings and keeps their shape: one text per seat, beside the list of members in order.
 * place checks the texts against a roster and refuses a mismatch, and ofSeats derives the roster
 * from the texts and then goes through place. asShown instead fits whatever it is given to the
 * room. A swap skips the check, since it starts from an existing seating.
 */
#include "core/seating.h"

#include <QHash>

namespace {

const QString KeptEmpty = QStringLiteral(" ");

// Whether the seats hold each of the members once, every other seat kept empty or free.
bool seatsEveryMemberOnce(const QStringList& members, const QStringList& seats)
{
    // Blank and empty texts are counted too. Each member then uses up one count, so a positive
    // count left on a real name means a second seat or a stranger.
    QHash<QString, int> onSeats;
    for (const QString& text : seats)
        ++onSeats[text];
    for (const QString& member : members) {
        auto found = onSeats.find(member);
        if (found == onSeats.end() || found.value() == 0)
            return false;
        --found.value();
    }
    for (auto left = onSeats.cbegin(); left != onSeats.cend(); ++left) {
        if (left.value() > 0 && !left.key().isEmpty() && left.key() != KeptEmpty)
            return false;
    }
    return true;
}

} // namespace

Seating::Seating(const Room& room, QStringList seats, QStringList order)
    : m_room(room), m_seats(std::move(seats)), m_order(std::move(order))
{
}

std::optional<Seating> Seating::place(const Room& room, const Roster& roster,
                                      const QStringList& seatTexts, const QStringList& order)
{
    if (seatTexts.size() != room.SeatCount() || !SameNames(roster.names(), order) ||
        !seatsEveryMemberOnce(roster.names(), seatTexts))
        return std::nullopt;
    return Seating(room, seatTexts, order);
}

Seating Seating::asShown(const Room& room, QStringList seatTexts)
{
    const int seats = room.SeatCount();
    // Cutting and padding leave exactly one text per seat, which at() relies on: it checks the
    // number against the room, not against the list.
    seatTexts = seatTexts.mid(0, seats);
    while (seatTexts.size() < seats)
        seatTexts << QString();
    QStringList members;
    for (const QString& text : seatTexts) {
        if (!text.isEmpty() && text != KeptEmpty)
            members << text;
    }
    // Every member is on the seat it was read from: the seating holds each once.
    return Seating(room, std::move(seatTexts), std::move(members));
}

QString Seating::at(int seat) const
{
    return m_room.HasSeat(seat) ? m_seats.at(seat - 1) : QString();
}

std::optional<Seating> Seating::withSeatsSwapped(int a, int b) const
{
    if (!m_room.HasSeat(a) || !m_room.HasSeat(b))
        return std::nullopt;
    // An exchange keeps every text once: the seating still holds each member once.
    QStringList seats = m_seats;
    // Seat numbers start at 1 and list indexes at 0.
    seats.swapItemsAt(a - 1, b - 1);
    return Seating(m_room, std::move(seats), m_order);
}

std::optional<Seating> Seating::ofSeats(const Room& room, const QStringList& seatTexts)
{
    Roster seated(room.SeatCount());
    for (const QString& text : seatTexts) {
        // A repeated name is refused here; a wrong number of texts is left for place to refuse.
        if (!text.isEmpty() && text != KeptEmpty && (seated.hasMember(text) || !seated.add(text)))
            return std::nullopt;
    }
    return place(room, seated, seatTexts, seated.names());
}
