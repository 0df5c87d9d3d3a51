// The seat change under seat rules: every draw keeps every rule, the draw is even over the
// arrangements that keep them, and rules that cannot be kept together are named.
#include "core/seatrules/handcheck.h"
#include "core/seatrules/keptseats.h"
#include "core/seatrules/ruledraw.h"
#include "core/seatrules/seatrules.h"
#include "platform/random.h"
#include "support/testenv.h"

#include <QHash>
#include <QSet>
#include <QTest>
#include <algorithm>
#include <cstdint>
#include <map>

using namespace Rules;

// The tests share the builders below: Request turns short texts into a DrawRequest, InOrder and
// Shifted supply the seatings before it, and Key makes a seating comparable. Seats are numbered
// from 1 along each row while the lists count from 0, which is why + 1 and - 1 appear throughout.
class tst_ruledraw : public QObject {
    Q_OBJECT
private slots:
    void init() { TestEnv::resetState(); }
    void everyDrawKeepsEveryRule_data();
    void everyDrawKeepsEveryRule();
    void drawIsEvenOverEveryArrangementThatKeepsTheRules_data();
    void drawIsEvenOverEveryArrangementThatKeepsTheRules();
    void checkerPatternSpillsOnlyWhereTheNumbersForceIt();
    void unevenNumbersKeepThePatternAsFarAsTheyAllow_data();
    void unevenNumbersKeepThePatternAsFarAsTheyAllow();
    void sameAsPreviousKeepsTheSexOfEverySeat();
    void everyoneMovesLooksBackAsManySeatChangesAsItsCount_data();
    void everyoneMovesLooksBackAsManySeatChangesAsItsCount();
    void rulesThatCannotBeKeptAreNamed_data();
    void rulesThatCannotBeKeptAreNamed();
    void rulesThatCanBeKeptHaveNoClash();
    void fixedAndEmptySeatsOfTheRulesThatDoNotFitAreNamed_data();
    void fixedAndEmptySeatsOfTheRulesThatDoNotFitAreNamed();
    void sideBySideIsWithinOneRow();
    void theSameRandomNumbersGiveTheSameSeating_data();
    void theSameRandomNumbersGiveTheSameSeating();
};

namespace {

// The number in a name is its place in the roster, counted from 1, so 生徒3 is at index 2. Rule
// texts rely on these exact names.
QStringList Names(int count)
{
    QStringList out;
    for (int i = 1; i <= count; ++i)
        out << QStringLiteral("生徒%1").arg(i);
    return out;
}

// "3=生徒1,5=-": seat 3 fixed to 生徒1, seat 5 kept empty.
QStringList Conditions(int seats, const QString& spec)
{
    // Starts with one empty string per seat, meaning no condition. An empty spec has no parts to
    // split and leaves it so.
    QStringList out(seats);
    for (const QString& pair : spec.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        // For "3=生徒1" the left part gives 3, so index 2 receives 生徒1. The seat must lie in 1 to
        // seats, since nothing checks it before the index is used.
        out[pair.left(eq).toInt() - 1] = pair.mid(eq + 1);
    }
    return out;
}

// The order inside matters: the members must be known before the rules are parsed against them,
// and the rules and the room before the kept seats can be merged. The previous and earlier
// seatings stay unset, and a test that needs them adds them afterwards.
DrawRequest Request(int columns, int rows, int members, const QString& conditions,
                    const QString& rules)
{
    DrawRequest request;
    request.room = *Room::Sized(columns, rows);
    request.members = Names(members);
    request.conditions = Conditions(columns * rows, conditions);
    QString text = rules;
    // A bar stands for a line end, so a whole rule file fits in one data cell.
    text.replace(QLatin1Char('|'), QLatin1Char('\n'));
    const ReadOutcome read = ParseRules(text.toUtf8(), request.members);
    // A mistake in the rule text is a mistake in the test data, so the run stops here and does not
    // go on to report a failed draw.
    if (!read.ok)
        qFatal("bad rules in the test: %s", qPrintable(read.errorText()));
    request.rules = read.rules;
    // The rules' 指定席 and 空席 join the conditions, as for the seat change of a class.
    request.conditions = WithKeptSeats(request.conditions, request.rules, request.room);
    return request;
}

// A previous seating: the members in roster order from seat No.1 up.
PreviousSeating InOrder(const DrawRequest& request)
{
    // The list is padded with empty strings to the size of the room, so any seat number can be
    // looked up in it.
    QStringList seats = request.members;
    while (seats.size() < request.room.SeatCount())
        seats << QString();
    return {request.room.Columns(), seats};
}

// An earlier seating: the members from seat No.1 up, starting `shift` places along the roster.
PreviousSeating Shifted(const DrawRequest& request, int shift)
{
    PreviousSeating seating = InOrder(request);
    const qsizetype members = request.members.size();
    // Only the members' part is turned, and the empty seats after it stay put. With 12 members and
    // a shift of 1, seat 1 gets 生徒2 and seat 12 gets 生徒1. The remainder keeps the shift below the
    // member count, which must not be zero.
    std::rotate(seating.seats.begin(), seating.seats.begin() + shift % members,
                seating.seats.begin() + members);
    return seating;
}

// No name made by Names contains a bar, so two seatings share a key only if they agree on every
// seat.
QString Key(const QStringList& seats)
{
    return seats.join(QLatin1Char('|'));
}

// A generator that gives the same numbers on every run.
class CountingRandom : public Platform::RandomSource {
public:
    // Left empty so that nothing can bring the clock into the sequence.
    void seedFromClock() override {}
    float next() override
    {
        // Unsigned arithmetic wraps at 64 bits by definition, so the sequence is the same on every
        // platform.
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        // The shift keeps the top 24 bits, which a float holds exactly. Divided by 2^24 they give
        // 0 up to 16777215/16777216, so 1.0 cannot come out.
        return float(m_state >> 40) / 16777216.0f;
    }

private:
    std::uint64_t m_state = 12345;
};

} // namespace

