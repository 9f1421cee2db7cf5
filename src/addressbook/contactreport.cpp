#include "contactreport.h"

namespace ContactReport {

ListReport::Layout layout(Language language)
{
    const bool chinese = language == Language::Chinese;
    const auto column = [chinese](const char16_t *field, const char16_t *zh, const char16_t *en, int percent) {
        return ListReport::Column { QString::fromUtf16(field), QString::fromUtf16(chinese ? zh : en), percent,
            QStringView(field) == u"Email" };
    };
    return { chinese ? QStringLiteral("我的通讯录") : QStringLiteral("Address Book"),
        { column(u"relate", u"关系", u"Relationship", 11), column(u"name", u"姓名", u"Full Name", 13),
            column(u"sex", u"性别", u"Gender", 7), column(u"HomeTel", u"家庭电话", u"Home Tel", 15),
            column(u"Mobil", u"手机", u"Mobile", 15), column(u"Email", u"电子邮箱", u"Email", 24),
            column(u"OTel", u"办公电话", u"Office Tel", 15) } };
}

} // namespace ContactReport
