// The class model and the seating it holds: a seating seats every member exactly once, the
// class changes only through its operations and tells each change, and the rule file follows
// the roster file. Window-free.
#include "core/classmodel.h"
#include "core/conditions/commit.h"
#include "support/testenv.h"

#include <QSignalSpy>
#include <QTest>

class tst_classmodel : public QObject {
    Q_OBJECT
private slots:
    void init() { TestEnv::resetState(); }
    void seatingHoldsEveryMemberExactlyOnce_data();
    void seatingHoldsEveryMemberExactlyOnce();
    void previousResultIsOfferedAtOnceWithARosterFileElseAtTheNextMainWindow();
    void takenSeatingReordersTheRosterAndIsKeptForTheRun();
    void seatingOfAnotherClassIsRefused();
    void newRoomStartsAnEmptyClassAndCapsTheRoster();
    void ruleFileFollowsTheRosterFile();
    void conditionsStepTakesTheEmptySeatMarksOut();
    void handChangeReplacesTheLastSeatingWithoutANewSeatChange();
};

namespace {

Roster rosterOf(const QStringList& names, int capacity = 6)
{
    Roster roster(capacity);
    for (const QString& name : names)
        roster.add(name);
    return roster;
}

// A room of 6 seats (3 across, 2 rows).
Room smallRoom()
{
    return *Room::Sized(3, 2);
}

// The seating of these members in the order given, seat 1 first, the rest of the room free.
Seating inOrder(const QStringList& members)
{
    QStringList seats = members;
    while (seats.size() < TheClass().seatCount())
        seats << QString();
    return *Seating::place(TheClass().room(), TheClass().roster(), seats, members);
}

} // namespace

void tst_classmodel::seatingHoldsEveryMemberExactlyOnce_data()
{
    QTest::addColumn<QStringList>("roster");
    QTest::addColumn<QStringList>("seats"); // 6 seats
    QTest::addColumn<QStringList>("order");
    QTest::addColumn<bool>("placed");

    const QStringList abc{"A", "B", "C"};
    QTest::newRow("each once, kept empty and free seats")
        << abc << QStringList{"C", " ", "A", "B", "", ""} << QStringList{"C", "A", "B"} << true;
    QTest::newRow("a member left out")
        << abc << QStringList{"C", " ", "A", "", "", ""} << QStringList{"C", "A", "B"} << false;
    QTest::newRow("a member twice")
        << abc << QStringList{"C", "A", "A", "B", "", ""} << QStringList{"C", "A", "B"} << false;
    QTest::newRow("a stranger on a seat")
        << abc << QStringList{"C", "A", "B", "D", "", ""} << QStringList{"C", "A", "B"} << false;
    QTest::newRow("not one text per seat")
        << abc << QStringList{"C", "A", "B"} << QStringList{"C", "A", "B"} << false;
    QTest::newRow("the order loses a member")
        << abc << QStringList{"C", "A", "B", "", "", ""} << QStringList{"C", "A", "A"} << false;
    QTest::newRow("two members of one name, both seated")
        << QStringList{"A", "B", "A"} << QStringList{"A", "", "B", "A", " ", ""}
        << QStringList{"A", "B", "A"} << true;
    QTest::newRow("two members of one name, one seated")
        << QStringList{"A", "B", "A"} << QStringList{"A", "", "B", "", " ", ""}
        << QStringList{"A", "B", "A"} << false;
    QTest::newRow("no members") << QStringList{} << QStringList{" ", "", "", "", "", ""}
                                << QStringList{} << true;
}

void tst_classmodel::seatingHoldsEveryMemberExactlyOnce()
{
    QFETCH(QStringList, roster);
    QFETCH(QStringList, seats);
    QFETCH(QStringList, order);
    QFETCH(bool, placed);
    const std::optional<Seating> seating =
        Seating::place(smallRoom(), rosterOf(roster), seats, order);
    QCOMPARE(seating.has_value(), placed);
    if (!seating)
        return;
    QCOMPARE(seating->seatTexts(), seats);
    QCOMPARE(seating->members(), order);
    QCOMPARE(seating->seatCount(), 6);
    for (int n = 1; n <= 6; ++n)
        QCOMPARE(seating->at(n), seats.at(n - 1));
    QCOMPARE(seating->at(0), QString());
    QCOMPARE(seating->at(7), QString());
}

void tst_classmodel::previousResultIsOfferedAtOnceWithARosterFileElseAtTheNextMainWindow()
{
    ClassModel& model = TheClass();
    QSignalSpy told(&model, &ClassModel::previousResultOfferChanged);
    model.mainWindowOpens();
    QVERIFY(!model.previousResultOffered());
    // A result shown while no roster file is in use (one reopened from the history).
    QVERIFY(!model.resultShown());
    QVERIFY(model.resultShownThisRun());
    QVERIFY(!model.previousResultOffered());
    QCOMPARE(told.count(), 0);
    model.mainWindowOpens();
    QVERIFY(model.previousResultOffered());
    QCOMPARE(told.count(), 1);

    // With a roster file in use it is offered at once.
    model.reset();
    QVERIFY(!model.previousResultOffered());
    model.setRosterFile(QStringLiteral("a.MEM"));
    QVERIFY(model.resultShown());
    QVERIFY(model.previousResultOffered());
    // Back to the start of a run: nothing shown, nothing offered.
    model.reset();
    QVERIFY(!model.resultShownThisRun());
    QVERIFY(!model.previousResultOffered());
}

