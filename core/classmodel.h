// The class as it is now: the room, the roster with its file and seat-rule file, the seating
// conditions and the last seating. One object holds it for the whole program (TheClass());
// it changes only through the operations below, and every change is told by a signal, so a
// screen shows the class and asks the model to change it rather than keeping its own copy.
//
// The operations, by what they change:
// - Room: useRoom() starts an empty class in a room (the new-roster and open commands).
// - Roster: addMember(), clearMembers(), replaceRoster(); never more members than seats.
//   A seat change puts the members into the order of its draw (takeSeating()).
// - Files: the roster file in use and the seat-rule file beside it. The rule file follows
//   the roster file: rulesFollowRosterFile() after a roster is read or saved, setRulesFile()
//   when a rename moved it; the roster file alone may be chosen or forgotten.
// - Conditions: the conditions screen's draft (what it shows when it opens, what a confirm
//   wrote as far as its checks went) and the conditions in force (only a set that passed every
//   check of the confirm; what a seat change runs on).
// - Seating: the last seating drawn and where it came from; each seat change of this run is
//   kept for the seat rules that look back to the previous one.
// - Sexes from a class list: what an imported list gave its pupils, kept for the roster's seat
//   rules until another roster is begun (useRoom()).
// - Step: where the teacher is in a seat change, from which the main window works out which
//   of its commands are enabled.
// - The previous result: whether this run has shown a result, and whether the main window
//   offers its previous-result command (at once while a roster file is in use, otherwise from
//   the main window's next opening).
//
// Window-free: QtCore only.
#pragma once

#include "core/conditionsinforce.h"
#include "core/room.h"
#include "core/roster.h"
#include "core/seating.h"
#include "core/sex.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <optional>
#include <span>
#include <vector>

// Texts numbered from 1 (member or seat number), one per seat of a room, with the spare
// entries 0 and seats + 1 that always stay empty.
class NumberedTexts {
public:
    NumberedTexts() : NumberedTexts(Room().SeatCount()) {}
    explicit NumberedTexts(int seats) : m_texts(std::size_t(seats) + 2) {}
    QString& operator[](std::size_t index) { return m_texts[index]; }
    const QString& operator[](std::size_t index) const { return m_texts[index]; }
    std::size_t size() const { return m_texts.size(); }
    auto begin() { return m_texts.begin(); }
    auto end() { return m_texts.end(); }
    auto begin() const { return m_texts.begin(); }
    auto end() const { return m_texts.end(); }
    operator std::span<const QString>() const { return m_texts; }
    friend bool operator==(const NumberedTexts&, const NumberedTexts&) = default;

private:
    std::vector<QString> m_texts;
};

class ClassModel : public QObject {
    Q_OBJECT
public:
    // Where the teacher is: preparing a roster, setting its conditions (the conditions screen
    // has opened for it), or looking at a result of it.
    enum class Step { Preparing, SettingConditions, LookingAtResult };
    // How the seating in hand was made.
    enum class SeatingSource { None, Shuffle, RulesDraw };

    explicit ClassModel(QObject* parent = nullptr);

    // Everything as at start-up: the default room, no members, files, conditions or seating,
    // no seat changes this run, the step Preparing.
    void reset();

    // --- Room
    const Room& room() const { return m_room; }
    int seatCount() const { return m_room.SeatCount(); }
    // An empty class in `room`: no members (as many as its seats may come), no conditions,
    // an empty draft, no seating. The files and the step stay.
    void useRoom(const Room& room);

    // --- Roster
    const Roster& roster() const { return m_roster; }
    const QStringList& members() const { return m_roster.names(); }
    int memberCount() const { return m_roster.count(); }
    int capacity() const { return m_roster.capacity(); }
    // Member `position` (1..memberCount()); the empty text for any other position.
    QString member(int position) const { return m_roster.name(position); }
    bool hasMember(const QString& name) const { return m_roster.hasMember(name); }
    // Appends a member; false (and nothing changes) when the roster fills the room.
    bool addMember(const QString& name);
    void clearMembers();
    // The roster as read from a file or typed: at most as many names as the room has seats
    // (the rest are left out).
    void replaceRoster(const Roster& roster);

    // --- Files
    // The roster file in use (empty: none, or a new roster not saved yet).
    const QString& rosterFile() const { return m_rosterFile; }
    // The seat-rule file of the roster last read from or saved to a file; empty for a new
    // roster not yet saved.
    const QString& rulesFile() const { return m_rulesFile; }
    // The roster file in use becomes `path` (may be empty); the rule file stays.
    void setRosterFile(const QString& path);
    // The rule file becomes the one beside the roster file in use.
    void rulesFollowRosterFile();
    // The rule file moved (its roster was renamed): it is now `path`.
    void setRulesFile(const QString& path);
    void forgetRosterFile() { setRosterFile(QString()); }
    void forgetRules() { setRulesFile(QString()); }

