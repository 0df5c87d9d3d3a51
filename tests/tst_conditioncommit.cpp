// The confirm and cancel of the seating conditions, over the seat texts and ticks and the
// shared roster: the messages in order, and the condition draft as each check leaves it.
#include "core/classmodel.h"
#include "core/conditions/commit.h"
#include "support/testenv.h"

#include <QTest>

#include <initializer_list>
#include <utility>

namespace {

// The expected messages are written out whole, with title, icon and buttons, because the tests
// compare complete ConditionMessage values. A change to a single character of a text, the \r
// inside the count message included, makes a comparison fail.
const ConditionMessage stranger{
    QStringLiteral("登録者以外の氏名を条件として設定しようとしました。"),
    QStringLiteral("設定者確認"), Platform::MsgIcon::Stop, Platform::MsgButtons::Ok};
const ConditionMessage duplicate{QStringLiteral("同じ氏名を条件として設定しようとしました。"),
                                 QStringLiteral("設定者重複"), Platform::MsgIcon::Stop,
                                 Platform::MsgButtons::Ok};
const ConditionMessage count{QStringLiteral("登録者数と空座席数の関係に矛盾があるか、\r"
                                            "指定座席に空座席を設定しようとしました。"),
                             QStringLiteral("設定確認"), Platform::MsgIcon::Stop,
                             Platform::MsgButtons::Ok};
const ConditionMessage done{QStringLiteral("条件を設定しました。"), QStringLiteral("設定確認"),
                            Platform::MsgIcon::Information, Platform::MsgButtons::Ok};

// Turns the short keys of the data rows into messages. An unknown key falls through to done, but
// confirm() also expects ok only for the exact list {"done"}, so a misspelt key cannot pass
// unnoticed.
ConditionMessage message(const QString& key)
{
    if (key == "stranger")
        return stranger;
    if (key == "duplicate")
        return duplicate;
    if (key == "count")
        return count;
    return done;
}

// Names run from 生徒01 with two digits, so roster(20) holds 生徒01 to 生徒20. A row that uses a name
// past the end, or one written without the zero, is testing a stranger.
QStringList roster(int members)
{
    QStringList names;
    for (int i = 1; i <= members; ++i)
        names << QStringLiteral("生徒%1").arg(i, 2, 10, QLatin1Char('0'));
    return names;
}

// 28 seat entries, empty but for the given seats (numbered from 1).
QStringList seats(std::initializer_list<std::pair<int, QString>> entries = {})
{
    QStringList out(28);
    // Seat numbers start at 1 and the list at 0, so No.28 lands in out[27]. An entry outside 1 to
    // 28 would index past the list.
    for (const auto& [seat, text] : entries)
        out[seat - 1] = text;
    return out;
}

void holdRoster(const QStringList& names)
{
    TestEnv::setMembers(names);
}

// Copies the draft, which is numbered from 1, into a list from 0 so that it compares directly with
// seats(). The slots 0 and 29 are left out; confirm() checks those itself.
QStringList heldConditions()
{
    QStringList out;
    for (int n = 1; n <= 28; ++n)
        out << TheClass().conditionDraft()[std::size_t(n)];
    return out;
}

// The conditions a seat change would run on.
QStringList conditionsInForce()
{
    QStringList out;
    for (int n = 1; n <= 28; ++n)
        out << TheClass().conditionsInForce().Seat(n);
    return out;
}

SeatTexts toTexts(const QStringList& list)
{
    // The list must hold at least 28 entries, which seats() guarantees.
    SeatTexts texts;
    for (int i = 0; i < 28; ++i)
        texts[i] = list.at(i);
    return texts;
}

SeatTicks toTicks(const QList<int>& ticked)
{
    // The empty braces start each tick as false, so only the listed seats need setting.
    SeatTicks ticks{};
    for (int seat : ticked)
        ticks[seat - 1] = true;
    return ticks;
}

} // namespace

