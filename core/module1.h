// The program's settings, colours, clock texts and screen flags, and its start-up routines.
//
// The class itself (room, roster, files, conditions, seating) is the class model
// (core/classmodel.h); what is here is plain data in one place so that a test can put the
// whole program back into its start-up state with ResetState().
#pragma once

#include "core/room.h"

#include <QString>
#include <array>
#include <cstdint>

namespace Module1 {

// The program title, which is also the settings store's application name.
inline const QString ProgramTitle = QStringLiteral("ぽろなみ君 Ver.1.9J");
inline const QString SettingsSection = QStringLiteral("Config");
// The history list of saved results, in the working folder.
inline const QString HistoryListName = QStringLiteral("ぽろなみ.ini");
// The help file every help request names.
inline const QString HelpFileName = QStringLiteral("poronami.chm");

struct State {
    QString RenameSource;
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
    QString OptFullScreen; // the countdown and the result fill the whole screen
    // Which screen the whole-screen view uses: "1", "2", ... or missing for one other than the
    // main window's.
    QString OptFullScreenDisplay;
    QString OptPupilsView; // the result and its page as the pupils see the room (desk on top)
    // 発表のしかた after a seat change: "1" seat by seat in a drawn order, "2" seat by seat
    // from No.1, missing or "0" all at once; OptRevealMotion "0" reveals without the short
    // animation.
    QString OptReveal;
    // The printed page carries a heading (class, date, view) when "1".
    QString OptPrintHeading;
    QString OptRevealMotion;

    // The roster flags (0 or 1).
    std::uint8_t ReportAsModified = 0;
    std::uint8_t NoMembersEntered = 0;
    std::uint8_t EditorFromFile = 0;
    std::uint8_t RosterEdited = 0;
};

// The program's state besides the class. Plain data: screens use it directly.
inline State state;

// Puts the state and the class (TheClass()) back to what the program holds before Main runs.
void ResetState();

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
