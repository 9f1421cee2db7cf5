/*
 * Reads the current quotes of a named quote program from its folder. planFor maps the program's
 * name to a Plan: files that must exist, an optional file whose time shows whether anything
 * changed, flags passed on to the caller, and a Read that runs the format readers over the needed
 * files. fetchQuotes applies a plan in a fixed order: unknown program, then required files, then
 * the time check, then the read. It stops at the first step that fails and reports it as Unknown,
 * Missing or Unchanged, and otherwise returns the rows as Read.
 */
#include "quotefetch.h"

#include "eyereaders.h"
#include "foldernames.h"
#include "numbercodereaders.h"
#include "pairedfilereaders.h"
#include "quotefiletime.h"
#include "singlefilereaders.h"

#include <QFile>

#include <functional>

namespace {

// Files below the program's folder, found ignoring case.
class ProgramFiles
{
public:
    // Every path is resolved ignoring case below the one folder given.
    explicit ProgramFiles(QString folder) : m_folder(std::move(folder)) {}

    [[nodiscard]] std::optional<QString> path(const QString &relative) const
    {
        return FolderNames::resolve(m_folder, relative);
    }
    [[nodiscard]] bool exists(const QString &relative) const { return path(relative).has_value(); }
    // The file's bytes; empty when missing or unreadable, which the readers take as no records.
    [[nodiscard]] QByteArray bytes(const QString &relative) const
    {
        const auto found = path(relative);
        QFile file(found.value_or(QString()));
        // The file is opened only when its path was found.
        return found && file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    [[nodiscard]] QString timeOf(const QString &relative) const
    {
        // An unresolved name falls back to the plain joined path, so a missing file still gets a
        // formatted time.
        return QuoteFileTime::formatted(QuoteFileTime::of(path(relative).value_or(m_folder + u'/' + relative)));
    }

private:
    QString m_folder;
};

// The quotes of the program's files; nothing when the file the reader chose is missing.
using Read = std::function<std::optional<QuoteReadResult>(const ProgramFiles &, const QDate &today)>;

// The flags and the progress key are copied into the result unchanged; this file does not act on
// them.
struct Plan
{
    QString timeFile;      // empty: read on every refresh
    QStringList required;  // checked before anything is read
    bool gatedByDate = false;
    bool setsLastStockAddDate = false;
    Read read;
    QString progressKey = QStringLiteral("QuoteReading");
};

// Rows from each file are appended in read order, and damage counts are summed.
void append(QuoteReadResult &into, const QuoteReadResult &more)
{
    into.rows += more.rows;
    into.damaged += more.damaged;
}

// A reader over single files, applied to each in turn.
Read eachFile(QuoteReadResult (*reader)(QByteArrayView), QStringList files)
{
    // Every listed file is read, even a missing one, which gives no rows; the result is never
    // nothing, so such plans report Missing only through their required or time files.
    return [reader, files](const ProgramFiles &p, const QDate &) -> std::optional<QuoteReadResult> {
        QuoteReadResult all;
        for (const QString &f : files)
            append(all, reader(p.bytes(f)));
        return all;
    };
}

// A paired reader over (names, prices) file pairs.
Read eachPair(QuoteReadResult (*reader)(QByteArrayView, QByteArrayView), QList<std::pair<QString, QString>> pairs)
{
    // Like eachFile, each pair is read in list order, and a missing file of a pair is read as
    // empty.
    return [reader, pairs](const ProgramFiles &p, const QDate &) -> std::optional<QuoteReadResult> {
        QuoteReadResult all;
        for (const auto &[names, prices] : pairs)
            append(all, reader(p.bytes(names), p.bytes(prices)));
        return all;
    };
}

// The list, or the first daily file of the last 20 days when it was written after the list.
std::optional<QuoteReadResult> readEye98(const ProgramFiles &p, const QDate &today)
{
    QString chosen = QStringLiteral("Lstf.dat");
    EyeReaders::Eye98File kind = EyeReaders::Eye98File::List;
    const QDateTime listTime = QuoteFileTime::of(p.path(chosen).value_or(QString()));
    for (int back = 0; back <= 20; ++back) {
        const QDate day = today.addDays(-back);
        const QString daily = u't' + day.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".edt");
        if (!p.exists(daily))
            continue;
        if (QDateTime(day, QTime::currentTime()) > listTime) {
            chosen = daily;
            kind = EyeReaders::Eye98File::Daily;
        }
        break;
    }
    // Nothing is returned only when the chosen file does not exist: no newer daily file and no
    // list.
    if (!p.exists(chosen))
        return std::nullopt;
    return EyeReaders::readEye98(p.bytes(chosen), kind);
}

// A missing quote.edt reads as empty bytes and gives no rows; only a daily file's presence is
// checked here, per code.
std::optional<QuoteReadResult> readEyeBz(const ProgramFiles &p, const QDate &)
{
    return EyeReaders::readEyeBz(p.bytes(QStringLiteral("quote.edt")), [&p](const QString &code) {
        const QString day = QStringLiteral("stkdt/day/") + code + QStringLiteral(".day");
        return p.exists(day) ? std::optional<QByteArray>(p.bytes(day)) : std::nullopt;
    });
}

Plan plan(QString timeFile, QStringList required, bool gated, bool setsLastAdd, Read read,
          QString progressKey = QStringLiteral("QuoteReading"))
{
    return {std::move(timeFile), std::move(required), gated, setsLastAdd, std::move(read), std::move(progressKey)};
}

std::optional<Plan> planFor(const QString &program)
{
    // Converts the UTF-16 literals used as program names and paths.
    const auto s = [](const char16_t *t) { return QString::fromUtf16(t); };
    const QString lonnow = s(u"lond/dat/lonnow.sha");
    const Read dosQl = eachFile(SingleFileReaders::readDosQianLong, {lonnow, s(u"lond/dat/lonnow.szn")});
    const Read oldDosQl = eachFile(SingleFileReaders::readOldDosQianLong, {lonnow, s(u"lond/dat/lonnow.szn")});
    const QString richWay = s(u"richway/data/m1/main.dat");
    const QString shLonnow = s(u"data/shanghai/lonnow.dat");
    // The table is rebuilt on each call, and lookup is by exact name. Several programs share the
    // DOS lonnow files and differ only in their reader.
    const QHash<QString, Plan> plans{
        {s(u"股易RichWay"), plan(richWay, {richWay}, true, false,
                                 eachFile(SingleFileReaders::readRichWay, {richWay, s(u"richway/data/m2/main.dat")}))},
        {s(u"天亿证券"), plan(s(u"data/goods.dat"), {}, true, true,
                              eachFile(NumberCodeReaders::readTetrade, {s(u"data/goods.dat")}))},
        {s(u"胜龙<DOS版>"), plan(s(u"data/LONHS.dat"), {}, true, true,
                                 eachFile(NumberCodeReaders::readSlonDos, {s(u"data/LONHS.dat")}),
                                 QStringLiteral("QuoteReadingSlonDos"))},
        {s(u"胜龙2000"), plan(s(u"data/stocknow.dat"), {}, false, true,
                              eachFile(NumberCodeReaders::readSlon2000, {s(u"data/stocknow.dat")}),
                              QStringLiteral("QuoteReadingSlon2000"))},
        {s(u"中天证券Stock2000"), plan({}, {s(u"dat/now.dat"), s(u"stock.dat")}, false, false,
                                       eachPair(PairedFileReaders::readStock2000, {{s(u"stock.dat"), s(u"dat/now.dat")}}))},
        {s(u"钱龙<天天赢家>"), plan(shLonnow, {shLonnow, s(u"data/shanghai/nametbl.dat")}, false, false,
                                    eachPair(PairedFileReaders::readQianLong,
                                             {{s(u"data/shanghai/NameTbl.dat"), shLonnow},
                                              {s(u"data/ShenZhen/NameTbl.dat"), s(u"data/ShenZhen/lonnow.dat")}}))},
        {s(u"钱龙<DOS版>"), plan(lonnow, {}, true, true, dosQl)},
        {s(u"飞虎行情"), plan(lonnow, {}, true, true, oldDosQl)},
        {s(u"恒生新干线行情系统"), plan(lonnow, {}, true, true, oldDosQl)},
        {s(u"慧眼98"), plan({}, {}, false, false, readEye98)},
        {s(u"慧眼标准版"), plan(s(u"quote.edt"), {}, false, true, readEyeBz)},
        {s(u"分析家"), plan(s(u"DATA/SH/STKINFO.DAT"), {s(u"DATA/SH/STKINFO.DAT")}, false, true,
                            eachFile(SingleFileReaders::readFxj, {s(u"DATA/SH/STKINFO.DAT"), s(u"DATA/SZ/STKINFO.DAT")}))},
        {s(u"核新天网"), plan({}, {s(u"DAT/SHNOW.DAT")}, false, true,
                              eachFile(SingleFileReaders::readHxtw, {s(u"DAT/SHNOW.DAT"), s(u"DAT/SZNOW.DAT")}))},
        {s(u"联合证券"), plan(s(u"env/SH.stk"), {}, false, true,
                              eachFile(SingleFileReaders::readLhzq, {s(u"env/SH.stk"), s(u"env/SZ.stk")}))},
        {s(u"大智慧"), plan(s(u"DATA/SHASE/STKINFO.DTA"), {}, false, true,
                            eachFile(SingleFileReaders::readDzh,
                                     {s(u"DATA/SHASE/STKINFO.DTA"), s(u"DATA/SZNSE/STKINFO.DTA")}))},
        {s(u"通达信超强版"), plan(s(u"SH.THQ"), {}, false, true,
                                  eachPair(PairedFileReaders::readTdx, {{s(u"SH.tnf"), s(u"SH.Thq")}, {s(u"SZ.tnf"), s(u"SZ.Thq")}}))},
        {s(u"证券之星"), plan(s(u"data/list/shag.dat"), {s(u"data/list/shag.dat")}, false, true,
                              eachFile(SingleFileReaders::readStockStar,
                                       {s(u"data/list/shag.dat"), s(u"data/list/szag.dat"), s(u"data/list/shbg.dat"),
                                        s(u"data/list/szbg.dat")}))},
    };
    const auto it = plans.constFind(program);
    return it == plans.cend() ? std::nullopt : std::optional<Plan>(*it);
}

} // namespace