void tst_ruledraw::everyDrawKeepsEveryRule_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("members");
    QTest::addColumn<QString>("conditions");
    QTest::addColumn<QString>("rules");
    QTest::addColumn<bool>("previous");
    QTest::newRow("front, 4 x 7") << 4 << 7 << 28 << ""
                                  << "前,生徒3|前,生徒9|前,生徒20" << false;
    // No slack at all: 28 seats less three empty ones are just enough for 25 pupils. Seat 1 of the
    // front row is fixed to 生徒5, so the three front pupils must share seats 2, 3 and 4.
    QTest::newRow("front one row, fixed and empty")
        << 4 << 7 << 25 << "1=生徒5;7=-;8=-;28=-"
        << "前,生徒3|前,生徒9|前,生徒20|前の行数,1" << false;
    QTest::newRow("kept apart, 8 x 5")
        << 8 << 5 << 40 << ""
        << "離す,生徒1,生徒2|離す,生徒1,生徒3|離す,生徒2,生徒3|離す,生徒4,生徒5" << false;
    QTest::newRow("checker, 6 x 6 with 35")
        << 6 << 6 << 35 << ""
        << "男,生徒1|男,生徒2|男,生徒3|男,生徒4|男,生徒5|男,生徒6|男,生徒7|男,生徒8|男,生徒9|"
           "男,生徒10|女,生徒11|女,生徒12|女,生徒13|女,生徒14|女,生徒15|女,生徒16|女,生徒17|"
           "男女の並び,市松|前,生徒1|前,生徒11"
        << false;
    // The girl fixed on seat 2 settles which way round the columns go: columns 2 and 4 are the
    // girls', with 8 seats for 4 girls, and the other three have 12 seats for 6 boys.
    QTest::newRow("columns with a fixed girl")
        << 5 << 4 << 20 << "2=生徒11"
        << "男,生徒1|男,生徒2|男,生徒3|男,生徒4|男,生徒5|男,生徒6|女,生徒11|女,生徒12|"
           "女,生徒13|女,生徒14|男女の並び,列"
        << false;
    QTest::newRow("everyone moves") << 4 << 7 << 28 << ""
                                    << "全員移動,する" << true;
    // 生徒3 is fixed to the very seat held in the previous seating. A fixed seat comes before the
    // rule that everyone moves, so this must not be a clash.
    QTest::newRow("everyone moves and new neighbours, fixed")
        << 8 << 5 << 38 << "3=生徒3;40=-"
        << "全員移動,隣も|離す,生徒7,生徒8" << true;
    QTest::newRow("3 x 3 with 8")
        << 3 << 3 << 8 << "5=-"
        << "男,生徒1|男,生徒2|女,生徒3|女,生徒4|前,生徒1|離す,生徒2,生徒3|"
           "男女の並び,市松"
        << false;
    // Seats 7, 27 and 28 are empty, from both sources together, which leaves 25 seats for 25
    // pupils. Losing track of either source would leave the numbers wrong.
    QTest::newRow("fixed and empty seats of the rules beside the conditions'")
        << 4 << 7 << 25 << "1=生徒5;7=-"
        << "指定席,生徒2,12|空席,27,28|前,生徒9|離す,生徒2,生徒3|全員移動,する" << true;
    // 生徒10 must be in the back row and beside 生徒25, so 生徒25 is drawn into that row too. 生徒20 has a
    // partner on each side, and 生徒3 is fixed, so 生徒33 can only have seat 2 or 4.
    QTest::newRow("back and side by side, 8 x 5, everyone moves and new neighbours")
        << 8 << 5 << 40 << "3=生徒3"
        << "後,生徒10|後,生徒11|後,生徒12|後ろの行数,1|隣にする,生徒1,生徒20|"
           "隣にする,生徒20,生徒30|隣にする,生徒3,生徒33|隣にする,生徒5,生徒15|"
           "隣にする,生徒10,生徒25|離す,生徒1,生徒5|全員移動,隣も"
        << true;
    QTest::newRow("side by side under checker with front and back")
        << 6 << 6 << 35 << ""
        << "男,生徒1|男,生徒2|男,生徒3|男,生徒4|男,生徒5|男,生徒6|男,生徒7|男,生徒8|男,生徒9|"
           "男,生徒10|女,生徒11|女,生徒12|女,生徒13|女,生徒14|女,生徒15|女,生徒16|女,生徒17|"
           "男女の並び,市松|前,生徒1|後,生徒13|隣にする,生徒1,生徒11|隣にする,生徒2,生徒12|"
           "隣にする,生徒12,生徒3|隣にする,生徒20,生徒21"
        << false;
}

