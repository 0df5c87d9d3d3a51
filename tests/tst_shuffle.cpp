// The seat shuffle: key draws, the exchange sort, the placement walk and its invariants.
#include "core/classmodel.h"
#include "core/seatchange/seatingcheck.h"
#include "core/seatchange/shuffle.h"
#include "support/testenv.h"

#include <QRandomGenerator>
#include <QSet>
#include <QTest>

class tst_shuffle : public QObject {
    Q_OBJECT
private slots:
    void init() { TestEnv::resetState(); }
    void keysStayWithinOneTo999_data();
    void keysStayWithinOneTo999();
    void equalKeysAreNeverExchanged();
    void placement_data();
    void placement();
    void invariantsHoldOverManyRandomRuns();
    void shuffleReseedsAndDrawsOneKeyPerMember();
    void moreMembersThanFreeSeatsStaysInRange();
    void equalKeysArePartedByFurtherDraws_data();
    void equalKeysArePartedByFurtherDraws();
    void everyOrderOfTiedMembersIsEquallyLikely();
    void canSeatEveryoneSaysWhyNot_data();
    void canSeatEveryoneSaysWhyNot();
    void canSeatEveryoneExactlyWhenThePlacementSeatsEachMemberOnce();
};

namespace {

// The case under test: the roster in its present order, the conditions by seat number, and
// the seats of the last placement.
QStringList g_roster;
NumberedTexts g_conditions;
QStringList g_seats;

void setRoster(const QStringList& names)
{
    g_roster = names;
}

// "3=A,5=-" sets the condition of seat 3 to "A" and of seat 5 to "-".
void setConditions(const QString& spec)
{
    g_conditions = NumberedTexts(28);
    for (const QString& pair : spec.split(',', Qt::SkipEmptyParts)) {
        const int eq = pair.indexOf('=');
        g_conditions[std::size_t(pair.left(eq).toInt())] = pair.mid(eq + 1);
    }
}

// Member i (1-based) of the roster in its present order.
QString memberName(int i)
{
    return g_roster.value(i - 1);
}

// What seat n holds after the last placement; the empty text outside the 28 seats.
QString seatResult(int n)
{
    return n >= 1 && n <= g_seats.size() ? g_seats.at(n - 1) : QString();
}

QStringList results()
{
    QStringList out;
    for (int s = 1; s <= 28; ++s)
        out << seatResult(s);
    return out;
}

void take(const ShuffleOutcome& outcome)
{
    g_roster = outcome.order;
    g_seats = outcome.seats;
}

void shuffle()
{
    take(ShuffleSeats(g_roster, g_conditions, 28));
}

void sortAndPlace(std::vector<float> keys)
{
    take(SortAndPlace(g_roster, std::move(keys), g_conditions, 28));
}

void placeMembers()
{
    g_seats = PlaceMembers(g_roster, g_conditions, 28);
}

QStringList names(int count, const QString& prefix = "M")
{
    QStringList out;
    for (int i = 1; i <= count; ++i)
        out << prefix + QString::number(i);
    return out;
}

} // namespace

void tst_shuffle::keysStayWithinOneTo999_data()
{
    QTest::addColumn<float>("r");
    QTest::addColumn<float>("key");
    QTest::newRow("0") << 0.0f << 1.0f;
    QTest::newRow("just below 1") << std::nextafter(1.0f, 0.0f) << 999.0f;
    QTest::newRow("half") << 0.5f << 500.0f;
    QTest::newRow("1.5/999") << float(1.5 / 999.0) << 2.0f;
}

void tst_shuffle::keysStayWithinOneTo999()
{
    QFETCH(float, r);
    QFETCH(float, key);
    QCOMPARE(ShuffleKey(r), key);

    // The standard generator never returns 1.0, so no key is ever 1000.
    auto random = Platform::MakeStandardRandom();
    for (int i = 0; i < 100000; ++i) {
        const float v = random->next();
        QVERIFY(v >= 0.0f && v < 1.0f);
    }
}

void tst_shuffle::equalKeysAreNeverExchanged()
{
    setRoster({"A", "B", "C"});
    setConditions("");
    sortAndPlace({2, 2, 1});
    QCOMPARE(memberName(1), QString("C"));
    QCOMPARE(memberName(2), QString("B"));
    QCOMPARE(memberName(3), QString("A"));
    QCOMPARE(results().mid(0, 4), (QStringList{"C", "B", "A", ""}));
}

