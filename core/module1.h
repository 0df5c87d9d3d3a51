// The shared state of the running program and its start-up routines.
//
// Every screen reads and writes this state directly. It is plain data in one place so that
// a test can put the whole program back into its start-up state with ResetState().
// The arrays are sized by the room of the open roster: indexes 0..seats + 1 exist, 1..seats
// are used (entry = member or seat number); per-seat controls on the screens use index =
// seat number - 1. In the default room of 28 seats that is indexes 0..29.
#pragma once

#include "core/conditionsinforce.h"
#include "core/room.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace Module1 {

// The default room's seat count and array size.
inline constexpr int SeatCount = 28;
inline constexpr int ArraySize = 30; // indexes 0..29

// The program title, which is also the settings store's application name.
inline const QString ProgramTitle = QStringLiteral("ぽろなみ君 Ver.1.9J");
inline const QString SettingsSection = QStringLiteral("Config");
// The history list of saved results, in the working folder.
inline const QString HistoryListName = QStringLiteral("ぽろなみ.ini");
// The help file every help request names.
inline const QString HelpFileName = QStringLiteral("poronami.chm");

// Texts numbered from 1 (member or seat number), one per seat of a room, with the spare
// entries 0 and seats + 1 that always stay empty.
class NumberedTexts {
public:
    NumberedTexts() : NumberedTexts(SeatCount) {}
    explicit NumberedTexts(int seats) : m_texts(std::size_t(seats) + 2) {}
    QString& operator[](std::size_t index) { return m_texts[index]; }
    const QString& operator[](std::size_t index) const { return m_texts[index]; }
    std::size_t size() const { return m_texts.size(); }
    auto begin() { return m_texts.begin(); }
    auto end() { return m_texts.end(); }
    auto begin() const { return m_texts.begin(); }
    auto end() const { return m_texts.end(); }
    friend bool operator==(const NumberedTexts&, const NumberedTexts&) = default;

private:
    std::vector<QString> m_texts;
};

struct State {
    // The room of the open roster; its seat count sizes the three arrays below.
    Room RoomInUse;
    // The open roster: MemberName[1..MemberCount]; entries above MemberCount are empty.
    NumberedTexts MemberName;
    std::uint8_t MemberCount = 0;
    // Per seat: "" no condition, "-" seat left empty, otherwise the name fixed to the seat.
    // The conditions screen's working copy, which a refused confirm leaves half written.
    NumberedTexts SeatCondition;
    // The last conditions that passed every check (or none): what a seat change runs on.
    ConditionsInForce SeatConditionInForce{SeatCount};
    // Per seat: a member's name, " " (a seat left empty) or "" (no member left to place).
    NumberedTexts SeatResult;

    QString RosterFile;
    QString RenameSource;
    std::uint8_t ResultReady = 0;
    std::uint8_t HistoryMenuCount = 0;

    QString TodayText;
    QString NowText;

    // Colour values 0xBBGGRR.
    std::uint32_t LogoColor = 0;
    std::uint32_t LogoShadowColor = 0;
    std::array<std::int16_t, 3> GradientBase{}; // red, green, blue
    // The countdown colours hold a colour text ("&H" hexadecimal or decimal digits), as
    // stored in the settings; ColorFromText converts them where they are used.
    QString CountdownBackColor;
    QString CountdownForeColor;

    // In-memory copies of the settings.
    QString SettingsApp;     // the application name of the settings store
    QString SettingsSection; // its section
    QString OptLogo;
    QString OptPsbar;
    // OptLine[2..10] for OptLine_2 .. OptLine_10; rows 8..10 exist only in larger rooms.
    std::array<QString, Room::MaxRows + 1> OptLine{};
    QString OptMColor;
    // Opt-in views of the countdown and the result, "1" when on. Missing means off, and
    // they are stored only once the teacher switches them.
    QString OptFullScreen;  // the countdown and the result fill the whole screen
    QString OptTeacherView; // the result and its page as seen from the desk

    // The roster flags (0 or 1).
    std::uint8_t ReportAsModified = 0;
    std::uint8_t NoMembersEntered = 0;
    std::uint8_t EditorFromFile = 0;
    std::uint8_t RosterEdited = 0;

    // The one-byte work flag that the seat change, the condition commit and the roster
    // editor set before each use.
    std::uint8_t WorkFlag = 0;

    // The history list as last read, and the name of the result file being saved.
    QStringList HistoryNames;
    QString ResultFileName;

    // The seat rules file (X.RUL) of the roster last read from or saved to a file; empty for
    // a new roster not yet saved.
    QString RosterRules;
    // Every seat change of this run, oldest first: its room and seat texts, No.1 first.
    std::vector<std::pair<Room, QStringList>> SeatChangesThisRun;
};

// The program's state. Plain data: screens use it directly.
inline State state;

// Puts the state back to what the program holds before Main runs.
void ResetState();

// Makes `room` the room of the roster about to be opened or made: MemberName, SeatCondition
// and SeatResult become empty arrays of its size, and no conditions are in force.
void UseRoom(const Room& room);
// Seats of the room in use.
int SeatsInUse();

// The steps of start-up (ProgramStart::Main, mainwindow/programstart.h) that need no window:
// the working folder is not touched. Loads every setting
// (writing the default of each missing one back), derives the colours, resets the flags.
void LoadSettings();
// Sets TodayText ("2007/03/04") and NowText ("午前 12:05") from the clock.
void RefreshClockTexts();

// Reads and saves a setting of this program (application and section from the state).
QString GetSetting(const QString& key);
void SaveSetting(const QString& key, const QString& value);

// Converts a colour text: "&H" followed by hexadecimal digits, otherwise decimal digits.
std::uint32_t ColorFromText(const QString& text);

// Applies colour scheme 1, 2 or 3 (LogoColor, LogoShadowColor, GradientBase); any other
// number changes nothing and returns false.
bool ApplyScheme(int scheme);

struct Scheme {
    QString caption;
    std::uint32_t logoColor;
    std::uint32_t logoShadowColor;
    std::array<std::int16_t, 3> gradientBase;
};
// The three schemes, index 0 = scheme 1.
const std::array<Scheme, 3>& Schemes();

} // namespace Module1
