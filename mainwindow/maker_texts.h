// The maker-identifying texts of the main window's logo. They are build settings: the build
// may define PORONAMI_COPYRIGHT_TEXT and PORONAMI_MAKER_NAME (UTF-8 string literals); until
// it does, neutral placeholders that name nobody are shown.
#pragma once

#include <QString>

namespace MakerTexts {

#ifdef PORONAMI_COPYRIGHT_TEXT
inline const QString CopyrightLine = QString::fromUtf8(PORONAMI_COPYRIGHT_TEXT);
#else
inline const QString CopyrightLine = QStringLiteral("Copyright (C) 20XX");
#endif

#ifdef PORONAMI_MAKER_NAME
inline const QString MakerName = QString::fromUtf8(PORONAMI_MAKER_NAME);
#else
inline const QString MakerName = QStringLiteral("作者");
#endif

} // namespace MakerTexts