void tst_classmodel::takenSeatingReordersTheRosterAndIsKeptForTheRun()
{
    ClassModel& model = TheClass();
    model.useRoom(smallRoom());
    TestEnv::setMembers({"A", "B", "C"});
    QSignalSpy roster(&model, &ClassModel::rosterChanged);
    QSignalSpy seating(&model, &ClassModel::seatingChanged);
    QSignalSpy step(&model, &ClassModel::stepChanged);
    QCOMPARE(model.seatText(1), QString()); // before the first seat change

    const Seating drawn = *Seating::place(model.room(), model.roster(),
                                          {"C", " ", "A", "B", "", ""}, {"C", "A", "B"});
    QVERIFY(model.takeSeating(drawn, ClassModel::SeatingSource::RulesDraw));
    QCOMPARE(model.members(), (QStringList{"C", "A", "B"}));
    QVERIFY(model.seating() == drawn);
    QCOMPARE(model.seatingSource(), ClassModel::SeatingSource::RulesDraw);
    QCOMPARE(model.seatText(1), QStringLiteral("C"));
    QCOMPARE(model.seatText(2), QStringLiteral(" "));
    QCOMPARE(model.step(), ClassModel::Step::LookingAtResult);
    QCOMPARE(roster.count(), 1);
    QCOMPARE(seating.count(), 1);
    QCOMPARE(step.count(), 1);

    // Every seat change of the run is kept for the rules that look back, the last fifty.
    for (int run = 0; run < 60; ++run)
        QVERIFY(model.takeSeating(inOrder(model.members()), ClassModel::SeatingSource::Shuffle));
    QCOMPARE(model.seatChangesThisRun().size(), std::size_t(50));
    QVERIFY(model.seatChangesThisRun().back() == *model.seating());
    QCOMPARE(model.seatingSource(), ClassModel::SeatingSource::Shuffle);
}

void tst_classmodel::seatingOfAnotherClassIsRefused()
{
    ClassModel& model = TheClass();
    model.useRoom(smallRoom());
    TestEnv::setMembers({"A", "B", "C"});
    const Seating earlier = inOrder({"A", "B", "C"});
    QVERIFY(model.takeSeating(earlier, ClassModel::SeatingSource::Shuffle));

    // The roster changed under a seating made before: it is no seating of this class.
    const Seating before = inOrder({"A", "B", "C"});
    TestEnv::setMembers({"A", "B", "D"});
    QSignalSpy seating(&model, &ClassModel::seatingChanged);
    QVERIFY(!model.takeSeating(before, ClassModel::SeatingSource::Shuffle));
    // Nor is one of the same members in another room.
    TestEnv::setMembers({"A", "B", "C"});
    const Seating otherRoom =
        *Seating::place(*Room::Sized(2, 2), model.roster(), {"A", "B", "C", ""}, {"A", "B", "C"});
    QVERIFY(!model.takeSeating(otherRoom, ClassModel::SeatingSource::Shuffle));
    QCOMPARE(seating.count(), 0);
    QVERIFY(model.seating() == earlier);
    QCOMPARE(model.seatChangesThisRun().size(), std::size_t(1));
}

void tst_classmodel::newRoomStartsAnEmptyClassAndCapsTheRoster()
{
    ClassModel& model = TheClass();
    TestEnv::setMembers({"A", "B"});
    model.setRosterFile(QStringLiteral("/class/1組.MEM"));
    model.rulesFollowRosterFile();
    QVERIFY(CommitConditions(SeatTexts(),
                             [] {
                                 SeatTicks ticks;
                                 ticks[4] = true;
                                 return ticks;
                             }())
                .ok);
    QVERIFY(model.takeSeating(inOrder({"A", "B"}), ClassModel::SeatingSource::Shuffle));
    QSignalSpy room(&model, &ClassModel::roomChanged);

    model.useRoom(*Room::Sized(2, 1));
    QCOMPARE(room.count(), 1);
    QCOMPARE(model.seatCount(), 2);
    QCOMPARE(model.capacity(), 2);
    QCOMPARE(model.memberCount(), 0);
    QVERIFY(!model.seating());
    QCOMPARE(model.seatText(1), QString());
    QVERIFY(model.conditionsInForce().IsEmpty());
    QCOMPARE(model.conditionsInForce().SeatCount(), 2);
    QVERIFY(model.conditionDraft() == NumberedTexts(2));
    // The files and the step are the class's road, not its room.
    QCOMPARE(model.rosterFile(), QStringLiteral("/class/1組.MEM"));
    QCOMPARE(model.rulesFile(), QStringLiteral("/class/1組.RUL"));
    QCOMPARE(model.step(), ClassModel::Step::LookingAtResult);
    // Never more members than seats.
    QVERIFY(model.addMember(QStringLiteral("A")));
    QVERIFY(model.addMember(QStringLiteral("B")));
    QVERIFY(!model.addMember(QStringLiteral("C")));
    model.replaceRoster(rosterOf({"D", "E", "F"}));
    QCOMPARE(model.members(), (QStringList{"D", "E"}));
}