void tst_ruledraw::everyDrawKeepsEveryRule()
{
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(int, members);
    QFETCH(QString, conditions);
    QFETCH(QString, rules);
    QFETCH(bool, previous);
    DrawRequest request = Request(columns, rows, members, conditions, rules);
    if (previous)
        request.previous = InOrder(request);
    // Asked before any draw, so that rules which cannot be kept fail with their names and not as a
    // failed draw.
    QVERIFY2(!FindClash(request), qPrintable(FindClash(request).value_or(QString())));
    std::unique_ptr<Platform::RandomSource> random = Platform::MakeStandardRandom();
    QSet<QString> seen;
    for (int run = 0; run < 200; ++run) {
        const DrawResult drawn = DrawSeating(request, *random);
        QVERIFY2(drawn.ok, qPrintable(drawn.message));
        QVERIFY2(KeepsRules(request, drawn.seats), qPrintable(Key(drawn.seats)));
        // The check after a hand change finds nothing broken in a seating as drawn.
        QVERIFY2(BrokenRules(request, drawn.seats).isEmpty(), qPrintable(Key(drawn.seats)));
        // The same rules, looked at directly.
        for (const QString& name : request.rules.front) {
            // indexOf gives -1 for a pupil who is not seated, which becomes seat 0. The comparison
            // of order and roster further down guards against lost or doubled pupils.
            const int seat = int(drawn.seats.indexOf(name)) + 1;
            QVERIFY(request.room.RowOf(seat) <= request.rules.frontRows);
        }
        for (const auto& [a, b] : request.rules.keepApart) {
            const int sa = int(drawn.seats.indexOf(a)) + 1, sb = int(drawn.seats.indexOf(b)) + 1;
            // Apart means not touching in any direction, diagonals included. In a room 4 wide,
            // seats 1 and 6 differ by one row and one position and fail; seats 1 and 3 differ by
            // two positions and pass.
            QVERIFY(std::abs(request.room.RowOf(sa) - request.room.RowOf(sb)) > 1 ||
                    std::abs(request.room.PositionOf(sa) - request.room.PositionOf(sb)) > 1);
        }
        for (const QString& name : request.rules.back) {
            const int seat = int(drawn.seats.indexOf(name)) + 1;
            // With 5 rows and one back row this asks for a row above 4, so row 5 alone.
            QVERIFY(request.room.RowOf(seat) > rows - request.rules.backRows);
        }
        for (const auto& [a, b] : request.rules.keepTogether) {
            const int sa = int(drawn.seats.indexOf(a)) + 1, sb = int(drawn.seats.indexOf(b)) + 1;
            QCOMPARE(request.room.RowOf(sa), request.room.RowOf(sb));
            QCOMPARE(std::abs(request.room.PositionOf(sa) - request.room.PositionOf(sb)), 1);
        }
        if (previous) {
            for (int s = 0; s < members; ++s) {
                // InOrder put member s on seat s + 1, so equal entries mean somebody stayed. Seats
                // with a condition are left out, because a fixed pupil may keep a seat. The
                // conditions already include the fixed seats of the rules.
                if (request.conditions.at(s).isEmpty())
                    QVERIFY(drawn.seats.at(s) != request.members.at(s));
            }
        }
        QStringList order = drawn.order;
        QStringList roster = request.members;
        std::sort(order.begin(), order.end());
        std::sort(roster.begin(), roster.end());
        // Both lists are sorted copies, so this says that the order holds every member exactly
        // once, whatever the sequence.
        QCOMPARE(order, roster);
        seen.insert(Key(drawn.seats));
    }
    // A new data row needs far more than 150 possible arrangements. A tighter one would fail here
    // even if every draw were right.
    QVERIFY(seen.size() > 150); // fresh arrangements, not a few repeated ones
}

void tst_ruledraw::drawIsEvenOverEveryArrangementThatKeepsTheRules_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("members");
    QTest::addColumn<QString>("conditions");
    QTest::addColumn<QString>("rules");
    QTest::addColumn<bool>("previous"); // the roster order as the previous seating
    QTest::newRow("front and apart") << 3 << 2 << 5 << ""
                                     << "前,生徒1|前,生徒2|離す,生徒1,生徒3|前の行数,1" << false;
    QTest::newRow("checker and front, 3 x 3 with 8")
        << 3 << 3 << 8 << ""
        << "男,生徒1|男,生徒2|男,生徒3|女,生徒4|女,生徒5|前,生徒1|前,生徒4|前,生徒6|"
           "男女の並び,市松|離す,生徒7,生徒8"
        << false;
    // Both ways round fit: 3 seats of each colour for two boys and one girl. Each way has 6 x 3 x
    // 6 = 108 seatings, so the draw must be even over 216 and not favour one way.
    QTest::newRow("checker either way round")
        << 3 << 2 << 6 << ""
        << "男,生徒1|男,生徒2|女,生徒3|男女の並び,市松" << false;
    QTest::newRow("columns, a spare boy, a fixed seat")
        << 2 << 3 << 6 << "6=生徒6"
        << "男,生徒1|男,生徒2|男,生徒3|男,生徒4|女,生徒5|男女の並び,列" << false;
    // One way round holds one boy more: only it keeps everyone on the pattern.
    QTest::newRow("checker, one boy more") << 3 << 2 << 5 << ""
                                           << "男,生徒1|男,生徒2|男,生徒3|女,生徒4|女,生徒5|"
                                              "男女の並び,市松"
                                           << false;
    QTest::newRow("columns, one boy more, a pupil without a sex")
        << 2 << 4 << 7 << ""
        << "男,生徒1|男,生徒2|男,生徒3|男,生徒4|女,生徒5|女,生徒6|男女の並び,列" << false;
    // Side by side: the blocks take seats the others need in proportion to what is left them.
    QTest::newRow("side by side, front and back") << 3 << 3 << 9 << ""
                                                  << "隣にする,生徒1,生徒2|前,生徒3|前,生徒4|"
                                                     "後,生徒1|後,生徒5|前の行数,1|後ろの行数,1"
                                                  << false;
    // 生徒2 belongs to both pairs and so sits between 生徒1 and 生徒3. With seat 8 fixed, the three have
    // seats 5 to 7 or three in a row at the front, which gives 18 and 8 seatings, 26 in all.
    QTest::newRow("a chain of three, apart, a fixed seat")
        << 4 << 2 << 8 << "8=生徒8"
        << "隣にする,生徒1,生徒2|隣にする,生徒3,生徒2|離す,生徒1,生徒4|前,生徒5|前の行数,1"
        << false;
    QTest::newRow("side by side under checker, either way round")
        << 3 << 3 << 8 << "5=-"
        << "男,生徒1|男,生徒2|男,生徒3|女,生徒4|女,生徒5|男女の並び,市松|隣にする,生徒1,生徒4|"
           "隣にする,生徒6,生徒7|後,生徒6"
        << false;
    // 生徒1 holds the middle seat, so 生徒2 has 2 choices. 生徒3 brings 生徒4 into the front row beside
    // 生徒5, in 4 ways, and the other four pupils fill what is left in 24: 192 seatings.
    QTest::newRow("side by side with a fixed partner, front")
        << 3 << 3 << 9 << "5=生徒1"
        << "隣にする,生徒1,生徒2|隣にする,生徒3,生徒4|前,生徒5|前,生徒3|前の行数,1" << false;
    // Neither pair sat side by side before: seats 1 and 5, and seats 3 and 8, lie in different
    // rows. A pair that had been neighbours would clash with 隣も.
    QTest::newRow("two pairs side by side, everyone moves and new neighbours")
        << 3 << 3 << 8 << ""
        << "隣にする,生徒1,生徒5|隣にする,生徒3,生徒8|全員移動,隣も" << true;
    QTest::newRow("fixed and empty seats of the rules, a condition and apart")
        << 3 << 3 << 7 << "9=生徒7"
        << "指定席,生徒1,5|空席,2|離す,生徒2,生徒3" << false;
}