// Each _data slot fills the table for the test of the same name, giving screen input and expected
// drafts in the form seats() builds.
class tst_conditioncommit : public QObject {
    Q_OBJECT
private slots:
    // Runs before each data row too, so neither the draft nor the conditions in force carry over
    // from one row to the next.
    void init() { TestEnv::resetState(); }
    void confirm_data();
    void confirm();
    void cancelAsksOnlyWhenTheScreenHoldsConditions_data();
    void cancelAsksOnlyWhenTheScreenHoldsConditions();
    void discardEmptiesEveryCondition();
    void refusedConfirmKeepsTheLastPassedConditionsInForce_data();
    void refusedConfirmKeepsTheLastPassedConditionsInForce();
};

void tst_conditioncommit::confirm_data()
{
    QTest::addColumn<QStringList>("members");
    QTest::addColumn<QStringList>("before"); // the draft before the confirm
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<int>>("ticks");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QStringList>("after");

    // The draft starts with a name and a mark, and an empty screen must remove both: a passed
    // confirm replaces the draft instead of adding to it.
    QTest::newRow("nothing entered clears earlier conditions")
        << roster(20) << seats({{4, "生徒01"}, {7, "-"}}) << seats() << QList<int>{}
        << QStringList{"done"} << seats();
    // Members and ticks together must fit the 28 seats: 28 + 1 = 29 is refused. The tick is still
    // written to the draft as "-", although the confirm fails.
    QTest::newRow("28 members and one tick") << roster(28) << seats() << seats() << QList<int>{5}
                                             << QStringList{"count"} << seats({{5, "-"}});
    // The largest count that passes: 25 members + 3 ticks = 28.
    QTest::newRow("25 members, 3 ticks and 2 fixed names")
        << roster(25) << seats() << seats({{1, "生徒07"}, {2, "生徒25"}}) << QList<int>{26, 27, 28}
        << QStringList{"done"}
        << seats({{1, "生徒07"}, {2, "生徒25"}, {26, "-"}, {27, "-"}, {28, "-"}});
    QTest::newRow("24 members and 5 ticks")
        << roster(24) << seats() << seats() << QList<int>{1, 2, 3, 4, 5} << QStringList{"count"}
        << seats({{1, "-"}, {2, "-"}, {3, "-"}, {4, "-"}, {5, "-"}});
    QTest::newRow("same name at No.3 and No.17")
        << roster(10) << seats() << seats({{3, "生徒02"}, {17, "生徒02"}}) << QList<int>{}
        << QStringList{"duplicate"} << seats({{3, "生徒02"}, {17, "生徒02"}});
    // The checks don't stop at the first failure. 27 + 2 = 29 adds the count message after the
    // duplicate one, in that order.
    QTest::newRow("duplicate and too many ticks: both messages")
        << roster(27) << seats() << seats({{1, "生徒02"}, {28, "生徒02"}}) << QList<int>{5, 6}
        << QStringList{"duplicate", "count"}
        << seats({{1, "生徒02"}, {28, "生徒02"}, {5, "-"}, {6, "-"}});
    // Names are compared exactly, without folding width. The refused text never reaches the draft,
    // so No.1 stays empty.
    QTest::newRow("full-width letters are another name")
        << QStringList{"ＡＢＣ"} << seats() << seats({{1, "ABC"}}) << QList<int>{}
        << QStringList{"stranger"} << seats();
    QTest::newRow("letter case counts") << QStringList{"Abe"} << seats() << seats({{1, "abe"}})
                                        << QList<int>{} << QStringList{"stranger"} << seats();
    QTest::newRow("a full-width blank is not a half-width one")
        << QStringList{"山田 太郎"} << seats() << seats({{1, "山田　太郎"}}) << QList<int>{}
        << QStringList{"stranger"} << seats();
    // A text of one blank is a name like any other and must not be trimmed to an empty seat.
    QTest::newRow("a member named by blanks only")
        << QStringList{"山田", " "} << seats() << seats({{2, " "}}) << QList<int>{}
        << QStringList{"done"} << seats({{2, " "}});
    // The count itself fits, 5 + 2 = 7, so the message comes from the clash at No.4. The name
    // stays there, and the tick at No.9 is still marked.
    QTest::newRow("name and tick at one seat keeps the name")
        << roster(5) << seats() << seats({{4, "生徒03"}}) << QList<int>{4, 9}
        << QStringList{"count"} << seats({{4, "生徒03"}, {9, "-"}});
    QTest::newRow("28 members, stranger at No.1, tick at No.2: both messages")
        << roster(28) << seats() << seats({{1, "転校生"}}) << QList<int>{2}
        << QStringList{"stranger", "count"} << seats({{2, "-"}});
    // Seats before the stranger take the new texts; from the stranger on they keep what they
    // held, and a tick on an empty kept seat still marks it.
    QTest::newRow("stranger at No.5 leaves No.5 to No.28 as they were")
        << roster(20) << seats({{5, "生徒12"}, {6, "生徒10"}, {20, "生徒11"}})
        << seats({{1, "生徒01"}, {2, "生徒02"}, {4, "生徒04"}, {5, "転校生"}, {8, "生徒05"}})
        << QList<int>{9} << QStringList{"stranger"}
        << seats({{1, "生徒01"},
                  {2, "生徒02"},
                  {4, "生徒04"},
                  {5, "生徒12"},
                  {6, "生徒10"},
                  {9, "-"},
                  {20, "生徒11"}});
    // The screen has no text at No.6, but the draft keeps 生徒10 there because the stranger at No.5
    // stopped the copying. The tick therefore clashes with the kept name, though 20 + 2 = 22 would
    // fit.
    QTest::newRow("stranger at No.5 and a tick on a kept name: both messages")
        << roster(20) << seats({{5, "生徒12"}, {6, "生徒10"}}) << seats({{5, "転校生"}})
        << QList<int>{6, 9} << QStringList{"stranger", "count"}
        << seats({{5, "生徒12"}, {6, "生徒10"}, {9, "-"}});
    // A confirm that failed before a ticked seat has marked it "-" already; confirming again
    // with a stranger before that seat must not take the mark for a name.
    QTest::newRow("a mark left by a failed confirm is no conflict")
        << roster(20) << seats({{9, "-"}}) << seats({{5, "転校生"}}) << QList<int>{9}
        << QStringList{"stranger"} << seats({{9, "-"}});
}

