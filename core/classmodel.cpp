/*
 * Keeps the room, roster, conditions and seating of one class and tells screens of changes by
 * signals. useRoom() sizes the roster, draft and conditions in force to the same seat count, which
 * the later per-seat loops rely on. Conditions pass from the draft through the confirm to
 * putInForce(), and a drawn seating enters through takeSeating(), after which replaceSeating() may
 * edit it. The setters for files, step, listed sexes and the previous-result offer stay silent
 * when the value is unchanged.
 */
#include "core/classmodel.h"

namespace {

// What the rules look back to is the last seat change of each roster; a long run keeps the
// last few.
constexpr std::size_t SeatChangesKept = 50;

} // namespace

ClassModel::ClassModel(QObject* parent) : QObject(parent) {}

void ClassModel::reset()
{
    useRoom(Room());
    setRosterFile(QString());
    setRulesFile(QString());
    m_thisRun.clear();
    setStep(Step::Preparing);
    m_resultShown = false;
    setPreviousResultOffered(false);
}

// The seat changes in m_thisRun stay too, even those drawn in another room; only reset() drops
// them.
void ClassModel::useRoom(const Room& room)
{
    // Compared before m_room is overwritten. The signals wait until all fields are replaced, so a
    // directly connected slot never sees the new room with the old roster.
    const bool otherRoom = room != m_room;
    m_room = room;
    m_roster = Roster(room.SeatCount());
    m_draft = NumberedTexts(room.SeatCount());
    m_inForce = ConditionsInForce(room.SeatCount());
    m_seating.reset();
    m_drawn.reset();
    m_seatingSource = SeatingSource::None;
    const bool hadListedSexes = !m_listedSexes.isEmpty();
    m_listedSexes.clear();
    if (otherRoom)
        emit roomChanged();
    emit rosterChanged();
    emit conditionsChanged();
    emit seatingChanged();
    if (hadListedSexes)
        emit listedSexesChanged();
}

bool ClassModel::addMember(const QString& name)
{
    if (!m_roster.add(name))
        return false;
    emit rosterChanged();
    return true;
}

void ClassModel::clearMembers()
{
    m_roster.clear();
    emit rosterChanged();
}

void ClassModel::replaceRoster(const Roster& roster)
{
    // Names are added one by one so that m_roster keeps the capacity of this room, whatever
    // capacity the given roster has.
    m_roster.clear();
    for (const QString& name : roster.names())
        m_roster.add(name);
    emit rosterChanged();
}

void ClassModel::setRosterFile(const QString& path)
{
    if (path == m_rosterFile)
        return;
    m_rosterFile = path;
    emit filesChanged();
}

void ClassModel::rulesFollowRosterFile()
{
    setRulesFile(Rules::RuleFilePath(m_rosterFile));
}

void ClassModel::setRulesFile(const QString& path)
{
    if (path == m_rulesFile)
        return;
    m_rulesFile = path;
    emit filesChanged();
}

void ClassModel::setConditionDraft(const NumberedTexts& draft)
{
    // Always the room's size: a shorter draft leaves the further seats without a condition.
    NumberedTexts sized(seatCount());
    // With 40 seats there are 42 entries; a draft made for 30 seats has 32, so entries 32 to 41
    // stay empty.
    for (std::size_t n = 0; n < sized.size() && n < draft.size(); ++n)
        sized[n] = draft[n];
    m_draft = sized;
    emit conditionsChanged();
}

void ClassModel::draftFromConditionsInForce()
{
    for (int n = 1; n <= seatCount(); ++n)
        m_draft[std::size_t(n)] = m_inForce.Seat(n);
    emit conditionsChanged();
}

void ClassModel::putInForce(const PassedConditions& passed)
{
    m_inForce.ReplaceWith(passed);
    emit conditionsChanged();
}

void ClassModel::clearConditions()
{
    for (QString& condition : m_draft)
        condition.clear();
    m_inForce.Clear();
    emit conditionsChanged();
}

void ClassModel::beginConditions()
{
    // The marks must leave both sets: one left in force would come back with
    // draftFromConditionsInForce().
    m_inForce.DropEmptySeatMarks();
    for (QString& condition : m_draft) {
        if (condition == QLatin1String("-"))
            condition.clear();
    }
    emit conditionsChanged();
    setStep(Step::SettingConditions);
}

QString ClassModel::seatText(int seat) const
{
    return m_seating ? m_seating->at(seat) : QString();
}

bool ClassModel::takeSeating(const Seating& seating, SeatingSource source)
{
    if (seating.room() != m_room || !SameNames(seating.members(), m_roster.names()))
        return false;
    m_roster.reorder(seating.members());
    m_seating = seating;
    m_drawn = seating;
    m_seatingSource = source;
    m_thisRun.push_back(seating);
    // Each call adds one seating, so erasing one is enough: the 51st pushes out the oldest.
    if (m_thisRun.size() > SeatChangesKept)
        m_thisRun.erase(m_thisRun.begin());
    emit rosterChanged();
    emit seatingChanged();
    // Comes last, so that slots of stepChanged() find the new seating. A second draw in a row
    // emits no stepChanged(), only the roster and seating signals.
    setStep(Step::LookingAtResult);
    return true;
}

bool ClassModel::replaceSeating(const Seating& edited)
{
    if (!m_seating || edited.room() != m_room || !SameNames(edited.members(), m_roster.names()) ||
        !SameNames(edited.members(), m_seating->members()))
        return false;
    // This must run before m_seating is overwritten, as the old seating identifies the entry to
    // edit. m_drawn is left alone, which lets seatingChangedByHand() notice the difference.
    if (!m_thisRun.empty() && m_thisRun.back() == *m_seating)
        m_thisRun.back() = edited;
    m_seating = edited;
    emit seatingChanged();
    return true;
}

void ClassModel::setStep(Step step)
{
    if (step == m_step)
        return;
    m_step = step;
    emit stepChanged();
}

ClassModel& TheClass()
{
    static ClassModel model;
    return model;
}

void ClassModel::setListedSexes(const QMap<QString, Rules::Sex>& sexes)
{
    if (sexes == m_listedSexes)
        return;
    m_listedSexes = sexes;
    emit listedSexesChanged();
}

bool ClassModel::resultShown()
{
    // Remembered even without a roster file, so that mainWindowOpens() can offer the result later.
    m_resultShown = true;
    if (m_rosterFile.isEmpty())
        return false;
    setPreviousResultOffered(true);
    return true;
}

void ClassModel::mainWindowOpens()
{
    setPreviousResultOffered(m_resultShown);
}

void ClassModel::setPreviousResultOffered(bool offered)
{
    if (offered == m_previousResultOffered)
        return;
    m_previousResultOffered = offered;
    emit previousResultOfferChanged();
}