void tst_ruledraw::drawIsEvenOverEveryArrangementThatKeepsTheRules()
{
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(int, members);
    QFETCH(QString, conditions);
    QFETCH(QString, rules);
    QFETCH(bool, previous);
    DrawRequest request = Request(columns, rows, members, conditions, rules);
    if (previous)
        request.previous = InOrder(request);
    // Every arrangement, by brute force.
    std::map<QString, int> counts;
    // Every arrangement starts at 0, so one that is never drawn still counts against evenness
    // below, with its full 200 missing.
    for (const QStringList& kept : EveryArrangementKeepingRules(request))
        counts[Key(kept)] = 0;
    // Guards against a row whose rules leave next to nothing to choose, where evenness would mean
    // little.
    QVERIFY(counts.size() >= 4);
    std::unique_ptr<Platform::RandomSource> random = Platform::MakeStandardRandom();
    const int perArrangement = 200;
    // The work grows with the arrangements. The full 3 x 3 room of "side by side, front and back"
    // has 4 x 6 x 24 = 576 of them and so takes 115,200 draws. Keep new rows small.
    const int draws = perArrangement * int(counts.size());
    for (int run = 0; run < draws; ++run) {
        const DrawResult drawn = DrawSeating(request, *random);
        QVERIFY(drawn.ok);
        auto it = counts.find(Key(drawn.seats));
        // A seating outside the brute-force list breaks a rule or is one that the list does not
        // count as kept, and it fails at once.
        QVERIFY2(it != counts.end(), qPrintable(Key(drawn.seats)));
        ++it->second;
    }
    double chiSquare = 0;
    // Squared distance from the expected count, divided by that count: an arrangement drawn 230
    // times in place of 200 adds 900 / 200 = 4.5.
    for (const auto& [key, count] : counts)
        chiSquare += double(count - perArrangement) * (count - perArrangement) / perArrangement;
    // One less than the arrangements, because the total is fixed. For 576 arrangements the limit
    // below is about 575 + 203 + 10 = 788; the 10 gives room where the freedom is small.
    const double freedom = double(counts.size() - 1);
    // Far beyond chance (about 6 standard deviations), yet a bias of a few per cent shows.
    QVERIFY2(chiSquare < freedom + 6 * std::sqrt(2 * freedom) + 10,
             qPrintable(QStringLiteral("chi-square %1 with %2 degrees of freedom")
                            .arg(chiSquare)
                            .arg(freedom)));
}

void tst_ruledraw::checkerPatternSpillsOnlyWhereTheNumbersForceIt()
{
    // 4 x 2: each way round has 4 boys' and 4 girls' seats. Five boys: every boys' seat holds
    // a boy, the girls keep to girls' seats.
    const DrawRequest request =
        Request(4, 2, 8, "",
                "男,生徒1|男,生徒2|男,生徒3|男,生徒4|男,生徒5|女,生徒6|女,生徒7|男女の並び,市松");
    std::unique_ptr<Platform::RandomSource> random = Platform::MakeStandardRandom();
    for (int run = 0; run < 100; ++run) {
        const DrawResult drawn = DrawSeating(request, *random);
        QVERIFY(drawn.ok);
        int boysOnOneColour[2] = {0, 0};
        for (int s = 1; s <= 8; ++s) {
            const Sex sex = request.rules.sexOf(drawn.seats.at(s - 1));
            // Row plus position, odd or even, is the colour. Seat 1 gives 2 and so 0, seat 2 gives
            // 1, and seat 5, right behind seat 1, gives 1 as well.
            const int colour = (request.room.RowOf(s) + request.room.PositionOf(s)) % 2;
            boysOnOneColour[colour] += sex == Sex::Boy;
        }
        // The larger count must be exactly 4, a full colour, which leaves the fifth boy alone on
        // the other one. Either colour may be the boys', so the test does not fix which.
        QVERIFY(std::max(boysOnOneColour[0], boysOnOneColour[1]) == 4);
        const int girlsColour = boysOnOneColour[0] == 4 ? 1 : 0;
        for (int s = 1; s <= 8; ++s) {
            if (request.rules.sexOf(drawn.seats.at(s - 1)) == Sex::Girl)
                QCOMPARE((request.room.RowOf(s) + request.room.PositionOf(s)) % 2, girlsColour);
        }
    }
}

void tst_ruledraw::unevenNumbersKeepThePatternAsFarAsTheyAllow_data()
{
    QTest::addColumn<QString>("conditions");
    QTest::addColumn<QString>("rules");
    QTest::addColumn<int>("fewestOff");
    // 4 x 7 with 27 pupils, 14 boys and 13 girls: one way round has 14 boys' seats.
    QString sexes;
    // Every pupil gets a sex here, 1 to 14 boys and 15 to 27 girls. The count in the test body
    // relies on that when it treats anyone who is not a boy as a girl.
    for (int i = 1; i <= 27; ++i)
        sexes += (i <= 14 ? QStringLiteral("男,生徒%1|") : QStringLiteral("女,生徒%1|")).arg(i);
    QTest::newRow("checker") << "" << sexes + "男女の並び,市松" << 0;
    QTest::newRow("columns") << "" << sexes + "男女の並び,列" << 0;
    QTest::newRow("checker, kept apart") << "" << sexes + "男女の並び,市松|離す,生徒1,生徒15" << 0;
    // The fixed boy sits where only the other way round has a boy: one boy off.
    QTest::newRow("checker, a fixed boy") << "2=生徒1" << sexes + "男女の並び,市松" << 1;
    // Three boys in a front row of two boys' seats either way: one boy off.
    QTest::newRow("checker, three boys in front")
        << "" << sexes + "男女の並び,市松|前の行数,1|前,生徒1|前,生徒2|前,生徒3" << 1;
}

