#include "platform/inputmethod.h"

#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#if defined(Q_OS_WIN)
#include <imm.h>
#include <windows.h>
#elif defined(PORONAMI_DBUS)
#include <QDBusConnection>
#include <QDBusMessage>
#endif

namespace Platform {

InputMethodSwitch::~InputMethodSwitch() = default;

namespace {

#if !defined(Q_OS_WIN) && defined(PORONAMI_DBUS)
// fcitx serves Qt programs on X11 and Wayland through its own input context plugin
// (QT_IM_MODULE) or through XIM (XMODIFIERS).
bool fcitxInUse()
{
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("xcb") && !platform.startsWith(QLatin1String("wayland")))
        return false;
    return qEnvironmentVariable("QT_IM_MODULE").startsWith(QLatin1String("fcitx")) ||
           qEnvironmentVariable("XMODIFIERS").contains(QLatin1String("fcitx"));
}
#endif

void switchOnNow(QWidget* field)
{
#if defined(Q_OS_WIN)
    const auto window = reinterpret_cast<HWND>(field->window()->winId());
    if (HIMC context = ImmGetContext(window)) {
        ImmSetOpenStatus(context, TRUE);
        ImmReleaseContext(window, context);
    }
#elif defined(PORONAMI_DBUS)
    Q_UNUSED(field);
    if (!fcitxInUse())
        return;
    // fcitx activates the input context that has the focus, which is the field's.
    QDBusMessage activate = QDBusMessage::createMethodCall(
        QStringLiteral("org.fcitx.Fcitx5"), QStringLiteral("/controller"),
        QStringLiteral("org.fcitx.Fcitx.Controller1"), QStringLiteral("Activate"));
    activate.setAutoStartService(false);
    QDBusConnection::sessionBus().call(activate, QDBus::NoBlock);
#else
    Q_UNUSED(field);
#endif
}

class PlatformSwitch final : public InputMethodSwitch {
public:
    void switchOn(QWidget* field) override
    {
        // After the focus change has reached the input method, which then knows the field's
        // input context as the focused one. A window that has just opened gets its input
        // context a little later, so the request is made once more after a short while.
        for (const int delayMs : {0, 250}) {
            QTimer::singleShot(delayMs, field, [guard = QPointer<QWidget>(field)] {
                if (guard && guard->hasFocus() && guard->isActiveWindow())
                    switchOnNow(guard);
            });
        }
    }
};

PlatformSwitch& platformSwitch()
{
    static PlatformSwitch instance;
    return instance;
}

InputMethodSwitch* g_switch = nullptr;

} // namespace

void SwitchInputMethodOn(QWidget* field)
{
    (g_switch ? *g_switch : static_cast<InputMethodSwitch&>(platformSwitch())).switchOn(field);
}

void SetInputMethodSwitch(InputMethodSwitch* inputMethodSwitch)
{
    g_switch = inputMethodSwitch;
}

} // namespace Platform