void tst_shuffle::placement_data()
{
    QTest::addColumn<QStringList>("roster");
    QTest::addColumn<QString>("conditions");
    QTest::addColumn<QStringList>("expected"); // seats 1..28, in roster order (keys ascending)

    QStringList none(28, QString());
    QTest::newRow("no members") << QStringList{} << "3=-" << [&] {
        QStringList e = none;
        e[2] = " ";
        return e;
    }();
    QTest::newRow("20 members fill seats 1 to 20") << names(20) << "" << [&] {
        QStringList e = none;
        for (int i = 0; i < 20; ++i)
            e[i] = "M" + QString::number(i + 1);
        return e;
    }();
    QTest::newRow("28 members, every seat") << names(28) << "" << names(28);
    QTest::newRow("fixed member last in order sits only at its seat")
        << QStringList{"A", "B", "C"} << "1=C" << [&] {
               QStringList e = none;
               e[0] = "C";
               e[1] = "A";
               e[2] = "B";
               return e;
           }();
    QTest::newRow("fixed and empty seats")
        << QStringList{"A", "B", "C", "D"} << "1=-,2=D,4=-" << [&] {
               QStringList e = none;
               e[0] = " ";
               e[1] = "D";
               e[2] = "A";
               e[3] = " ";
               e[4] = "B";
               e[5] = "C";
               return e;
           }();
    QTest::newRow("every member fixed") << QStringList{"A", "B"} << "5=B,28=A" << [&] {
        QStringList e = none;
        e[4] = "B";
        e[27] = "A";
        return e;
    }();
    QTest::newRow("a member named - is an ordinary member")
        << QStringList{"-", "B"} << "2=-" << [&] {
               QStringList e = none;
               e[0] = "-";
               e[1] = " ";
               e[2] = "B";
               return e;
           }();
}

void tst_shuffle::placement()
{
    QFETCH(QStringList, roster);
    QFETCH(QString, conditions);
    QFETCH(QStringList, expected);
    setRoster(roster);
    setConditions(conditions);
    std::vector<float> keys;
    for (int i = 0; i < roster.size(); ++i)
        keys.push_back(float(i + 1)); // ascending: the order stays
    sortAndPlace(keys);
    QCOMPARE(results(), expected);
}

void tst_shuffle::invariantsHoldOverManyRandomRuns()
{
    QRandomGenerator rng(12345);
    for (int run = 0; run < 3000; ++run) {
        const int count = int(rng.bounded(29));
        const QStringList roster = names(count, "名");
        setRoster(roster);
        // Conditions as the checks let them through: fixed names of distinct members at
        // distinct seats, empty seats only where the members still fit.
        setConditions("");
        QList<int> seats;
        for (int s = 1; s <= 28; ++s)
            seats << s;
        std::shuffle(seats.begin(), seats.end(), std::mt19937(run));
        const int fixed = count ? int(rng.bounded(std::min(count, 6) + 1)) : 0;
        const int empties = int(rng.bounded(28 - count + 1));
        QHash<int, QString> fixedAt;
        for (int f = 0; f < fixed; ++f) {
            fixedAt[seats[f]] = roster.at(f);
            g_conditions[std::size_t(seats[f])] = roster.at(f);
        }
        QSet<int> emptyAt;
        for (int e = 0; e < empties; ++e) {
            emptyAt << seats[fixed + e];
            g_conditions[std::size_t(seats[fixed + e])] = "-";
        }

        shuffle();

        QSet<QString> seated;
        for (int s = 1; s <= 28; ++s) {
            const QString r = seatResult(s);
            if (emptyAt.contains(s))
                QCOMPARE(r, QString(" "));
            else if (fixedAt.contains(s))
                QCOMPARE(r, fixedAt[s]);
            if (!r.isEmpty() && r != " ") {
                QVERIFY2(!seated.contains(r), qPrintable("seated twice: " + r));
                seated << r;
            }
        }
        QCOMPARE(seated.size(), count);
        QCOMPARE(QSet<QString>(roster.begin(), roster.end()), seated);
        // The roster keeps every member, in some order.
        QStringList order;
        for (int i = 1; i <= count; ++i)
            order << memberName(i);
        order.sort();
        QStringList sorted = roster;
        sorted.sort();
        QCOMPARE(order, sorted);
    }
}

void tst_shuffle::shuffleReseedsAndDrawsOneKeyPerMember()
{
    ScriptedRandom random;
    random.values = {0.9f, 0.1f, 0.5f};
    Platform::SetRandomSource(&random);
    setRoster({"A", "B", "C"});
    setConditions("");
    shuffle();
    Platform::SetRandomSource(nullptr);
    QCOMPARE(random.seeds, 1);
    QCOMPARE(random.position, std::size_t(3));
    QCOMPARE(results().mid(0, 3), (QStringList{"B", "C", "A"}));
}