void tst_ruledraw::unevenNumbersKeepThePatternAsFarAsTheyAllow()
{
    QFETCH(QString, conditions);
    QFETCH(QString, rules);
    QFETCH(int, fewestOff);
    const DrawRequest request = Request(4, 7, 27, conditions, rules);
    const bool checker = request.rules.sexPattern == SexPattern::Checker;
    std::unique_ptr<Platform::RandomSource> random = Platform::MakeStandardRandom();
    for (int run = 0; run < 200; ++run) {
        const DrawResult drawn = DrawSeating(request, *random);
        QVERIFY2(drawn.ok, qPrintable(drawn.message));
        // Pupils off the pattern, each way round.
        int off[2] = {0, 0};
        // Stops at 27 because seat 28 stays free. Counted in, its empty name would pass for a
        // girl.
        for (int s = 1; s <= 27; ++s) {
            const bool boy = request.rules.sexOf(drawn.seats.at(s - 1)) == Sex::Boy;
            // For columns the row is left out, so the whole column has one colour.
            const int colour = (checker ? request.room.RowOf(s) : 0) + request.room.PositionOf(s);
            for (int way : {0, 1})
                off[way] += boy != (colour % 2 == way);
        }
        QCOMPARE(std::min(off[0], off[1]), fewestOff);
        // The row with front pupils sets one front row, so row 1 can be written out. In the other
        // rows this list is empty.
        for (const QString& name : request.rules.front)
            QCOMPARE(request.room.RowOf(int(drawn.seats.indexOf(name)) + 1), 1);
        for (const auto& [a, b] : request.rules.keepApart)
            QVERIFY(!request.room.AreNeighbours(int(drawn.seats.indexOf(a)) + 1,
                                                int(drawn.seats.indexOf(b)) + 1));
        // Just one data row has a condition, and it fixes seat 2, which is index 1.
        if (!conditions.isEmpty())
            QCOMPARE(drawn.seats.at(1), QStringLiteral("生徒1"));
    }
}

void tst_ruledraw::everyoneMovesLooksBackAsManySeatChangesAsItsCount_data()
{
    QTest::addColumn<QString>("rule");
    QTest::addColumn<int>("lookedAt"); // of the three seatings the request holds
    QTest::newRow("no count") << "全員移動,する" << 1;
    QTest::newRow("two") << "全員移動,する,2" << 2;
    QTest::newRow("three, and neighbours") << "全員移動,隣も,3" << 3;
    // A count beyond the seatings at hand means all of them and is no error.
    QTest::newRow("nine, with only three there") << "全員移動,隣も,9" << 3;
}

void tst_ruledraw::everyoneMovesLooksBackAsManySeatChangesAsItsCount()
{
    QFETCH(QString, rule);
    QFETCH(int, lookedAt);
    DrawRequest request = Request(4, 4, 12, "", rule);
    request.previous = InOrder(request);
    // Seat 1 held 生徒1, 生徒2 and 生徒3 in turn over the three seatings. Looking back three times
    // leaves 生徒4 to 生徒12 for it, while looking back once rules out 生徒1 alone.
    request.earlier = {Shifted(request, 1), Shifted(request, 2)};
    // Newest first, the same order in which the rule counts back, so that k < lookedAt marks the
    // seatings the draw must avoid.
    const QList<PreviousSeating> seatings = {*request.previous, request.earlier.at(0),
                                             request.earlier.at(1)};
    QCOMPARE(SeatingsToMoveFrom(request).size(), lookedAt);
    QVERIFY(!FindClash(request));
    const bool neighbours = rule.contains(QStringLiteral("隣も"));
    std::unique_ptr<Platform::RandomSource> random = Platform::MakeStandardRandom();
    bool satInALaterSeat = false; // a seat of a seating beyond the count was taken again
    for (int run = 0; run < 300; ++run) {
        const DrawResult drawn = DrawSeating(request, *random);
        QVERIFY(drawn.ok);
        QVERIFY(KeepsRules(request, drawn.seats));
        for (int k = 0; k < seatings.size(); ++k) {
            const QStringList& before = seatings.at(k).seats;
            for (int s = 1; s <= 12; ++s) {
                const bool same = drawn.seats.at(s - 1) == before.at(s - 1);
                if (k < lookedAt)
                    QVERIFY2(!same, qPrintable(Key(drawn.seats)));
                else
                    satInALaterSeat = satInALaterSeat || same;
                // Old neighbours matter only with 隣も, and only within the seatings looked at.
                if (!neighbours || k >= lookedAt)
                    continue;
                for (int t : request.room.SideBySide(s)) {
                    if (t > 12)
                        continue; // no member there
                    // Takes two pupils who now sit side by side and finds where both sat before.
                    // Those two old seats must not have been side by side.
                    const int a = int(before.indexOf(drawn.seats.at(s - 1))) + 1;
                    const int b = int(before.indexOf(drawn.seats.at(t - 1))) + 1;
                    QVERIFY2(!SideBySide(request.room, a, b), qPrintable(Key(drawn.seats)));
                }
            }
        }
    }
    // Checks the other direction as well: a draw that looked back further than its count would
    // never reuse a seat of a later seating. With 300 draws of 12 seats such a reuse is as good as
    // certain where it is allowed.
    QCOMPARE(satInALaterSeat, lookedAt < seatings.size());
}