QuoteFetch fetchQuotes(const QString &program, const QString &folder, const QString &lastFileTime, const QDate &today)
{
    // A blank program name returns the fetch as constructed, without any lookup.
    QuoteFetch fetch;
    if (program.trimmed().isEmpty())
        return fetch;
    const std::optional<Plan> chosen = planFor(program);
    if (!chosen) {
        fetch.status = QuoteFetch::Status::Unknown;
        return fetch;
    }
    const ProgramFiles files(folder);
    // The flags are copied before the checks, so Missing and Unchanged results carry them as well.
    fetch.gatedByDate = chosen->gatedByDate;
    fetch.setsLastStockAddDate = chosen->setsLastStockAddDate;
    fetch.progressKey = chosen->progressKey;
    for (const QString &required : chosen->required) {
        if (!files.exists(required)) {
            fetch.status = QuoteFetch::Status::Missing;
            return fetch;
        }
    }
    if (!chosen->timeFile.isEmpty()) {
        // The time is taken before the existence check, so a missing main file still gives a time
        // string for the caller to compare next time.
        fetch.fileTime = files.timeOf(chosen->timeFile);
        // On Unchanged the caller gets an empty file time.
        if (fetch.fileTime == lastFileTime) {
            fetch.fileTime.clear();
            fetch.status = QuoteFetch::Status::Unchanged;
            return fetch;
        }
        // A main file that is missing is reported once; its zero time then stays unchanged.
        if (!files.exists(chosen->timeFile)) {
            fetch.status = QuoteFetch::Status::Missing;
            return fetch;
        }
    }
    // A reader that finds its chosen file missing reports Missing; otherwise the rows, damage
    // count and new file time are returned as Read.
    const std::optional<QuoteReadResult> quotes = chosen->read(files, today);
    if (!quotes) {
        fetch.status = QuoteFetch::Status::Missing;
        return fetch;
    }
    fetch.result = *quotes;
    fetch.status = QuoteFetch::Status::Read;
    return fetch;
}
