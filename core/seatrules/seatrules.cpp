/*
 * Turns the text of a seat rule file into SeatRules and back, and words the rules and faults for
 * messages. ReadRuleFile fetches the bytes and passes them to ParseRules, which takes one line at
 * a time and collects the faults instead of stopping at the first. RuleFileBytes writes the rules
 * as such lines again, and both directions share the keywords and value words defined here, so a
 * changed word changes the file format. Where two lines contradict each other over a name or a
 * seat, the earlier one stands; a setting with a single value takes the last valid one.
 */
#include "core/seatrules/seatrules.h"

#include "core/room.h"
#include "platform/textfile.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>

namespace Rules {

namespace {

// The UTF-8 mark. It is looked for at the start of a file, put before single lines for the field
// reader, and written first by RuleFileBytes.
const QByteArray kBom("\xEF\xBB\xBF", 3);

const QString kBoy = QStringLiteral("男");
const QString kGirl = QStringLiteral("女");
const QString kFront = QStringLiteral("前");
const QString kApart = QStringLiteral("離す");
const QString kFrontRows = QStringLiteral("前の行数");
const QString kMoves = QStringLiteral("全員移動");
const QString kPattern = QStringLiteral("男女の並び");
const QString kBack = QStringLiteral("後");
const QString kTogether = QStringLiteral("隣にする");
const QString kBackRows = QStringLiteral("後ろの行数");
const QString kFixedSeat = QStringLiteral("指定席");
const QString kEmptySeat = QStringLiteral("空席");

QString AtLine(int line, const QString& text)
{
    return QStringLiteral("%1行目：%2").arg(line).arg(text);
}

// A member written for both the front and the back rows.
QString BothEndsFault(const QString& name)
{
    return QStringLiteral("「%1」は「前」と「後」の両方には入れられません。").arg(name);
}

// A name as written in a field: in double quotes when it holds a comma, so that it reads back
// as one field.
QString FieldFor(const QString& text)
{
    return text.contains(QLatin1Char(',')) ? QLatin1Char('"') + text + QLatin1Char('"') : text;
}

} // namespace

// The sexes, frontRows, backRows and movesCount are not looked at, as they only qualify other
// rules: a file with nothing but 男 and 女 lines gives false.
bool SeatRules::restrictsSeats() const
{
    return !front.isEmpty() || !keepApart.isEmpty() || everyoneMoves != EveryoneMoves::No ||
           sexPattern != SexPattern::None || !back.isEmpty() || !keepTogether.isEmpty() ||
           !fixedSeats.isEmpty() || !emptySeats.isEmpty();
}

QString ReadOutcome::errorText() const
{
    // A fault of the file as a whole is told alone; the faults of single lines are listed only
    // when there is none.
    if (!error.isEmpty())
        return error;
    QStringList lines;
    for (const RuleError& e : errors.mid(0, MaxFaultsShown))
        lines << e.message;
    // With MaxFaultsShown + 2 faults, a last line tells of 2 more; with exactly MaxFaultsShown
    // nothing is added.
    if (errors.size() > MaxFaultsShown)
        lines << QStringLiteral("ほかに%1件の誤りがあります。").arg(errors.size() - MaxFaultsShown);
    return lines.join(QLatin1Char('\r'));
}

// ParseRules compares a field with these words and RuleFileBytes writes them, so after a change
// here a file with the former word is refused at that line. No leaves the switch and gets the word
// at the end.
QString EveryoneMovesWord(EveryoneMoves value)
{
    switch (value) {
    case EveryoneMoves::Seat:
        return QStringLiteral("する");
    case EveryoneMoves::SeatAndNeighbours:
        return QStringLiteral("隣も");
    case EveryoneMoves::No:
        break;
    }
    return QStringLiteral("しない");
}

QString EveryoneMovesRuleText(const SeatRules& rules)
{
    const QString text = QStringLiteral("全員移動：%1").arg(EveryoneMovesWord(rules.everyoneMoves));
    // A count of 1 is the plain rule and is not shown; する with a count of 3 gives 全員移動：する（最近3回）.
    if (rules.movesCount <= 1)
        return text;
    return text + QStringLiteral("（最近%1回）").arg(rules.movesCount);
}

QString SeatNumberText(int seat)
{
    return QStringLiteral("No.%1").arg(seat);
}

// Serves reading and writing alike, as EveryoneMovesWord does. The words must differ from one
// another, because the parser finds the value by comparing them.
QString SexPatternWord(SexPattern value)
{
    switch (value) {
    case SexPattern::Checker:
        return QStringLiteral("市松");
    case SexPattern::Columns:
        return QStringLiteral("列");
    case SexPattern::SameAsPrevious:
        return QStringLiteral("前回と同じ");
    case SexPattern::None:
        break;
    }
    return QStringLiteral("なし");
}

namespace {

// A line of two names (離す, 隣にする): the pair is added unless it is there (either way round).
template <typename Fail, typename MemberName>
void ReadPairLine(const QString& kind, const QStringList& fields, int line,
                  const QString& withOneself, QList<QPair<QString, QString>>& pairs, Fail fail,
                  MemberName memberName)
{
    // The keyword has been taken off already, so the two fields are the two names.
    if (fields.size() != 2) {
        fail(line, QStringLiteral("「%1」には名前を二つ書きます。").arg(kind));
        return;
    }
    // Both names are checked before either result is used, so a line with two unknown names gives
    // two faults; joined with &&, the second would go untold.
    const bool first = memberName(line, kind, fields.at(0));
    const bool second = memberName(line, kind, fields.at(1));
    if (!first || !second)
        return;
    if (fields.at(0) == fields.at(1)) {
        fail(line, withOneself.arg(fields.at(0)));
        return;
    }
    const QPair<QString, QString> pair(fields.at(0), fields.at(1));
    // A pair has no direction: after A,B a line B,A adds nothing and is not a fault either.
    const QPair<QString, QString> reversed(fields.at(1), fields.at(0));
    if (!pairs.contains(pair) && !pairs.contains(reversed))
        pairs.append(pair);
}

// The lines of 後, 隣にする and 後ろの行数 (the twins of 前, 離す and 前の行数).
template <typename Fail, typename MemberName>
void ParseBackOrTogether(const QString& kind, const QStringList& fields, int line, SeatRules& rules,
                         Fail fail, MemberName memberName)
{
    if (kind == kBack) {
        // The empty name makes memberName record its fault about a missing name; the result is not
        // needed, since the loop below has nothing to go through.
        if (fields.isEmpty())
            memberName(line, kind, QString());
        for (const QString& name : fields) {
            // A name already in the list is passed over silently, while an unknown one has been
            // reported by memberName.
            if (!memberName(line, kind, name) || rules.back.contains(name))
                continue;
            // The counterpart of bothEnds in ParseRules, which looks the other way. Both are
            // needed, as either line may come first in the file; the later one is refused and the
            // name keeps its first place.
            if (rules.front.contains(name)) {
                fail(line, BothEndsFault(name));
                continue;
            }
            rules.back.append(name);
        }
    } else if (kind == kTogether) {
        ReadPairLine(kind, fields, line, QStringLiteral("「%1」を自分の隣にすることはできません。"),
                     rules.keepTogether, fail, memberName);
    } else {
        // Only 後ろの行数 is left here, because the caller passes three kinds and two are handled
        // above. On a fault backRows keeps the value it had.
        bool number = false;
        const int rows = fields.size() == 1 ? fields.at(0).toInt(&number) : 0;
        // The number of fields has to be tested first: the message of the next branch quotes
        // fields.at(0), which a line without a value does not have.
        if (fields.size() != 1)
            fail(line, QStringLiteral("「%1」には値を一つ書きます。").arg(kind));
        else if (!number || rows < 1 || rows > MaxBackRows)
            fail(line, QStringLiteral("「%1」は「%2」に使えない値です。").arg(fields.at(0), kind));
        else
            rules.backRows = rows;
    }
}

} // namespace

// A refused line or name is left out and reading goes on, so one pass tells the faults of the
// whole file. The rules returned hold what was accepted even when ok is false. Names have to match
// the roster exactly, apart from blanks around them in the file.
ReadOutcome ParseRules(const QByteArray& bytes, const QStringList& members)
{
    ReadOutcome out;
    out.exists = true;
    QByteArray text = bytes;
    bool utf8 = true;
    if (text.startsWith(kBom))
        text.remove(0, kBom.size());
    else
        utf8 = Platform::LooksLikeUtf8(text); // a spreadsheet's plain CSV is in the ANSI code page
    const QSet<QString> roster(members.begin(), members.end());

    auto fail = [&](int line, const QString& message) {
        out.errors.append({line, AtLine(line, message)});
    };
    // Returns whether the name can be used and records the fault itself when it cannot, so callers
    // just skip the name.
    auto memberName = [&](int line, const QString& kind, const QString& name) -> bool {
        if (name.isEmpty()) {
            fail(line, QStringLiteral("「%1」の名前がありません。").arg(kind));
            return false;
        }
        if (!roster.contains(name)) {
            fail(line, QStringLiteral("「%1」は名簿にいない名前です。").arg(name));
            return false;
        }
        return true;
    };

    // A member for the front rows and the back rows both: the later line is refused.
    auto bothEnds = [&](int line, const QString& name) {
        if (!out.rules.back.contains(name))
            return false;
        fail(line, BothEndsFault(name));
        return true;
    };

    // Lines are cut before fields are read, so a quoted field cannot run over a line break.
    const QList<QByteArray> lines = text.split('\n');
    for (int i = 0; i < lines.size(); ++i) {
        const int lineNumber = i + 1;
        QByteArray raw = lines.at(i);
        // The cut at '\n' leaves the '\r' of a Windows line end on the line.
        if (raw.endsWith('\r'))
            raw.chop(1);
        bool ok = true;
        // Each line is read by itself, so a UTF-8 line gets its own mark in front; the one of the
        // file was removed above.
        QStringList fields = Platform::ReadAllFields(utf8 ? kBom + raw : raw, &ok);
        for (QString& f : fields)
            f = f.trimmed();
        // A spreadsheet pads short lines with empty fields.
        while (!fields.isEmpty() && fields.constLast().isEmpty())
            fields.removeLast();
        // Blank lines and lines of commas alone are no fault, yet they count in the line numbers,
        // which thus agree with what an editor shows.
        if (fields.isEmpty())
            continue;
        if (!ok) {
            fail(lineNumber, QStringLiteral("この行は読めません。"));
            continue;
        }
        // From here on fields holds the values only, so the size tests below do not count the
        // keyword.
        const QString kind = fields.takeFirst();
        if (kind == kBoy || kind == kGirl) {
            const Sex sex = kind == kBoy ? Sex::Boy : Sex::Girl;
            if (fields.isEmpty())
                memberName(lineNumber, kind, QString());
            for (const QString& name : std::as_const(fields)) {
                if (!memberName(lineNumber, kind, name))
                    continue;
                const Sex before = out.rules.sexOf(name);
                // The same sex given twice is accepted; the other sex is refused and the first one
                // stays.
                if (before != Sex::None && before != sex) {
                    fail(lineNumber,
                         QStringLiteral("「%1」は前の行で男女が別に決められています。").arg(name));
                    continue;
                }
                out.rules.sexes.insert(name, sex);
            }
        } else if (kind == kFront) {
            if (fields.isEmpty())
                memberName(lineNumber, kind, QString());
            for (const QString& name : std::as_const(fields)) {
                // The order matters: an unknown name stops at the first test and a name of the
                // back rows at the second, so a name gets one fault at most, and a repeated one is
                // dropped without any.
                if (memberName(lineNumber, kind, name) && !bothEnds(lineNumber, name) &&
                    !out.rules.front.contains(name))
                    out.rules.front.append(name);
            }
        } else if (kind == kBack || kind == kTogether || kind == kBackRows) {
            ParseBackOrTogether(kind, fields, lineNumber, out.rules, fail, memberName);
        } else if (kind == kApart) {
            ReadPairLine(kind, fields, lineNumber,
                         QStringLiteral("「%1」を自分から離すことはできません。"),
                         out.rules.keepApart, fail, memberName);
        } else if (kind == kFrontRows || kind == kMoves || kind == kPattern) {
            // The count is taken off the end so that the rest passes as a line with one value.
            // 全員移動,する,3 sets movesCount to 3 and goes on as 全員移動,する. An unusable count drops the
            // whole line, the word included.
            if (kind == kMoves && fields.size() == 2) {
                // The count of seat changes looked back to.
                bool number = false;
                const int count = fields.at(1).toInt(&number);
                if (!number || count < 1 || count > MaxMovesCount) {
                    fail(lineNumber,
                         QStringLiteral("「%1」は「%2」の回数に使えない値です（1～%3）。")
                             .arg(fields.at(1), kind)
                             .arg(MaxMovesCount));
                    continue;
                }
                out.rules.movesCount = count;
                fields.removeLast();
            }
            if (fields.size() != 1) {
                fail(lineNumber, QStringLiteral("「%1」には値を一つ書きます。").arg(kind));
                continue;
            }
            const QString value = fields.at(0);
            // Leaves the setting as it was; only the fault is added.
            auto badValue = [&] {
                fail(lineNumber,
                     QStringLiteral("「%1」は「%2」に使えない値です。").arg(value, kind));
            };
            if (kind == kFrontRows) {
                bool number = false;
                const int rows = value.toInt(&number);
                if (!number || rows < 1 || rows > MaxFrontRows)
                    badValue();
                else
                    out.rules.frontRows = rows;
            } else if (kind == kMoves) {
                if (value == EveryoneMovesWord(EveryoneMoves::Seat))
                    out.rules.everyoneMoves = EveryoneMoves::Seat;
                else if (value == EveryoneMovesWord(EveryoneMoves::SeatAndNeighbours))
                    out.rules.everyoneMoves = EveryoneMoves::SeatAndNeighbours;
                else if (value == EveryoneMovesWord(EveryoneMoves::No))
                    out.rules.everyoneMoves = EveryoneMoves::No;
                else
                    badValue();
            } else {
                bool known = false;
                // None is among the values tried, so なし may be written out and takes back a
                // pattern set by an earlier line.
                for (SexPattern p : {SexPattern::None, SexPattern::Checker, SexPattern::Columns,
                                     SexPattern::SameAsPrevious}) {
                    if (value == SexPatternWord(p)) {
                        out.rules.sexPattern = p;
                        known = true;
                    }
                }
                if (!known)
                    badValue();
            }
        } else if (kind == kFixedSeat || kind == kEmptySeat) {
            // Seat numbers up to the largest room: a room made smaller since is told at the
            // seat change, where the room is known.
            auto seatNumber = [&](const QString& field) {
                // Gives 0 for an unusable field, which cannot be mistaken for a seat because seats
                // start at 1; the fault has been recorded by then.
                bool number = false;
                const int seat = field.toInt(&number);
                if (number && seat >= 1 && seat <= Room::MaxSeatCount)
                    return seat;
                fail(lineNumber, QStringLiteral("「%1」は席の番号に使えない値です（1～%2）。")
                                     .arg(field)
                                     .arg(Room::MaxSeatCount));
                return 0;
            };
            // True when an earlier entry has the seat, with the fault recorded. Both 指定席 and 空席 go
            // through it, so a seat is never kept empty and given to a member at once, nor given
            // to two members.
            auto heldSeat = [&](int seat) {
                if (out.rules.emptySeats.contains(seat))
                    fail(lineNumber, QStringLiteral("%1 は前の行で空席になっています。")
                                         .arg(SeatNumberText(seat)));
                else if (out.rules.fixedSeats.contains(seat))
                    fail(lineNumber,
                         QStringLiteral("%1 は前の行で「%2」の指定席になっています。")
                             .arg(SeatNumberText(seat), out.rules.fixedSeats.value(seat)));
                else
                    return false;
                return true;
            };
            if (kind == kFixedSeat) {
                if (fields.size() != 2) {
                    fail(lineNumber, QStringLiteral("「指定席」には名前と席の番号を書きます。"));
                    continue;
                }
                const QString& name = fields.at(0);
                // Read before the name is checked, so that a line with a wrong name and a wrong
                // number tells both faults.
                const int seat = seatNumber(fields.at(1));
                if (!memberName(lineNumber, kind, name) || seat == 0)
                    continue;
                // fixedSeats is keyed by seat, so the seat of a name is found by a search through
                // the values; 0 means the name has none yet.
                const int before = out.rules.fixedSeats.key(name, 0);
                // The same line twice is harmless. It must be let through before heldSeat, which
                // would report the seat as taken, by this very member.
                if (before == seat)
                    continue;
                if (before != 0) {
                    fail(lineNumber, QStringLiteral("「%1」は前の行で %2 に指定されています。")
                                         .arg(name, SeatNumberText(before)));
                    continue;
                }
                // After 指定席,A,5 a line 指定席,B,5 is refused here and A keeps seat 5.
                if (!heldSeat(seat))
                    out.rules.fixedSeats.insert(seat, name);
            } else {
                if (fields.isEmpty())
                    fail(lineNumber, QStringLiteral("「空席」には席の番号を書きます。"));
                for (const QString& field : std::as_const(fields)) {
                    const int seat = seatNumber(field);
                    // The test for a repeated empty seat comes before heldSeat, which would report
                    // it as a fault.
                    if (seat == 0 || out.rules.emptySeats.contains(seat) || heldSeat(seat))
                        continue;
                    // Inserting at the lower bound keeps the list ascending whatever the order in
                    // the file: 空席,7,3 gives 3, 7, and a later 5 goes between them.
                    out.rules.emptySeats.insert(std::lower_bound(out.rules.emptySeats.begin(),
                                                                 out.rules.emptySeats.end(), seat),
                                                seat);
                }
            }
        } else {
            // An unknown keyword is a fault rather than skipped, so a mistyped rule does not go
            // unnoticed.
            fail(lineNumber, QStringLiteral("「%1」というきまりはありません。").arg(kind));
        }
    }
    out.ok = out.errors.isEmpty();
    return out;
}

ReadOutcome ReadRuleFile(const QString& path, const QStringList& members)
{
    ReadOutcome out;
    const QFileInfo info(path);
    // exists() follows a link and is false when its target is gone. The second test sends such a
    // link on to the read instead of taking it for a missing file.
    if (!info.exists() && !info.isSymLink())
        return out;
    // Through the bounded opener: a pipe in the file's place would never end, a huge file
    // would hold the window.
    Platform::FileProblem problem = Platform::FileProblem::Other;
    const std::optional<QByteArray> bytes =
        Platform::ReadBoundedFile(path, MaxRuleFileBytes, &problem);
    // A file that is there but cannot be read differs from no file: exists is set, and error holds
    // one message for the whole file, which errorText puts before any line faults.
    if (!bytes) {
        out.exists = true;
        out.ok = false;
        out.error = problem == Platform::FileProblem::TooLarge
                        ? QStringLiteral("席替えのきまりのファイルが大きすぎます。")
                        : QStringLiteral("席替えのきまりのファイルを読めません。") +
                              Platform::ReasonText(problem);
        return out;
    }
    return ParseRules(*bytes, members);
}

// Names that are not in members are left out, so the file does not bring back pupils who have left
// the roster as faults in ParseRules. Sexes, front and back are written in roster order, one name
// to a line; pairs keep the order they have in the rules.
QByteArray RuleFileBytes(const SeatRules& rules, const QStringList& members)
{
    const QSet<QString> roster(members.begin(), members.end());
    QStringList lines;
    for (const QString& name : members) {
        const Sex sex = rules.sexOf(name);
        if (sex != Sex::None)
            lines << (sex == Sex::Boy ? kBoy : kGirl) + QLatin1Char(',') + FieldFor(name);
    }
    for (const QString& name : members) {
        if (rules.front.contains(name))
            lines << kFront + QLatin1Char(',') + FieldFor(name);
    }
    for (const QString& name : members) {
        if (rules.back.contains(name))
            lines << kBack + QLatin1Char(',') + FieldFor(name);
    }
    // A pair needs both its names in the roster; with one of them gone the whole line is dropped.
    for (const auto& pair : rules.keepApart) {
        if (roster.contains(pair.first) && roster.contains(pair.second))
            lines << kApart + QLatin1Char(',') + FieldFor(pair.first) + QLatin1Char(',') +
                         FieldFor(pair.second);
    }
    for (const auto& pair : rules.keepTogether) {
        if (roster.contains(pair.first) && roster.contains(pair.second))
            lines << kTogether + QLatin1Char(',') + FieldFor(pair.first) + QLatin1Char(',') +
                         FieldFor(pair.second);
    }
    // A default is not written. Reading the file back then leaves frontRows at the value a new
    // SeatRules starts with, and the same goes for the settings below.
    if (rules.frontRows != DefaultFrontRows)
        lines << kFrontRows + QLatin1Char(',') + QString::number(rules.frontRows);
    if (rules.backRows != DefaultBackRows)
        lines << kBackRows + QLatin1Char(',') + QString::number(rules.backRows);
    // The count goes out only together with the rule: する with 3 gives 全員移動,する,3 and with 1 just
    // 全員移動,する. With しない there is no line, and a count set earlier is not kept.
    if (rules.everyoneMoves != EveryoneMoves::No)
        lines << kMoves + QLatin1Char(',') + EveryoneMovesWord(rules.everyoneMoves) +
                     (rules.movesCount > 1 ? QStringLiteral(",%1").arg(rules.movesCount)
                                           : QString());
    if (rules.sexPattern != SexPattern::None)
        lines << kPattern + QLatin1Char(',') + SexPatternWord(rules.sexPattern);
    for (auto it = rules.fixedSeats.constBegin(); it != rules.fixedSeats.constEnd(); ++it) {
        if (roster.contains(*it))
            lines << kFixedSeat + QLatin1Char(',') + FieldFor(*it) + QLatin1Char(',') +
                         QString::number(it.key());
    }
    for (int seat : rules.emptySeats)
        lines << kEmptySeat + QLatin1Char(',') + QString::number(seat);
    // With the mark in front, ParseRules knows the file as UTF-8 without having to judge by its
    // bytes.
    QByteArray bytes = kBom;
    for (const QString& line : std::as_const(lines))
        bytes += line.toUtf8() + "\r\n";
    return bytes;
}

WriteOutcome WriteRuleFile(const QString& path, const SeatRules& rules, const QStringList& members)
{
    WriteOutcome out;
    const Platform::WriteResult written =
        Platform::WriteBytesAtomic(path, RuleFileBytes(rules, members));
    out.ok = written.ok;
    out.error = written.error;
    return out;
}

// Only gaps are filled: a sex the rules already give is kept even when known says otherwise, and
// names outside members are ignored. The result is the number of sexes added; if A and B are known
// and B is already set, it is 1.
int FillUnsetSexes(SeatRules& rules, const QMap<QString, Sex>& known, const QStringList& members)
{
    int given = 0;
    for (const QString& name : members) {
        const Sex sex = known.value(name, Sex::None);
        if (sex != Sex::None && rules.sexOf(name) == Sex::None) {
            rules.sexes.insert(name, sex);
            ++given;
        }
    }
    return given;
}

} // namespace Rules
