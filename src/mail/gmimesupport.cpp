/*
 * Holds the process-wide MIME library set-up and the charset-name normalisation used in body
 * decoding.
 */
#include "gmimesupport.h"

#include "gmimeheaders.h"

#include <memory>
#include <mutex>

namespace GMimeSupport {

namespace {

struct FreeOptions
{
    void operator()(GMimeParserOptions *options) const { g_mime_parser_options_free(options); }
};

} // namespace

GMimeParserOptions *parserOptions()
{
    static std::unique_ptr<GMimeParserOptions, FreeOptions> options;
    static std::once_flag once;
    // call_once makes library initialisation and option creation happen once even when threads
    // race; the static unique_ptr frees the options at exit.
    std::call_once(once, [] {
        g_mime_init();
        options.reset(g_mime_parser_options_new());
        const char *fallbacks[] = {"UTF-8", "GB18030", nullptr};
        g_mime_parser_options_set_fallback_charsets(options.get(), fallbacks);
        g_mime_parser_options_set_rfc2047_compliance_mode(options.get(), GMIME_RFC_COMPLIANCE_LOOSE);
    });
    return options.get();
}

QByteArray charsetName(QByteArrayView label)
{
    QByteArray name = label.toByteArray().trimmed();
    // A language tag such as 'gb2312*zh' is cut at '*' before the GB labels are matched without
    // regard to case.
    if (const qsizetype language = name.indexOf('*'); language >= 0)
        name.truncate(language);
    const QByteArray lower = name.toLower();
    if (lower == "gb2312" || lower == "gbk" || lower == "x-gbk" || lower == "cp936")
        return QByteArrayLiteral("GB18030");
    return name;
}

} // namespace GMimeSupport
