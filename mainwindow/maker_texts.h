// The maker-identifying texts of the main window's logo. They are build settings
// (PORONAMI_COPYRIGHT and PORONAMI_MAKER_NAME, UTF-8 string literals); a build that does not
// define them shows neutral placeholders that name nobody.
#pragma once

#include <QString>

namespace MakerTexts {

#ifdef PORONAMI_COPYRIGHT
inline const QString CopyrightLine = QString::fromUtf8(PORONAMI_COPYRIGHT);
#else
inline const QString CopyrightLine = QStringLiteral("Copyright (C) 20XX");
#endif

#ifdef PORONAMI_MAKER_NAME
inline const QString MakerName = QString::fromUtf8(PORONAMI_MAKER_NAME);
#else
inline const QString MakerName = QStringLiteral("作者");
#endif

} // namespace MakerTexts
