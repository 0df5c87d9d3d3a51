/*
 * Joins the open class to the seat rules: it reads the class's rule file and turns the present
 * state of the class into a request for the draw. KeptSeatsClashInClass and RequestFromClass both
 * take the rules as an argument and start from the same list of conditions per seat. Previous
 * seatings come from the saved record, or from the seat changes of this run when no entry there
 * fits the roster.
 */
#include "core/seatrules/rulesinuse.h"

#include "core/classmodel.h"
#include "core/seatchangerecord.h"
#include "core/seatrules/keptseats.h"
#include "core/seatrules/previousseating.h"

#include <QFile>

namespace Rules {

QStringList MembersInUse()
{
    return TheClass().members();
}

QString RulesTitle()
{
    return QStringLiteral("席替えのきまり");
}

RulesInUse ReadRulesInUse()
{
    RulesInUse out;
    const QString& file = TheClass().rulesFile();
    // No file named, or none at that path, is not a fault: ok stays true and rules stays nullopt.
    if (file.isEmpty() || !QFile::exists(file))
        return out;
    const ReadOutcome read = ReadRuleFile(file, MembersInUse());
    // Set even when the file has faults, so ok has to be looked at before the rules are used.
    out.rules = read.rules;
    if (!read.ok) {
        out.ok = false;
        out.message = QStringLiteral("席替えのきまりのファイルに誤りがあります。") +
                      QLatin1Char('\r') + read.errorText();
    }
    return out;
}

namespace {

QStringList ConditionsOfClass(const ClassModel& model)
{
    QStringList conditions;
    for (int s = 1; s <= model.seatCount(); ++s)
        conditions << model.conditionsInForce().Seat(s);
    return conditions;
}

} // namespace

std::optional<QString> KeptSeatsClashInClass(const ClassModel& model, const SeatRules& rules)
{
    return KeptSeatsClash(rules, model.room(), ConditionsOfClass(model));
}

DrawRequest RequestFromClass(const ClassModel& model, const SeatRules& rules)
{
    DrawRequest request;
    request.room = model.room();
    request.members = model.members();
    request.conditions = WithKeptSeats(ConditionsOfClass(model), rules, model.room());
    request.rules = rules;
    // The roster's own record first, wherever its results were saved: its newest seat changes
    // of exactly these members, the newest the previous one, those before it for 全員移動 with
    // a count. A damaged record is left for the seat change to set aside.
    const SeatChangeRecord::ReadOutcome record =
        SeatChangeRecord::ReadRecord(SeatChangeRecord::RecordPathBeside(model.rulesFile()));
    for (auto it = record.entries.crbegin(); it != record.entries.crend(); ++it) {
        if (!SeatsTheRoster(it->seats, request.members))
            continue;
        const PreviousSeating seating{it->room.Columns(), it->seats};
        // With a count of 3, previous takes the first match and earlier the next two (0 + 1 < 3, 1
        // + 1 < 3); at a fourth, 2 + 1 < 3 fails and the walk ends.
        if (!request.previous)
            request.previous = seating;
        else if (request.earlier.size() + 1 < rules.movesCount)
            request.earlier << seating;
        else
            break;
    }
    if (request.previous)
        return request;
    // Reached only when no entry of the record fits; earlier stays empty on this path.
    QList<PreviousSeating> thisRun;
    for (const Seating& earlier : model.seatChangesThisRun())
        thisRun.append({earlier.room().Columns(), earlier.seatTexts()});
    request.previous = FindPreviousSeating(request.members, thisRun);
    return request;
}

} // namespace Rules