void tst_conditioncommit::confirm()
{
    QFETCH(QStringList, members);
    QFETCH(QStringList, before);
    QFETCH(QStringList, texts);
    QFETCH(QList<int>, ticks);
    QFETCH(QStringList, messages);
    QFETCH(QStringList, after);

    holdRoster(members);
    NumberedTexts draft(28);
    for (int n = 1; n <= 28; ++n)
        draft[std::size_t(n)] = before.at(n - 1);
    // The slots on either side of the 28 seats carry a marker, so a write that runs one seat too
    // far at either end shows up in the last two checks.
    draft[0] = draft[29] = QStringLiteral("outside");
    TheClass().setConditionDraft(draft);
    // A reference, so the checks after the confirm read the changed model and not a copy taken
    // before it.
    const ClassModel& s = TheClass();

    const CommitOutcome outcome = CommitConditions(toTexts(texts), toTicks(ticks));

    QList<ConditionMessage> expected;
    for (const QString& key : messages)
        expected << message(key);
    // Compares the lists in order, so the sequence of the messages counts as well as their
    // content.
    QCOMPARE(outcome.messages, expected);
    QCOMPARE(outcome.ok, messages == QStringList{"done"});
    QCOMPARE(heldConditions(), after);
    // Only a confirm that passed changes the conditions in force; none were in force before.
    QCOMPARE(conditionsInForce(), outcome.ok ? after : seats());
    QCOMPARE(s.conditionDraft()[0], QString("outside"));
    QCOMPARE(s.conditionDraft()[29], QString("outside"));
}

