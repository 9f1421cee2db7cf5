#include "contactreport.h"

namespace ContactReport {

ListReport::Layout layout(Language language)
{
    const bool zh = language == Language::Chinese;
    using ListReport::column;
    return { zh ? QStringLiteral("我的通讯录") : QStringLiteral("Address Book"),
        { column(zh, u"relate", u"关系", u"Relationship", 11), column(zh, u"name", u"姓名", u"Full Name", 13),
            column(zh, u"sex", u"性别", u"Gender", 7), column(zh, u"HomeTel", u"家庭电话", u"Home Tel", 15),
            column(zh, u"Mobil", u"手机", u"Mobile", 15), column(zh, u"Email", u"电子邮箱", u"Email", 24, true),
            column(zh, u"OTel", u"办公电话", u"Office Tel", 15) } };
}

} // namespace ContactReport
