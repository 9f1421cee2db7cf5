/*
 * Builds the printed address book's spec: a title and seven columns, each with its field name, its
 * caption in the chosen language, its share of the width and whether it wraps. The shares
 * 11+13+7+15+15+24+15 add up to 100.
 */
#include "contactreport.h"

namespace ContactReport {

namespace {

ListReport::Column column(bool chinese, const char16_t *field, const char16_t *chineseCaption,
    const char16_t *englishCaption, int percent, bool wraps = false)
{
    return {QString::fromUtf16(field), QString::fromUtf16(chinese ? chineseCaption : englishCaption), percent, wraps};
}

} // namespace

ListReport::Spec layout(Language language)
{
    const bool zh = language == Language::Chinese;
    return { zh ? QStringLiteral("我的通讯录") : QStringLiteral("Address Book"), {},
        { column(zh, u"relate", u"关系", u"Relationship", 11), column(zh, u"name", u"姓名", u"Full Name", 13),
            column(zh, u"sex", u"性别", u"Gender", 7), column(zh, u"HomeTel", u"家庭电话", u"Home Tel", 15),
            column(zh, u"Mobil", u"手机", u"Mobile", 15), column(zh, u"Email", u"电子邮箱", u"Email", 24, true),
            column(zh, u"OTel", u"办公电话", u"Office Tel", 15) } };
}

} // namespace ContactReport