void tst_conditioncommit::cancelAsksOnlyWhenTheScreenHoldsConditions_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<int>>("ticks");
    QTest::addColumn<bool>("holds");

    QTest::newRow("empty screen") << seats() << QList<int>{} << false;
    // The last seat here and the first seat in the tick row cover both ends of the range.
    QTest::newRow("a name at No.28") << seats({{28, "生徒01"}}) << QList<int>{} << true;
    // A single blank already counts as a condition, matching the confirm, which accepts a blank as
    // a name.
    QTest::newRow("a blank in a box") << seats({{3, " "}}) << QList<int>{} << true;
    QTest::newRow("a tick at No.1") << seats() << QList<int>{1} << true;
}

void tst_conditioncommit::cancelAsksOnlyWhenTheScreenHoldsConditions()
{
    QFETCH(QStringList, texts);
    QFETCH(QList<int>, ticks);
    QFETCH(bool, holds);
    QCOMPARE(ScreenHoldsConditions(toTexts(texts), toTicks(ticks)), holds);
    QCOMPARE(DiscardQuestion(),
             (ConditionMessage{QStringLiteral("設定中の条件があります。それらを破棄しますか？"),
                               QStringLiteral("条件破棄確認"), Platform::MsgIcon::Question,
                               Platform::MsgButtons::OkCancel}));
}

void tst_conditioncommit::discardEmptiesEveryCondition()
{
    // Fills the whole draft, odd seats with marks and even seats with names, so that the confirm
    // below has something to clear at each seat but No.3.
    for (int n = 1; n <= 28; ++n)
        TestEnv::setDraftCondition(n,
                                   n % 2 ? QStringLiteral("-") : QStringLiteral("生徒%1").arg(n));
    CommitConditions(toTexts(seats()), toTicks({3}));
    // Shows that a condition really is in force before the discard; otherwise the last comparison
    // would hold even if DiscardConditions() left the conditions in force alone.
    QCOMPARE(conditionsInForce(), seats({{3, "-"}}));
    DiscardConditions();
    QCOMPARE(heldConditions(), seats());
    QCOMPARE(conditionsInForce(), seats());
}

void tst_conditioncommit::refusedConfirmKeepsTheLastPassedConditionsInForce_data()
{
    QTest::addColumn<QStringList>("texts"); // of the refused confirm
    QTest::addColumn<QList<int>>("ticks");

    // Against the 27 members held by the test, 27 + 2 = 29 is one too many.
    QTest::newRow("a tick too many") << seats() << QList<int>{5, 6};
    QTest::newRow("the same name twice") << seats({{3, "生徒12"}, {17, "生徒12"}}) << QList<int>{};
    QTest::newRow("a stranger after a new name")
        << seats({{2, "生徒05"}, {9, "転校生"}}) << QList<int>{};
    // 27 + 1 = 28 would fit, so the refusal comes from the name and the tick sharing No.1.
    QTest::newRow("a name and a tick at one seat") << seats({{1, "生徒07"}}) << QList<int>{1};
}

void tst_conditioncommit::refusedConfirmKeepsTheLastPassedConditionsInForce()
{
    QFETCH(QStringList, texts);
    QFETCH(QList<int>, ticks);
    holdRoster(roster(27));
    const QStringList passed = seats({{1, "生徒07"}, {28, "-"}});
    // Puts a known set in force first: 27 members and one tick fill the 28 seats exactly. Without
    // this pass there would be nothing for the refused confirm to keep.
    QVERIFY(CommitConditions(toTexts(seats({{1, "生徒07"}})), toTicks({28})).ok);
    QCOMPARE(conditionsInForce(), passed);

    QVERIFY(!CommitConditions(toTexts(texts), toTicks(ticks)).ok);
    QCOMPARE(conditionsInForce(), passed);
    // The cancel that follows puts the working copy back to them.
    RestoreConditionsInForce();
    // The refused confirm may have altered the draft, as when 生徒05 is taken at No.2 before the
    // stranger at No.9, so this comparison depends on the restore.
    QCOMPARE(heldConditions(), passed);
}

QTEST_GUILESS_MAIN(tst_conditioncommit)
#include "tst_conditioncommit.moc"
