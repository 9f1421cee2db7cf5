/*
 * Replaces Qt's installed translator with the one for the interface language's locale: Chinese for
 * a Chinese language file, English for any other.
 */
#include "qttranslations.h"

#include "language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>

namespace {

// The locale whose Qt translations serve a language file.
QLocale localeOf(const QString &languageName)
{
    return Language::isChinese(languageName) ? QLocale(QLocale::Chinese, QLocale::China)
                                             : QLocale(QLocale::English);
}

} // namespace

void useQtTranslations(const QString &languageName)
{
    // The static keeps the installed translator alive. The old one is removed before loading, so a
    // failed load leaves none installed and Qt shows its built-in English.
    static std::unique_ptr<QTranslator> installed;
    if (installed) {
        QCoreApplication::removeTranslator(installed.get());
        installed.reset();
    }
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(localeOf(languageName), QStringLiteral("qt"), QStringLiteral("_"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return;
    QCoreApplication::installTranslator(translator.get());
    installed = std::move(translator);
}
