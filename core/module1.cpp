#include "core/module1.h"

#include "core/classmodel.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/settings.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace Module1 {

void ResetState()
{
    state = State{};
    TheClass().reset();
}

QString GetSetting(const QString& key)
{
    return Platform::GetSetting(state.SettingsApp, state.SettingsSection, key);
}

void SaveSetting(const QString& key, const QString& value)
{
    // A failed save is told once, not at every later option change, until a save succeeds
    // again (at start-up every missing key is saved in a row).
    static bool failureTold = false;
    const Platform::SettingSaveResult saved =
        Platform::SaveSettingChecked(state.SettingsApp, state.SettingsSection, key, value);
    if (saved.ok) {
        failureTold = false;
        return;
    }
    if (failureTold)
        return;
    failureTold = true;
    QString text = QStringLiteral("設定を保存できませんでした。");
    if (!saved.file.isEmpty())
        text +=
            QLatin1Char('\r') + QStringLiteral("「%1」").arg(QDir::toNativeSeparators(saved.file));
    text += QLatin1Char('\r') + saved.reason;
    Platform::MsgBox(text, Platform::MsgButtons::Ok, Platform::MsgIcon::Stop,
                     QStringLiteral("設定の保存エラー"));
}

std::uint32_t ColorFromText(const QString& text)
{
    const QString t = text.trimmed();
    bool ok = false;
    qulonglong value = 0;
    if (t.startsWith(QLatin1String("&H"), Qt::CaseInsensitive))
        value = t.mid(2).toULongLong(&ok, 16);
    else
        value = t.toULongLong(&ok, 10);
    return ok ? std::uint32_t(value & 0xFFFFFFFFu) : 0u;
}

const std::array<Scheme, 3>& Schemes()
{
    static const std::array<Scheme, 3> schemes = {{
        {QStringLiteral("深海"), 0x808000, 0x004000, {10, 50, 110}},
        {QStringLiteral("夕焼け空"), 0x0080FF, 0x000080, {200, 100, 150}},
        {QStringLiteral("青い空"), 0x808000, 0x004000, {50, 80, 130}},
    }};
    return schemes;
}

bool ApplyScheme(int scheme)
{
    if (scheme < 1 || scheme > 3)
        return false;
    const Scheme& s = Schemes()[std::size_t(scheme - 1)];
    state.LogoColor = s.logoColor;
    state.LogoShadowColor = s.logoShadowColor;
    state.GradientBase = s.gradientBase;
    return true;
}

namespace {

// Reads a key; when it is missing or empty, saves the default and returns it.
QString readWithDefault(const QString& key, const QString& fallback)
{
    QString value = GetSetting(key);
    if (value.isEmpty()) {
        SaveSetting(key, fallback);
        value = fallback;
    }
    return value;
}

} // namespace

