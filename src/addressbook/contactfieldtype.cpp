/*
 * Maps a field-list type word to a contact field kind. It tries each table entry in order, against
 * the current language's text for the entry's key and against its fixed word, and the first entry
 * that matches decides.
 */
#include "contactfieldtype.h"

#include "language/language.h"

namespace {

struct TypeWord
{
    const char16_t *key;
    const char16_t *fixedWord;
    ContactFieldKind kind;
};

constexpr TypeWord TypeWords[] = {
    {u"FldTypeDate", u"日期", ContactFieldKind::Date},
    {u"FldTypeStr", u"字符", ContactFieldKind::String},
    {u"FldTypeGraph", u"图片", ContactFieldKind::Picture},
    {u"FldTypeMemo", u"备注", ContactFieldKind::Memo},
    {u"FldTypeBool", u"逻辑", ContactFieldKind::Boolean},
};

} // namespace

std::optional<ContactFieldKind> contactFieldKind(const QString &typeWord)
{
    // With an empty word, an entry whose key has no text would otherwise match.
    if (typeWord.isEmpty())
        return std::nullopt; // a language file that lacks a key must not match an empty word
    for (const TypeWord &word : TypeWords) {
        if (typeWord == LangStr(word.key) || typeWord == QStringView(word.fixedWord))
            return word.kind;
    }
    return std::nullopt;
}
