// The texts that identify the maker. They are settings of the build (CMake cache variables
// PORONAMI_MAKER_NAME, PORONAMI_COPYRIGHT, PORONAMI_MAIL, PORONAMI_HOME_PAGE and
// PORONAMI_DOWNLOAD_PAGE).
#pragma once

#include <QString>

namespace Maker {

inline QString Name()
{
    return QString::fromUtf8(PORONAMI_MAKER_NAME);
}
inline QString Copyright()
{
    return QString::fromUtf8(PORONAMI_COPYRIGHT);
}
inline QString Mail()
{
    return QString::fromUtf8(PORONAMI_MAIL);
}
inline QString HomePage()
{
    return QString::fromUtf8(PORONAMI_HOME_PAGE);
}
inline QString DownloadPage()
{
    return QString::fromUtf8(PORONAMI_DOWNLOAD_PAGE);
}

// The home-page address split for its two labels: scheme and host ("http://www.example.com"),
// and the rest, the path ("/poronami/").
inline QString HomePageHost()
{
    const QString page = HomePage();
    const qsizetype scheme = page.indexOf(QLatin1String("://"));
    const qsizetype slash = page.indexOf(QLatin1Char('/'), scheme < 0 ? 0 : scheme + 3);
    return slash < 0 ? page : page.left(slash);
}
inline QString HomePagePath()
{
    return HomePage().mid(HomePageHost().size());
}

} // namespace Maker
