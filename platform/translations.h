// Qt's own texts (the standard file, print and colour dialogs, the fields' context menu) in
// the user's language.
#pragma once

class QLocale;
class QTranslator;

namespace Platform {

// Under a Japanese locale, loads Qt's translation of its own texts ("qtbase_ja") from Qt's
// translations folder and installs it in the application, which owns it. The program's own
// texts are Japanese only, so under any other locale Qt keeps its English texts. Returns
// nullptr and changes nothing when no translation was installed.
QTranslator* InstallQtTranslations(const QLocale& locale);

} // namespace Platform