void tst_ruledraw::sameAsPreviousKeepsTheSexOfEverySeat()
{
    DrawRequest request =
        Request(4, 3, 12, "",
                "男,生徒1|男,生徒2|男,生徒3|男,生徒4|男,生徒5|女,生徒6|女,生徒7|女,生徒8|"
                "男女の並び,前回と同じ|全員移動,する");
    // Both rules need a previous seating, since 前回と同じ takes the sex of each seat from it.
    request.previous = InOrder(request);
    std::unique_ptr<Platform::RandomSource> random = Platform::MakeStandardRandom();
    for (int run = 0; run < 100; ++run) {
        const DrawResult drawn = DrawSeating(request, *random);
        QVERIFY(drawn.ok);
        for (int s = 0; s < 12; ++s) {
            // Holds for pupils without a sex as well, so each group can only change places within
            // itself: five boys, three girls, four others. With nobody staying put that leaves 44
            // x 2 x 9 = 792 seatings.
            QCOMPARE(request.rules.sexOf(drawn.seats.at(s)),
                     request.rules.sexOf(request.previous->seats.at(s)));
            QVERIFY(drawn.seats.at(s) != request.previous->seats.at(s));
        }
    }
}

void tst_ruledraw::rulesThatCannotBeKeptAreNamed_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("members");
    QTest::addColumn<QString>("conditions");
    QTest::addColumn<QString>("rules");
    QTest::addColumn<bool>("previous");
    QTest::addColumn<QStringList>("clash");
    // 離す is in the rules but not in the expected list: only the rules that take part in the clash
    // are named. Several rows below carry such a bystander for the same reason.
    QTest::newRow("three in a front row of two")
        << 2 << 4 << 8 << ""
        << "前,生徒1|前,生徒2|前,生徒3|前の行数,1|離す,生徒7,生徒8" << false
        << QStringList{"前：生徒1・生徒2・生徒3（前から1行）"};
    // The fixed pupils leave just seat 4 of the front row for two front pupils. The fixed seats
    // are named as one line, without their numbers.
    QTest::newRow("front seats taken by fixed pupils")
        << 4 << 7 << 28 << "1=生徒10;2=生徒11;3=生徒12"
        << "前,生徒1|前,生徒2|前の行数,1" << false
        << QStringList{"条件設定で固定した席", "前：生徒1・生徒2（前から1行）"};
    // Four boys and four girls match the four seats of each colour, so the numbers excuse nobody
    // from the pattern. Yet seats 1 and 2, both given to boys, have different colours.
    QTest::newRow("a pattern the fixed seats break")
        << 4 << 2 << 8 << "1=生徒1;2=生徒2"
        << "男,生徒1|男,生徒2|男,生徒3|男,生徒4|女,生徒5|女,生徒6|女,生徒7|女,生徒8|男女の並び,市松"
        << false << QStringList{"条件設定で固定した席", "男女の並び：市松"};
    QTest::newRow("apart in a room where all touch")
        << 2 << 2 << 4 << ""
        << "離す,生徒1,生徒2|前,生徒3" << false << QStringList{"離す：生徒1・生徒2"};
    // Even a corner seat touches three others, which leaves 9 - 1 - 3 = 5 seats for the six who
    // must be apart from 生徒1. All six rules are named, since dropping any one makes the rest
    // possible.
    QTest::newRow("one apart from all")
        << 3 << 3 << 9 << ""
        << "離す,生徒1,生徒2|離す,生徒1,生徒3|離す,生徒1,生徒4|離す,生徒1,生徒5|離す,生徒1,生徒6|"
           "離す,生徒1,生徒7|前,生徒9"
        << false << QStringList{"離す：生徒1・生徒2", "離す：生徒1・生徒3", "離す：生徒1・生徒4",
                                "離す：生徒1・生徒5", "離す：生徒1・生徒6", "離す：生徒1・生徒7"};
    // 生徒1 holds seat 1, so 生徒2 could only have seat 2 again, the seat held before.
    QTest::newRow("nowhere to move") << 2 << 2 << 2 << "1=生徒1"
                                     << "全員移動,する|前,生徒2" << true
                                     << QStringList{"条件設定で固定した席", "全員移動：する"};
    // An empty list stands for the other message: with three seats for four pupils no rule is to
    // blame, and none is named.
    QTest::newRow("more pupils than seats") << 2 << 2 << 4 << "1=-"
                                            << "前,生徒1" << false << QStringList{};
    QTest::newRow("more pupils than seats, the rules' empty seat")
        << 2 << 2 << 4 << ""
        << "空席,4|前,生徒1" << false << QStringList{};
    // Named apart from the conditions screen's fixed seats, which play no part.
    QTest::newRow("a fixed seat in the back for a front pupil")
        << 4 << 7 << 26 << "1=生徒10"
        << "指定席,生徒1,28|前,生徒1|空席,2" << false
        << QStringList{"指定席：生徒1（No.28）", "前：生徒1（前から2行）"};
    QTest::newRow("empty seats of the rules fill the front row")
        << 2 << 3 << 4 << ""
        << "空席,1,2|前,生徒1|前の行数,1" << false
        << QStringList{"空席：No.1・No.2", "前：生徒1（前から1行）"};
    QTest::newRow("back seats too few")
        << 2 << 4 << 8 << ""
        << "後,生徒1|後,生徒2|後,生徒3|後ろの行数,1|前,生徒4" << false
        << QStringList{"後：生徒1・生徒2・生徒3（後ろから1行）"};
    // The message has its own order of rules: 離す comes before 隣にする although the rule text has them
    // the other way round. Expected lists must follow the message.
    QTest::newRow("side by side and apart, the same two")
        << 4 << 4 << 16 << ""
        << "隣にする,生徒1,生徒2|離す,生徒1,生徒2|前,生徒3" << false
        << QStringList{"離す：生徒1・生徒2", "隣にする：生徒1・生徒2"};
    // Nobody has more than two seats beside their own, one on each side.
    QTest::newRow("one beside three others")
        << 4 << 4 << 16 << ""
        << "隣にする,生徒1,生徒2|隣にする,生徒1,生徒3|隣にする,生徒1,生徒4|前,生徒5" << false
        << QStringList{"隣にする：生徒1・生徒2", "隣にする：生徒1・生徒3",
                       "隣にする：生徒1・生徒4"};
    // Three in a row leave the two ends apart, so the third pair can never be met, though any two
    // of them can.
    QTest::newRow("a ring side by side")
        << 4 << 4 << 16 << ""
        << "隣にする,生徒1,生徒2|隣にする,生徒2,生徒3|隣にする,生徒3,生徒1|後,生徒5" << false
        << QStringList{"隣にする：生徒1・生徒2", "隣にする：生徒2・生徒3",
                       "隣にする：生徒3・生徒1"};
    QTest::newRow("a chain longer than a row")
        << 2 << 4 << 8 << ""
        << "隣にする,生徒1,生徒2|隣にする,生徒2,生徒3" << false
        << QStringList{"隣にする：生徒1・生徒2", "隣にする：生徒2・生徒3"};
    QTest::newRow("a room one seat wide")
        << 1 << 4 << 4 << ""
        << "隣にする,生徒1,生徒2|前,生徒3" << false << QStringList{"隣にする：生徒1・生徒2"};
    QTest::newRow("side by side with the previous neighbour")
        << 4 << 4 << 16 << ""
        << "隣にする,生徒1,生徒2|全員移動,隣も" << true
        << QStringList{"全員移動：隣も", "隣にする：生徒1・生徒2"};
    // Side by side means the same row, while one front row and one back row of four put the two in
    // rows 1 and 4.
    QTest::newRow("one in front, the other at the back")
        << 4 << 4 << 16 << ""
        << "隣にする,生徒1,生徒2|前,生徒1|後,生徒2|前の行数,1|後ろの行数,1|離す,生徒7,生徒8"
        << false
        << QStringList{"前：生徒1（前から1行）", "後：生徒2（後ろから1行）",
                       "隣にする：生徒1・生徒2"};
    // Seat 2 lies between the two fixed seats.
    QTest::newRow("fixed seats apart")
        << 4 << 4 << 16 << "1=生徒1;3=生徒2"
        << "隣にする,生徒1,生徒2" << false
        << QStringList{"条件設定で固定した席", "隣にする：生徒1・生徒2"};
}