void tst_shuffle::moreMembersThanFreeSeatsStaysInRange()
{
    // Never reached through the screens; must not touch anything out of range.
    setRoster(names(28));
    setConditions("1=-,2=-,3=M5,28=-");
    std::vector<float> keys(28, 1.0f);
    sortAndPlace(keys);
    QCOMPARE(seatResult(1), QString(" "));
    QCOMPARE(seatResult(3), QString("M5"));
    QCOMPARE(seatResult(28), QString(" "));
    QCOMPARE(g_seats.size(), 28);
    QVERIFY(seatResult(0).isEmpty());
    QVERIFY(seatResult(29).isEmpty());
    QSet<QString> seen;
    for (int s = 1; s <= 28; ++s) {
        const QString r = seatResult(s);
        if (r.trimmed().isEmpty())
            continue;
        QVERIFY(!seen.contains(r));
        seen << r;
    }
}

void tst_shuffle::equalKeysArePartedByFurtherDraws_data()
{
    QTest::addColumn<QStringList>("roster");
    QTest::addColumn<QList<float>>("draws"); // the keys' draws, then the ties' draws
    QTest::addColumn<QStringList>("order");  // the new order

    const float key500 = 0.5f, key100 = 0.1f;
    // A and B draw 500, C 100: C first; then A and B draw again, the lower goes first.
    QTest::newRow("A's tie draw lower")
        << QStringList{"A", "B", "C"} << QList<float>{key500, key500, key100, 0.2f, 0.7f}
        << QStringList{"C", "A", "B"};
    QTest::newRow("B's tie draw lower")
        << QStringList{"A", "B", "C"} << QList<float>{key500, key500, key100, 0.7f, 0.2f}
        << QStringList{"C", "B", "A"};
    // Three alike: A and C draw alike again and draw a third time.
    QTest::newRow("a tie that lasts two rounds")
        << QStringList{"A", "B", "C"}
        << QList<float>{key500, key500, key500, 0.3f, 0.1f, 0.3f, 0.9f, 0.4f}
        << QStringList{"B", "C", "A"};
    // Two separate ties, each parted by its own draws, in roster order.
    QTest::newRow("two ties") << QStringList{"A", "B", "C", "D"}
                              << QList<float>{key100, key500, key100, key500,
                                              0.8f,   0.6f,   0.1f,   0.2f}
                              << QStringList{"C", "A", "D", "B"};
    QTest::newRow("no tie, no further draw")
        << QStringList{"A", "B", "C"} << QList<float>{0.9f, 0.1f, 0.5f, 0.0f}
        << QStringList{"B", "C", "A"};
}

void tst_shuffle::equalKeysArePartedByFurtherDraws()
{
    QFETCH(QStringList, roster);
    QFETCH(QList<float>, draws);
    QFETCH(QStringList, order);
    ScriptedRandom random;
    random.values.assign(draws.begin(), draws.end());
    Platform::SetRandomSource(&random);
    setRoster(roster);
    setConditions("");
    shuffle();
    Platform::SetRandomSource(nullptr);
    QStringList newOrder;
    for (int i = 1; i <= roster.size(); ++i)
        newOrder << memberName(i);
    QCOMPARE(newOrder, order);
    QCOMPARE(results().mid(0, roster.size()), order);
    // Every scripted draw was used, and no more ("no tie" leaves its last value).
    QCOMPARE(random.position, std::size_t(draws.size() - (draws.back() == 0.0f ? 1 : 0)));
}

void tst_shuffle::everyOrderOfTiedMembersIsEquallyLikely()
{
    // Keys of 1..999 tie often among four members drawn from a generator that yields only a
    // few values; the order must still not favour the roster's own order.
    class FewValues final : public Platform::RandomSource {
    public:
        void seedFromClock() override {}
        float next() override { return float(m_generator() % 4) / 4.0f; }

    private:
        std::mt19937 m_generator{4711};
    } random;
    Platform::SetRandomSource(&random);
    const QStringList roster{"A", "B", "C", "D"};
    QHash<QString, int> seen;
    const int runs = 24000;
    for (int run = 0; run < runs; ++run) {
        setRoster(roster);
        setConditions("");
        shuffle();
        QString order;
        for (int i = 1; i <= 4; ++i)
            order += memberName(i);
        ++seen[order];
    }
    Platform::SetRandomSource(nullptr);
    // 24 orders, 1000 expected each; chi-square over 23 degrees of freedom stays far below
    // 60 (p < 10^-4) for an even draw, while roster order winning ties gives thousands.
    QCOMPARE(seen.size(), 24);
    double chi2 = 0;
    for (int count : seen)
        chi2 += (count - 1000.0) * (count - 1000.0) / 1000.0;
    QVERIFY2(chi2 < 60, qPrintable(QString::number(chi2)));
}