void LoadSettings()
{
    State& s = state;
    s.SettingsApp = ProgramTitle;
    s.SettingsSection = SettingsSection;

    // A settings file of junk would fail every save: it is set aside (kept under another
    // name) and the defaults below start a new one; the teacher is told once.
    const QString setAside = Platform::SetAsideDamagedSettings(s.SettingsApp);
    if (!setAside.isEmpty())
        Platform::MsgBox(
            QStringLiteral("設定のファイル「%1」が壊れていたため、「%2」に名前を変えて残し、"
                           "初めの設定で始めました。")
                .arg(QDir::toNativeSeparators(Platform::SettingsFilePath(s.SettingsApp)),
                     QFileInfo(setAside).fileName()),
            Platform::MsgButtons::Ok, Platform::MsgIcon::Warning, QStringLiteral("設定の確認"));
    // Scratch folders of saves cut short by a kill.
    Platform::RemoveSettingsLeftovers(s.SettingsApp);

    s.OptLogo = readWithDefault(QStringLiteral("OptLogo"), QStringLiteral("1"));
    s.OptPsbar = readWithDefault(QStringLiteral("OptPsbar"), QStringLiteral("1"));
    for (int k = 2; k <= 7; ++k)
        s.OptLine[std::size_t(k)] =
            readWithDefault(QStringLiteral("OptLine_%1").arg(k), QStringLiteral("0"));
    // The rows of larger rooms are stored only once the teacher has set them.
    for (int k = 8; k <= Room::MaxRows; ++k) {
        const QString value = GetSetting(QStringLiteral("OptLine_%1").arg(k));
        s.OptLine[std::size_t(k)] = value.isEmpty() ? QStringLiteral("0") : value;
    }

    // On the first run the countdown background is dark red (0xC0) although "&HFF" is
    // stored; later runs read "&HFF", pure red.
    s.CountdownBackColor = GetSetting(QStringLiteral("OptBColor"));
    if (s.CountdownBackColor.isEmpty()) {
        SaveSetting(QStringLiteral("OptBColor"), QStringLiteral("&HFF"));
        s.CountdownBackColor = QString::number(0xC0);
    }
    s.CountdownForeColor = GetSetting(QStringLiteral("OptFColor"));
    if (s.CountdownForeColor.isEmpty()) {
        SaveSetting(QStringLiteral("OptFColor"), QStringLiteral("&HFFFFFF"));
        s.CountdownForeColor = QString::number(0xFFFFFF);
    }

    s.OptFullScreen = GetSetting(QStringLiteral("OptFullScreen"));
    s.OptFullScreenDisplay = GetSetting(QStringLiteral("OptFullScreenDisplay"));
    s.OptReveal = GetSetting(QStringLiteral("OptReveal"));
    s.OptPrintHeading = GetSetting(QStringLiteral("OptPrintHeading"));
    s.OptRevealMotion = GetSetting(QStringLiteral("OptRevealMotion"));
    s.OptPupilsView = GetSetting(QStringLiteral("OptPupilsView"));
    if (s.OptPupilsView.isEmpty()) {
        // Earlier versions stored this view under a key that named it backwards: its value
        // moves to the new key once.
        const QString earlier = GetSetting(QStringLiteral("OptTeacherView"));
        if (!earlier.isEmpty()) {
            s.OptPupilsView = earlier;
            SaveSetting(QStringLiteral("OptPupilsView"), earlier);
        }
    }

    s.OptMColor = GetSetting(QStringLiteral("OptMColor"));
    if (s.OptMColor == QLatin1String("1") || s.OptMColor.isEmpty()) {
        // Written only when missing: a stored "1" needs no save (each one waits for the disk).
        if (s.OptMColor.isEmpty())
            SaveSetting(QStringLiteral("OptMColor"), QStringLiteral("1"));
        s.OptMColor = QStringLiteral("1");
        ApplyScheme(1);
    } else if (s.OptMColor == QLatin1String("2")) {
        ApplyScheme(2);
    } else if (s.OptMColor == QLatin1String("3")) {
        ApplyScheme(3);
    }
    // Any other value applies no scheme: the logo and gradient stay black.

    s.NoMembersEntered = 0;
    s.EditorFromFile = 0;
    s.RosterEdited = 0;
}

void RefreshClockTexts()
{
    const QDateTime now = Platform::Now();
    const QDate d = now.date();
    const QTime t = now.time();
    state.TodayText = QStringLiteral("%1/%2/%3")
                          .arg(d.year(), 4, 10, QLatin1Char('0'))
                          .arg(d.month(), 2, 10, QLatin1Char('0'))
                          .arg(d.day(), 2, 10, QLatin1Char('0'));
    const QLocale locale;
    const QString designator = t.hour() < 12 ? locale.amText() : locale.pmText();
    int hour12 = t.hour() % 12;
    if (hour12 == 0)
        hour12 = 12;
    state.NowText = QStringLiteral("%1 %2:%3")
                        .arg(designator)
                        .arg(hour12, 2, 10, QLatin1Char('0'))
                        .arg(t.minute(), 2, 10, QLatin1Char('0'));
}

} // namespace Module1