void tst_ruledraw::rulesThatCannotBeKeptAreNamed()
{
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(int, members);
    QFETCH(QString, conditions);
    QFETCH(QString, rules);
    QFETCH(bool, previous);
    QFETCH(QStringList, clash);
    DrawRequest request = Request(columns, rows, members, conditions, rules);
    if (previous)
        request.previous = InOrder(request);
    const std::optional<QString> found = FindClash(request);
    QVERIFY(found);
    // The text for too many pupils is the default, and a non-empty list replaces it with the
    // heading and one line for each rule.
    QString expected = QStringLiteral("空いている席より人数が多いため、席を決められません。");
    if (!clash.isEmpty()) {
        expected = QStringLiteral("次の席替えのきまりは、いっしょには守れません。");
        for (const QString& rule : clash)
            expected += QStringLiteral("\r・") + rule;
    }
    // Compared as a whole, so a rule too many, a rule missing or a changed order all fail.
    QCOMPARE(*found, expected);
    // Nothing is drawn.
    std::unique_ptr<Platform::RandomSource> random = Platform::MakeStandardRandom();
    const DrawResult drawn = DrawSeating(request, *random, 200);
    // The draw must refuse on its own too, without relying on the caller to ask FindClash first,
    // and must hand back no partial seating.
    QVERIFY(!drawn.ok);
    QVERIFY(drawn.seats.isEmpty());
}

void tst_ruledraw::rulesThatCanBeKeptHaveNoClash()
{
    // Tight but possible: one pupil apart from all but two in 3 x 3 (the corner has three
    // neighbours).
    const DrawRequest request = Request(
        3, 3, 9, "",
        "離す,生徒1,生徒2|離す,生徒1,生徒3|離す,生徒1,生徒4|離す,生徒1,生徒5|離す,生徒1,生徒6");
    // 生徒1 has to be in a corner, which leaves exactly five seats for the five others. An edge seat
    // touches five and leaves three, and the middle touches all eight.
    QVERIFY(!FindClash(request));
    std::unique_ptr<Platform::RandomSource> random = Platform::MakeStandardRandom();
    const DrawResult drawn = DrawSeating(request, *random);
    QVERIFY(drawn.ok);
    QVERIFY(KeepsRules(request, drawn.seats));
}

void tst_ruledraw::fixedAndEmptySeatsOfTheRulesThatDoNotFitAreNamed_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("conditions");
    QTest::addColumn<QString>("rules");
    QTest::addColumn<QStringList>("clashes");
    // 4 columns, 12 pupils.
    QTest::newRow("fit") << 7 << "12=生徒3;2=-;5=生徒4"
                         << "指定席,生徒3,12|空席,2,3" << QStringList{};
    // Six rows of four end at No.24, so 25 and 28 are outside and are named. Seat 2 of the same 空席
    // rule still exists and is not mentioned.
    QTest::newRow("a room made smaller")
        << 6 << ""
        << "指定席,生徒3,25|空席,2,28"
        << QStringList{"指定席：生徒3 の No.25 は、いまの教室にありません（No.24 まで）",
                       "空席：No.28 は、いまの教室にありません（No.24 まで）"};
    // Seat 12 itself is free in the conditions. The clash is that the pupil already has seat 4
    // there.
    QTest::newRow("one pupil on two seats")
        << 7 << "4=生徒3"
        << "指定席,生徒3,12"
        << QStringList{"指定席：生徒3 は No.12 ですが、条件設定では No.4 です"};
    QTest::newRow("two pupils on one seat")
        << 7 << "12=生徒5"
        << "指定席,生徒3,12"
        << QStringList{"指定席：生徒3 の No.12 は、条件設定では 生徒5 の席です"};
    QTest::newRow("a fixed seat left empty")
        << 7 << "12=-"
        << "指定席,生徒3,12" << QStringList{"指定席：生徒3 の No.12 は、条件設定では空ける席です"};
    QTest::newRow("a pupil on an empty seat")
        << 7 << "3=生徒5"
        << "空席,3" << QStringList{"空席：No.3 は、条件設定では 生徒5 の席です"};
}

