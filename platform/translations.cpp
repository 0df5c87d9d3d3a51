#include "platform/translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace Platform {

namespace {

// Qt's catalogue as installed. The file dialog's type column ("Folder", "%1 File") is worded by
// the file icon provider, whose texts the catalogue still keeps under the file dialog.
class QtTexts final : public QTranslator {
public:
    using QTranslator::QTranslator;
    QString translate(const char* context, const char* source, const char* disambiguation,
                      int n) const override
    {
        if (qstrcmp(context, "QAbstractFileIconProvider") == 0) {
            const QString text = QTranslator::translate("QFileDialog", source, disambiguation, n);
            if (!text.isEmpty())
                return text;
        }
        return QTranslator::translate(context, source, disambiguation, n);
    }
};

} // namespace

QTranslator* InstallQtTranslations(const QLocale& locale)
{
    if (locale.language() != QLocale::Japanese)
        return nullptr;
    auto* translator = new QtTexts(QCoreApplication::instance());
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return nullptr;
    }
    return translator;
}

} // namespace Platform