    // --- Conditions
    // The conditions screen's draft, per seat 1..seatCount(): "" none, "-" seat left empty,
    // otherwise the name fixed to the seat.
    const NumberedTexts& conditionDraft() const { return m_draft; }
    void setConditionDraft(const NumberedTexts& draft);
    // The draft shows the conditions in force again.
    void draftFromConditionsInForce();
    const ConditionsInForce& conditionsInForce() const { return m_inForce; }
    // A set that passed every check of the confirm is now in force.
    void putInForce(const PassedConditions& passed);
    // No conditions: neither in force nor in the draft.
    void clearConditions();
    // The conditions screen opens for the class: the step is SettingConditions, and every
    // seat-left-empty mark leaves the draft and the conditions in force (the screen shows
    // the marks of the draft as ticks; read the draft before calling).
    void beginConditions();

    // --- Seating
    // The last seating drawn for the class, if any.
    const std::optional<Seating>& seating() const { return m_seating; }
    SeatingSource seatingSource() const { return m_seatingSource; }
    // What seat No.seat holds in the last seating; the empty text before the first one.
    QString seatText(int seat) const;
    // A seat change's seating of this class (its room, its roster): it becomes the last
    // seating, the members take its order, it is kept as one of this run, and the teacher
    // looks at it (LookingAtResult). Returns false, changing nothing, for a seating of another
    // room or other members.
    bool takeSeating(const Seating& seating, SeatingSource source);
    // The teacher changed the last seating by hand (seats swapped, some drawn again): the
    // edited seating replaces it, and this run's last seat change, without a new seat change;
    // the roster keeps its order. Returns false, changing nothing, when there is no seating or
    // the edited one is of another room or other members.
    bool replaceSeating(const Seating& edited);
    // Whether the last seating is not the one its seat change drew.
    bool seatingChangedByHand() const { return m_seating && m_drawn && !(*m_seating == *m_drawn); }
    // The last seating as its seat change drew it, before any hand change.
    const std::optional<Seating>& drawnSeating() const { return m_drawn; }
    // Every seat change of this run, oldest first (the last few).
    const std::vector<Seating>& seatChangesThisRun() const { return m_thisRun; }

    // --- Sexes from a class list
    // The sexes of the pupils of the class list the roster was imported from, by name (only
    // pupils the list gave one); empty for a roster typed or opened.
    const QMap<QString, Rules::Sex>& listedSexes() const { return m_listedSexes; }
    // Told by listedSexesChanged() when they change.
    void setListedSexes(const QMap<QString, Rules::Sex>& sexes);

    // --- Step
    Step step() const { return m_step; }
    // The teacher looks at the last result again (the previous-result command).
    void lookAtResult() { setStep(Step::LookingAtResult); }

    // --- The previous result
    // Whether a result has been shown in this run (a seat change, the previous result, a
    // result reopened from the history).
    bool resultShownThisRun() const { return m_resultShown; }
    // Whether the main window offers its previous-result command.
    bool previousResultOffered() const { return m_previousResultOffered; }
    // A result is shown, or left with OK: the run has shown one, and while a roster file is in
    // use the previous-result command is offered from now on. Returns whether it is offered
    // because of this (the caller then has a main window load for it when none is open).
    bool resultShown();
    // The main window opens afresh: it offers the previous result when this run has shown one.
    void mainWindowOpens();

signals:
    void roomChanged();
    void rosterChanged();
    void filesChanged();
    void conditionsChanged();
    void seatingChanged();
    void stepChanged();
    void listedSexesChanged();
    void previousResultOfferChanged();

private:
    void setStep(Step step);
    void setPreviousResultOffered(bool offered);

    Room m_room;
    Roster m_roster{Room().SeatCount()};
    QString m_rosterFile;
    QString m_rulesFile;
    NumberedTexts m_draft;
    ConditionsInForce m_inForce{Room().SeatCount()};
    std::optional<Seating> m_seating;
    std::optional<Seating> m_drawn; // the last seating as its seat change drew it
    SeatingSource m_seatingSource = SeatingSource::None;
    std::vector<Seating> m_thisRun;
    Step m_step = Step::Preparing;
    bool m_resultShown = false;
    bool m_previousResultOffered = false;
    QMap<QString, Rules::Sex> m_listedSexes;
};

// The program's class: the one model every screen shows.
ClassModel& TheClass();
