/*
 * Shared setup for the stock tests. It creates a temporary user data folder, opens the portfolio
 * tables through Tdm with one account, and provides helpers that append fee, quote, trade, cash,
 * account and group rows. Every helper goes through add(), which checks each append, field set and
 * post with QTest macros. The fixture owns the folder and the tables, so their lifetimes end
 * together.
 */
#pragma once

#include "stocks/portfoliotables.h"
#include "stocks/stockkinds.h"

#include "storage/dates.h"
#include "storage/money.h"
#include "storage/tdm.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

inline Money money(const char *text)
{
    // Test literals must parse. value() fails loudly on bad text instead of giving a default.
    return Money::fromString(QString::fromLatin1(text)).value();
}

inline QDate day(const char *text)
{
    return Dates::dateFromText(QString::fromLatin1(text));
}

// A user's data folder with the portfolio tables open and one account, "tester".
struct StockFixture
{
    // Declared before data, so the tables are destroyed before the folder is removed.
    QTemporaryDir dir;
    std::unique_ptr<Tdm> data;
    QStringList listNames;

    explicit StockFixture(const QString &userName = QStringLiteral("tester"))
    {
        // The dat folder must exist before Tdm opens its files in it.
        QDir(dir.path()).mkpath(QStringLiteral("dat"));
        data = std::make_unique<Tdm>(dir.path() + u'/');
        data->UserDB->setDatabaseFile(dir.filePath(QStringLiteral("dat/user")));
        data->UserDB->setPassword(QStringLiteral("x"));
        // If no account list is returned, listNames stays empty.
        listNames = PortfolioTables::HandleStkAct(*data, userName).value_or(QStringList());
    }

    // A QVERIFY failure returns only from add(). The calling test keeps running, but it is already
    // marked as failed.
    void add(TGnTbl *table, const QList<std::pair<QStringView, QVariant>> &values) const
    {
        QVERIFY(table->append());
        for (const auto &[field, value] : values)
            QVERIFY2(table->setValue(field, value), qPrintable(field.toString()));
        QVERIFY(table->post());
    }

    // A fee row with no auxiliary or other fee.
    void fee(const QString &stdName, const char *date, const QString &type, const char *stamp, const char *commission,
             const char *transfer, const char *minimum) const
    {
        // The rates are written as text and parsed by money(), so "3" is stored as the Money value
        // 3.
        add(data->FeeLists, {{u"StdName", stdName}, {u"ActDate", day(date)}, {u"Type", type},
                             {u"StampTaxRate", QVariant::fromValue(money(stamp))},
                             {u"StdFeeRate", QVariant::fromValue(money(commission))},
                             {u"CNOFee", QVariant::fromValue(money(transfer))},
                             {u"MinFee", QVariant::fromValue(money(minimum))}});
    }

    // The usual A-share tariff: stamp 1‰, commission 3‰ (at least 5), transfer 1 per 1000 shares.
    void defaultFees() const { fee(QStringLiteral("默认"), "2000.01.01", QStringLiteral("上海Ａ股"), "1", "3", "1", "5"); }

    void quote(const QString &code, const QString &name, const char *close) const
    {
        add(data->Stock, {{u"code", code}, {u"name", name}, {u"close", QVariant::fromValue(money(close))}});
    }

    void trade(int actNo, const char *date, QStringView type, const QString &code, const char *price, qint64 dVol,
               qint64 cVol, const char *fee, const char *dNum, const char *cNum) const
    {
        // The stock name is derived as 股 plus the last two digits of the code, and each trade uses
        // the default fee standard.
        add(data->StkTrans, {{u"ActNo", actNo}, {u"TranDate", day(date)}, {u"TranType", type.toString()},
                             {u"code", code}, {u"name", QStringLiteral("股") + code.right(2)},
                             {u"StdName", StockKinds::DefaultStd.toString()},
                             {u"price", QVariant::fromValue(money(price))}, {u"DVol", dVol}, {u"CVol", cVol},
                             {u"Fee", QVariant::fromValue(money(fee))}, {u"DNum", QVariant::fromValue(money(dNum))},
                             {u"CNum", QVariant::fromValue(money(cNum))}});
    }

    void cash(int actNo, const char *date, QStringView type, const char *in, const char *out) const
    {
        add(data->StkCash, {{u"ActNo", actNo}, {u"TranDate", day(date)}, {u"TranType", type.toString()},
                            {u"DNum", QVariant::fromValue(money(in))}, {u"CNum", QVariant::fromValue(money(out))}});
    }

    void account(int actNo, const QString &name) const
    {
        // Every account created here is placed in group 1.
        add(data->StkAct, {{u"GrpNo", 1}, {u"ActNo", actNo}, {u"ActName", name}});
    }

    void group(int grpNo, const QString &name, const QList<int> &members) const
    {
        add(data->StkGrp, {{u"GrpNo", grpNo}, {u"GrpName", name}});
        // Each listed account gets one membership row in the new group.
        for (int actNo : members)
            add(data->StkGrpAct, {{u"GrpNo", grpNo}, {u"ActNo", actNo}});
    }
};
