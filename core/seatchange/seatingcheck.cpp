/*
 * Checks, before members are placed, that the conditions and the number of seats leave a place for
 * everyone, and words the refusal. One walk through the seats in number order tests the fixed
 * names and counts the seats kept empty, and the head count follows. The first problem found ends
 * the check, so the reason names one fault only.
 */
#include "core/seatchange/seatingcheck.h"

#include <QHash>

SeatingCheck CanSeatEveryone(const QStringList& roster, std::span<const QString> conditionBySeat,
                             int seatCount)
{
    const QString emptyMark = QStringLiteral("-");
    // A seat number past the end of the list reads as free, so a short list of conditions needs no
    // padding.
    auto condition = [&](int n) {
        return n >= 1 && std::size_t(n) < conditionBySeat.size() ? conditionBySeat[std::size_t(n)]
                                                                 : QString();
    };
    QHash<QString, int> membersNamed;
    for (const QString& name : roster)
        ++membersNamed[name];

    int emptySeats = 0;
    QHash<QString, int> fixedAt; // name -> first seat
    for (int n = 1; n <= seatCount; ++n) {
        const QString c = condition(n);
        if (c.isEmpty())
            continue;
        if (c == emptyMark) {
            ++emptySeats;
            continue;
        }
        // This comes before the count below, which then only has to tell one member from several.
        if (!membersNamed.contains(c))
            return {
                false,
                QStringLiteral("No.%1 の「%2」は名簿にない氏名です。").arg(QString::number(n), c)};
        if (membersNamed.value(c) > 1)
            return {false, QStringLiteral("No.%1 の「%2」と同じ氏名の登録者が名簿に %3 人います。")
                               .arg(QString::number(n), c, QString::number(membersNamed.value(c)))};
        if (fixedAt.contains(c))
            return {false,
                    QStringLiteral("「%1」が No.%2 と No.%3 の二つの座席に指定されています。")
                        .arg(c, QString::number(fixedAt.value(c)), QString::number(n))};
        fixedAt.insert(c, n);
    }
    // Fixed seats stay in this number because their members are in the roster too: 42 seats with 2
    // kept empty take 40 members, and a 41st is refused.
    const int usable = seatCount - emptySeats;
    if (roster.size() > usable)
        return {false,
                QStringLiteral("登録者 %1 人に対して、空座席を除いた座席が %2 席しかありません。")
                    .arg(QString::number(roster.size()), QString::number(usable))};
    return {};
}

SeatingCheck CanSeatEveryone(const Roster& roster, const ConditionsInForce& conditions)
{
    return CanSeatEveryone(roster.names(), conditions.BySeat(), conditions.SeatCount());
}

QString SeatingRefusedText(const QString& reason)
{
    return QStringLiteral("この条件では全員を座席に着けられないため、席替えを行いません。") +
           QLatin1Char('\r') + reason + QLatin1Char('\r') +
           QStringLiteral("条件設定をやり直して下さい。");
}

QString SeatingRefusedTitle()
{
    return QStringLiteral("ぽろなみ実行");
}
