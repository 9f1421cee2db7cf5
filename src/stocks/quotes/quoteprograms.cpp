/*
 * Builds the fixed table of quote programs once. Each entry comes from a name, a
 * semicolon-separated list of installation folder names, a probe file path, and a home folder
 * taken from the first folder name.
 */
#include "quoteprograms.h"

namespace {

// `underProgramFiles`: the installer's default folder is the first name below "Program Files".
QuoteProgram program(const char16_t *name, const char16_t *folders, const char16_t *probe,
                     bool underProgramFiles = false)
{
    // A list "A;B" gives the folders A and B and the home "A", or "Program Files/A" when
    // `underProgramFiles` is set. An empty list still yields one empty name, so `first()` always
    // has an element.
    const QStringList names = QString::fromUtf16(folders).split(u';');
    return {QString::fromUtf16(name), names, QString::fromUtf16(probe),
            underProgramFiles ? QStringLiteral("Program Files/") + names.first() : names.first()};
}

} // namespace

const QList<QuoteProgram> &quotePrograms()
{
    // A function-local static is built on the first call only, and C++11 makes that initialization
    // thread-safe. Every later call returns the same list.
    static const QList<QuoteProgram> programs = {
        program(u"核新天网",
                u"yyy;国泰君安证券/标准版;国泰君安证券/专业版;hexin;sunsc;hfzq;Jinweb;hnzq;mfzq;sywg;"
                u"国通证券/牛卡网上行(V3.27);Sinobull;gfzq;prosperity/sponline",
                u"dat/shnow.dat"),
        program(u"钱龙<DOS版>", u"ml30", u"lond/dat/lonnow.sha"),
        program(u"钱龙<天天赢家>", u"lonwd", u"data/shanghai/lonnow.dat"),
        program(u"分析家", u"SuperStk", u"DATA/SH/STKINFO.DAT"),
        program(u"胜龙<DOS版>", u"slon", u"data/lonhs.dat"),
        program(u"胜龙2000", u"slon2000", u"data/stocknow.dat", true),
        program(u"证券之星", u"Richspark/StockStar", u"data/list/shag.dat", true),
        program(u"股易RichWay", u"stocke", u"richway/data/m1/main.dat"),
        program(u"慧眼98", u"慧眼盘后股市分析系统普及版", u"Lstf.dat", true),
        program(u"慧眼标准版", u"EYE", u"quote.edt", true),
        program(u"恒生新干线行情系统", u"hsnew", u"lond/dat/lonnow.sha", true),
        program(u"中天证券Stock2000", u"2000", u"dat/now.dat"),
        program(u"天亿证券", u"Tetrade;Te2000", u"goods.sss"),
        program(u"飞虎行情", u"Fayhoo/Quote", u"lond/dat/lonnow.sha", true),
        program(u"联合证券", u"lhzqstk", u"env/SH.stk"),
        program(u"大智慧", u"DZH", u"DATA/SHASE/STKINFO.DTA"),
        program(u"通达信超强版", u"TdxWRemote_NanFang", u"SH.THQ"),
    };
    // The reference stays valid for the rest of the program, since it points at the static.
    return programs;
}