void tst_classmodel::ruleFileFollowsTheRosterFile()
{
    ClassModel& model = TheClass();
    QSignalSpy files(&model, &ClassModel::filesChanged);
    // A roster file chosen but not yet read leaves the rules where they were.
    model.setRosterFile(QStringLiteral("/a/2年1組.MEM"));
    QCOMPARE(model.rulesFile(), QString());
    model.rulesFollowRosterFile();
    QCOMPARE(model.rulesFile(), QStringLiteral("/a/2年1組.RUL"));
    // Forgetting the roster file (a copy, a delete, the main window's load) keeps the rules.
    model.forgetRosterFile();
    QCOMPARE(model.rosterFile(), QString());
    QCOMPARE(model.rulesFile(), QStringLiteral("/a/2年1組.RUL"));
    model.forgetRules();
    QCOMPARE(model.rulesFile(), QString());
    QCOMPARE(files.count(), 4);
    // No change, no signal.
    model.forgetRosterFile();
    QCOMPARE(files.count(), 4);
}

void tst_classmodel::conditionsStepTakesTheEmptySeatMarksOut()
{
    ClassModel& model = TheClass();
    TestEnv::setMembers({"A", "B", "C"});
    SeatTexts texts;
    texts[1] = QStringLiteral("B");
    SeatTicks ticks;
    ticks[4] = true;
    QVERIFY(CommitConditions(texts, ticks).ok);
    QCOMPARE(model.conditionsInForce().Seat(5), QStringLiteral("-"));
    QSignalSpy step(&model, &ClassModel::stepChanged);

    model.beginConditions();
    QCOMPARE(model.step(), ClassModel::Step::SettingConditions);
    QCOMPARE(model.conditionsInForce().Seat(5), QString());
    QCOMPARE(model.conditionDraft()[5], QString());
    QCOMPARE(model.conditionsInForce().Seat(2), QStringLiteral("B"));
    QCOMPARE(model.conditionDraft()[2], QStringLiteral("B"));
    // Opened again while setting conditions: the step does not change again.
    model.beginConditions();
    QCOMPARE(step.count(), 1);
}

void tst_classmodel::handChangeReplacesTheLastSeatingWithoutANewSeatChange()
{
    ClassModel& model = TheClass();
    model.useRoom(smallRoom());
    TestEnv::setMembers({"A", "B", "C"});
    // Nothing to change before a seat change.
    QVERIFY(!model.replaceSeating(inOrder({"A", "B", "C"})));
    QVERIFY(model.takeSeating(inOrder({"A", "B", "C"}), ClassModel::SeatingSource::Shuffle));
    QVERIFY(!model.seatingChangedByHand());

    // A swap, and a move onto a free seat: every member still once, the order kept.
    const std::optional<Seating> swapped = model.seating()->withSeatsSwapped(1, 3);
    QVERIFY(swapped);
    QCOMPARE(swapped->seatTexts().mid(0, 3), (QStringList{"C", "B", "A"}));
    const std::optional<Seating> moved = swapped->withSeatsSwapped(2, model.seatCount());
    QCOMPARE(moved->at(2), QString());
    QCOMPARE(moved->at(model.seatCount()), QStringLiteral("B"));
    QCOMPARE(moved->members(), (QStringList{"A", "B", "C"}));
    QVERIFY(!swapped->withSeatsSwapped(0, 1));
    QSignalSpy seating(&model, &ClassModel::seatingChanged);
    QVERIFY(model.replaceSeating(*moved));
    QCOMPARE(seating.count(), 1);
    QVERIFY(*model.seating() == *moved);
    QVERIFY(model.seatChangesThisRun().back() == *moved);
    QCOMPARE(model.seatChangesThisRun().size(), std::size_t(1));
    QVERIFY(model.seatingChangedByHand());
    QCOMPARE(model.members(), (QStringList{"A", "B", "C"}));

    // A seating of other members is refused and changes nothing, as is any edit once the
    // roster is not the seating's.
    TestEnv::setMembers({"A", "B", "D"});
    QVERIFY(!model.replaceSeating(inOrder({"A", "B", "D"})));
    QVERIFY(!model.replaceSeating(*moved));
    QVERIFY(*model.seating() == *moved);

    // A result read back from a file: whoever sits there, a name twice refused.
    QVERIFY(Seating::ofSeats(smallRoom(), moved->seatTexts()));
    QStringList twice = moved->seatTexts();
    twice[1] = QStringLiteral("A");
    QVERIFY(!Seating::ofSeats(smallRoom(), twice));
}

QTEST_GUILESS_MAIN(tst_classmodel)
#include "tst_classmodel.moc"