void tst_ruledraw::fixedAndEmptySeatsOfTheRulesThatDoNotFitAreNamed()
{
    QFETCH(int, rows);
    QFETCH(QString, conditions);
    QFETCH(QString, rules);
    QFETCH(QStringList, clashes);
    // Built without the conditions, because Request would merge them with the kept seats at once.
    // The check has to see them as they were before that.
    const DrawRequest request = Request(4, rows, 12, "", rules);
    const QStringList inForce = Conditions(4 * rows, conditions);
    QCOMPARE(KeptSeatClashes(request.rules, request.room, inForce), clashes);
    const std::optional<QString> message = KeptSeatsClash(request.rules, request.room, inForce);
    // The message exists exactly when the list has entries, so a caller may test either.
    QCOMPARE(message.has_value(), !clashes.isEmpty());
    if (message)
        QCOMPARE(*message, QStringLiteral(
                               "席替えのきまりの指定席・空席が、教室や条件設定と合いません。\r・") +
                               clashes.join(QStringLiteral("\r・")) +
                               QStringLiteral("\r席替えのきまりか条件設定を直して下さい。"));
    // Where they fit, the draw holds both.
    if (clashes.isEmpty()) {
        DrawRequest merged = request;
        // Merged only after the check found no clash between the two sources.
        merged.conditions = WithKeptSeats(inForce, request.rules, request.room);
        std::unique_ptr<Platform::RandomSource> random = Platform::MakeStandardRandom();
        const DrawResult drawn = DrawSeating(merged, *random);
        QVERIFY(drawn.ok);
        QCOMPARE(drawn.seats.at(11), QStringLiteral("生徒3"));
        QCOMPARE(drawn.seats.at(4), QStringLiteral("生徒4"));
        // A seat kept empty comes out of the draw as one space, not as an empty string. Seats 2
        // and 3 are indexes 1 and 2.
        QCOMPARE(drawn.seats.mid(1, 2), (QStringList{" ", " "}));
    }
}

void tst_ruledraw::sideBySideIsWithinOneRow()
{
    // The default room is 4 seats wide: seat 5 starts the second row and lies behind seat 1.
    const Room room;
    QVERIFY(SideBySide(room, 2, 3));
    QVERIFY(SideBySide(room, 3, 2));
    QVERIFY(!SideBySide(room, 4, 5)); // the end of one row and the start of the next
    QVERIFY(!SideBySide(room, 1, 5)); // one behind the other
    QVERIFY(!SideBySide(room, 1, 6)); // diagonal
    QVERIFY(!SideBySide(room, 1, 3));
}

// The expected seatings depend on how many random numbers a draw takes and in what order. A change
// to that breaks these rows even when the draws stay even and keep every rule.
void tst_ruledraw::theSameRandomNumbersGiveTheSameSeating_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("members");
    QTest::addColumn<QString>("conditions");
    QTest::addColumn<QString>("rules");
    QTest::addColumn<QString>("seating"); // the third draw of the same generator
    // The text shows both kinds of empty seat: seat 8, kept empty by a condition, is a space, and
    // seat 28, left over with 26 pupils, is nothing after the last bar.
    QTest::newRow("front, apart, everyone moves and neighbours")
        << 4 << 7 << 26 << "1=生徒5;8=-"
        << "前,生徒3|前,生徒9|前の行数,1|離す,生徒1,生徒2|離す,生徒4,生徒7|全員移動,隣も"
        << "生徒5|生徒3|生徒26|生徒9|生徒22|生徒14|生徒16| "
           "|生徒13|生徒20|生徒21|生徒2|生徒18|生徒8|生徒17|生徒12|生徒4|生徒23|生徒11|生徒6|生徒1|"
           "生徒24|生徒10|生徒19|生徒15|生徒25|生徒7|";
    // Boys 1, 2 and 3 come out on seats 3, 5 and 7 and the girls on seats 4 and 6, so the corners
    // and the middle are the boys' this time.
    QTest::newRow("checker either way round, front")
        << 3 << 3 << 8 << ""
        << "男,生徒1|男,生徒2|男,生徒3|女,生徒4|女,生徒5|前,生徒1|前,生徒4|男女の並び,市松|"
           "離す,生徒7,生徒8"
        << "生徒6|生徒8|生徒1|生徒4|生徒3|生徒5|生徒2|生徒7|";
    QTest::newRow("40 pupils, everyone moves over three seat changes")
        << 8 << 5 << 40 << ""
        << "前,生徒3|前,生徒17|前,生徒31|離す,生徒1,生徒2|離す,生徒5,生徒6|離す,生徒9,生徒30|"
           "全員移動,隣も,3"
        << "生徒17|生徒29|生徒24|生徒1|生徒11|生徒4|生徒15|生徒3|生徒37|生徒31|生徒34|生徒23|生徒6|"
           "生徒19|生徒39|生徒14|生徒16|生徒7|生徒38|生徒36|生徒33|生徒12|生徒2|生徒40|生徒20|"
           "生徒10|生徒8|生徒25|生徒28|生徒5|生徒21|生徒18|生徒22|生徒27|生徒32|生徒26|生徒30|"
           "生徒13|生徒9|生徒35";
}

void tst_ruledraw::theSameRandomNumbersGiveTheSameSeating()
{
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(int, members);
    QFETCH(QString, conditions);
    QFETCH(QString, rules);
    QFETCH(QString, seating);
    DrawRequest request = Request(columns, rows, members, conditions, rules);
    request.previous = InOrder(request);
    // Every row gets the history, but only the last one, with its count of 3, looks as far back as
    // these two.
    request.earlier = {Shifted(request, 3), Shifted(request, 7)};
    // A new generator for every data row starts from the same state, so a row gives the same
    // result alone or after the others.
    CountingRandom random;
    DrawResult drawn;
    // The state runs on from draw to draw, so the third seating also shows a change in how many
    // numbers the first two used.
    for (int run = 0; run < 3; ++run)
        drawn = DrawSeating(request, random);
    QVERIFY(drawn.ok);
    QCOMPARE(Key(drawn.seats), seating);
}

// Needs no display, as the draw and its rules work without widgets. The .moc include must follow
// the class it was generated from.
QTEST_GUILESS_MAIN(tst_ruledraw)
#include "tst_ruledraw.moc"