void tst_shuffle::canSeatEveryoneSaysWhyNot_data()
{
    QTest::addColumn<QStringList>("roster");
    QTest::addColumn<QString>("conditions");
    QTest::addColumn<QString>("reason"); // empty: every member can be seated

    QTest::newRow("no conditions, 28 members") << names(28) << ""
                                               << "";
    QTest::newRow("no members") << QStringList{} << "1=-,28=-"
                                << "";
    QTest::newRow("fixed and empty seats that fit") << names(25) << "1=-,2=M3,27=-,28=M25,14=-"
                                                    << "";
    QTest::newRow("a member named - is no mark") << QStringList{"-", "B"} << "2=B"
                                                 << "";
    QTest::newRow("one member more than the seats left")
        << names(28) << "5=-"
        << "登録者 28 人に対して、空座席を除いた座席が 27 席しかありません。";
    QTest::newRow("a stranger") << names(5) << "4=M9"
                                << "No.4 の「M9」は名簿にない氏名です。";
    QTest::newRow("a name fixed to two seats")
        << names(5) << "3=M2,17=M2"
        << "「M2」が No.3 と No.17 の二つの座席に指定されています。";
    QTest::newRow("a fixed name two members share")
        << QStringList{"A", "B", "A"} << "6=A"
        << "No.6 の「A」と同じ氏名の登録者が名簿に 2 人います。";
    QTest::newRow("two members of one name, not fixed") << QStringList{"A", "B", "A"} << "6=B"
                                                        << "";
    QTest::newRow("a name holding a place marker") << names(3) << "2=%1"
                                                   << "No.2 の「%1」は名簿にない氏名です。";
}

void tst_shuffle::canSeatEveryoneSaysWhyNot()
{
    QFETCH(QStringList, roster);
    QFETCH(QString, conditions);
    QFETCH(QString, reason);
    setConditions(conditions);
    const SeatingCheck check = CanSeatEveryone(roster, g_conditions, 28);
    QCOMPARE(check.ok, reason.isEmpty());
    QCOMPARE(check.reason, reason);
}

void tst_shuffle::canSeatEveryoneExactlyWhenThePlacementSeatsEachMemberOnce()
{
    // Conditions of every kind, those the confirm lets through and the others: the guard lets
    // a set through exactly when the placement seats each member once and nobody else.
    QRandomGenerator rng(20070304);
    int passed = 0;
    for (int run = 0; run < 20000; ++run) {
        // Distinct names (two members of one name are the table's case above), drawn from
        // more names than members, so that some fixed names are strangers.
        const int count = int(rng.bounded(29));
        QStringList roster;
        while (roster.size() < count) {
            const QString name = QStringLiteral("名%1").arg(rng.bounded(40));
            if (!roster.contains(name))
                roster << name;
        }
        setRoster(roster);
        setConditions("");
        for (int s = 1; s <= 28; ++s) {
            switch (rng.bounded(8)) {
            case 0:
                g_conditions[std::size_t(s)] = "-";
                break;
            case 1:
                g_conditions[std::size_t(s)] = QStringLiteral("名%1").arg(rng.bounded(40));
                break;
            default:
                break;
            }
        }
        const SeatingCheck check = CanSeatEveryone(roster, g_conditions, 28);
        placeMembers();
        QStringList seated;
        for (int s = 1; s <= 28; ++s) {
            const QString r = seatResult(s);
            if (!r.isEmpty() && r != " ")
                seated << r;
        }
        seated.sort();
        QStringList everyone = roster;
        everyone.sort();
        QVERIFY2(check.ok == (seated == everyone),
                 qPrintable(roster.join(',') + " | " + check.reason + " | " + seated.join(',')));
        QCOMPARE(check.reason.isEmpty(), check.ok);
        passed += check.ok ? 1 : 0;
    }
    QVERIFY(passed > 1000); // the table holds both kinds
}

QTEST_GUILESS_MAIN(tst_shuffle)
#include "tst_shuffle.moc"
