// The seat rules of a roster, kept beside the roster file X.MEM as X.RUL: UTF-8 text (read with
// or without a byte-order mark, written with one), one rule a line, comma-separated fields, the
// first field the kind of rule:
//
//   男,NAME / 女,NAME        the pupil's sex (pupils without one are free)
//   前,NAME                  sits in the first N rows from the desk
//   後,NAME                  sits in the last N rows, the farthest from the desk
//   離す,NAME1,NAME2         never side by side, one behind the other or diagonally next
//   隣にする,NAME1,NAME2     side by side in one row (left and right neighbours)
//   前の行数,N               N for 前 (default 2)
//   後ろの行数,N             N for 後 (default 2)
//   全員移動,する|隣も[,N]   nobody keeps the seat of the previous result (隣も: nor a neighbour
//                            beside them); with N (1-9), of any of the last N seat changes
//   男女の並び,なし|市松|列|前回と同じ
//   指定席,NAME,N            the pupil sits in seat No.N at every seat change (a door seat)
//   空席,N[,N...]            seat No.N stays empty at every seat change
//
// Window-free: the reading, the writing and the checks against a roster.
#pragma once

#include "core/roster.h"
#include "core/sex.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

namespace Rules {

enum class EveryoneMoves { No, Seat, SeatAndNeighbours };
enum class SexPattern { None, Checker, Columns, SameAsPrevious };

inline constexpr int DefaultFrontRows = 2;
inline constexpr int MaxFrontRows = 10;
inline constexpr int DefaultBackRows = 2;
inline constexpr int MaxBackRows = 10;
inline constexpr int MaxMovesCount = 9;

struct SeatRules {
    QMap<QString, Sex> sexes;                 // only pupils with a sex
    QStringList front;                        // pupils for the front rows, in file order
    QList<QPair<QString, QString>> keepApart; // pairs, in file order
    int frontRows = DefaultFrontRows;
    EveryoneMoves everyoneMoves = EveryoneMoves::No;
    int movesCount = 1; // how many of the last seat changes 全員移動 looks back to
    SexPattern sexPattern = SexPattern::None;
    QStringList back;                            // pupils for the back rows, in file order
    QList<QPair<QString, QString>> keepTogether; // pairs side by side, in file order
    int backRows = DefaultBackRows;
    // Seats held for the whole year, beside the conditions screen's own: 指定席 (seat number
    // to the pupil fixed there; each pupil on one seat) and 空席 (ascending, never a 指定席).
    QMap<int, QString> fixedSeats;
    QList<int> emptySeats;

    Sex sexOf(const QString& name) const { return sexes.value(name, Sex::None); }
    bool hasSexes() const { return !sexes.isEmpty(); }
    // True when a rule restricts where pupils may sit (sexes alone do not).
    bool restrictsSeats() const;
    bool operator==(const SeatRules&) const = default;
};

// RuleFilePath, the rule file of a roster file: core/roster.h.

// The largest rule file read: far more than every pupil of the largest room with a sex, a
// front seat and pairs kept apart; a file beyond it is refused before it is read.
inline constexpr qint64 MaxRuleFileBytes = 256 * 1024;
// Faults of a rule file shown in its message; the rest are counted.
inline constexpr int MaxFaultsShown = 5;

struct RuleError {
    int line = 0;    // 1-based line of the file
    QString message; // in Japanese, with the line number
};

struct ReadOutcome {
    bool exists = false; // false: no rule file (no rules, not an error)
    bool ok = true;      // false: unreadable, or errors below
    SeatRules rules;     // the rules of every line that had no error
    QList<RuleError> errors;
    QString error; // why the file could not be read at all

    // The problems as one text for a message box, one per line: the first MaxFaultsShown, then
    // how many more there are.
    QString errorText() const;
};

// Reads rules from the bytes of a rule file. Names must be members of the roster.
ReadOutcome ParseRules(const QByteArray& bytes, const QStringList& members);
// Reads the rule file; a missing file is no rules (exists false, ok true).
ReadOutcome ReadRuleFile(const QString& path, const QStringList& members);

// The file's bytes: a byte-order mark, then the rules one a line with CR LF: sexes, 前 and 後
// in roster order, the pairs kept apart and those kept together, then 前の行数, 後ろの行数,
// 全員移動 and 男女の並び where they differ from the defaults, then 指定席 and 空席 by seat
// number, one seat a line. Names of pupils not in the roster are left out.
QByteArray RuleFileBytes(const SeatRules& rules, const QStringList& members);

struct WriteOutcome {
    bool ok = true;
    QString error;
};
// Replaces the rule file atomically: after a failure the old file, if any, is there, whole.
WriteOutcome WriteRuleFile(const QString& path, const SeatRules& rules, const QStringList& members);

// Gives every member without a sex the one `known` gives (the sexes of an imported class
// list); members with a sex keep theirs. Returns how many were given one.
int FillUnsetSexes(SeatRules& rules, const QMap<QString, Sex>& known, const QStringList& members);

// The words of the file for the values.
QString EveryoneMovesWord(EveryoneMoves value);
// 全員移動 as a clash or a question names it: "全員移動：する", with a count
// "全員移動：する（最近3回）".
QString EveryoneMovesRuleText(const SeatRules& rules);
QString SexPatternWord(SexPattern value);
// A seat as the texts name it: "No.12".
QString SeatNumberText(int seat);

} // namespace Rules
