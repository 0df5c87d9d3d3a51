#include "platform/settings.h"

#include <QSettings>

namespace Platform {

namespace {

QSettings::Format storeFormat()
{
#ifdef Q_OS_WIN
    return QSettings::NativeFormat;
#else
    return QSettings::IniFormat;
#endif
}

QString organization()
{
#ifdef Q_OS_WIN
    // The registry key under which Windows programs keep settings saved by name and section.
    return QStringLiteral("VB and VBA Program Settings");
#else
    return QStringLiteral("poronami");
#endif
}

} // namespace

QString GetSetting(const QString& app, const QString& section, const QString& key)
{
    QSettings store(storeFormat(), QSettings::UserScope, organization(), app);
    return store.value(section + QLatin1Char('/') + key).toString();
}

bool SaveSetting(const QString& app, const QString& section, const QString& key,
                 const QString& value)
{
    QSettings store(storeFormat(), QSettings::UserScope, organization(), app);
    store.setValue(section + QLatin1Char('/') + key, value);
    store.sync();
    return store.status() == QSettings::NoError;
}

void ClearSettings(const QString& app)
{
    QSettings store(storeFormat(), QSettings::UserScope, organization(), app);
    store.clear();
    store.sync();
}

} // namespace Platform
