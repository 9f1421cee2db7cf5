/*
 * Drives each entry form with real key presses and mouse clicks on named child widgets. It then
 * checks the previews the form computes, the info messages that keep it open, and the rows it
 * writes to the trade and cash tables. Every test builds a StockWindowsFixture, seeds cash, quotes
 * or trades, and selects the tester account before building the form from context(), since the
 * context reads the current account and cash from the book. lastTrade reads the newest trade row
 * back as one line of text, so a whole stored row can be compared at once.
 */
#include "stockwindowsfixture.h"

#include "stockwindows/tappstkform.h"
#include "stockwindows/tbuyinform.h"
#include "stockwindows/tcashmoveform.h"
#include "stockwindows/tinsstkform.h"
#include "stockwindows/tsaleoutform.h"
#include "stockwindows/tstkcashform.h"

#include "stocks/journaledit.h"

#include "language/localize.h"
#include "storage/sqlstmt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

// The entry windows driven as a user drives them: typed codes and values, the
// previews they show, the messages that keep them open, and the rows they write.
class TestEntryWindows : public QObject
{
    Q_OBJECT

private slots:
    void buyPresetsFromTheQuoteAndPaysTheTableFee(); // keeps the Chinese screenshot
    void subscriptionAndAllotmentPayNoFee_data();
    void subscriptionAndAllotmentPayNoFee();
    void buyOfAnUnknownCodeCreatesItsQuote();
    void incompleteEntriesStayOpen_data();
    void incompleteEntriesStayOpen();
    void saleKeepsATypedCost();
    void saleProposesTheCostRoundedOnce();
    void bonusRowIsStoredAsHongGuInEnglish();
    void rightsIssueOffersSharesPerTen();
    void dividendNeedsNoCode();
    void cashMovesAreCapitalOnlyWhenTicked_data();
    void cashMovesAreCapitalOnlyWhenTicked();
    void modifyingReplacesTheRow();

private:
    // Gives focus first, then selects the current contents so the typed text replaces the value
    // instead of being appended; other widgets just receive the keys.
    static void type(QWidget *box, const QString &text)
    {
        box->setFocus();
        if (auto *spin = qobject_cast<QAbstractSpinBox *>(box))
            spin->selectAll();
        else if (auto *edit = qobject_cast<QLineEdit *>(box))
            edit->selectAll();
        QTest::keyClicks(box, text);
    }
    static void typeCode(QWidget *window, const QString &code)
    {
        // Types into the combo's own line edit without selecting first, so the box is expected to
        // start empty.
        auto *box = StockWindowsFixture::child<QComboBox>(window, "edtCode");
        box->setFocus();
        QTest::keyClicks(box->lineEdit(), code);
    }
    static void ok(QWidget *window)
    {
        QTest::mouseClick(StockWindowsFixture::child<QPushButton>(window, "btnOk"), Qt::LeftButton);
    }
    static EntryContext context(StockWindowsFixture &f)
    {
        // Built from the book's current selection and cash, so select() must run first. The modify
        // slot starts empty.
        return EntryContext{*f.data, f.book, f.book.selection().CurActNo(), f.book.figures().cash(), std::nullopt, {}};
    }
    static std::unique_ptr<TEntryForm> makeForm(QStringView window, StockWindowsFixture &f)
    {
        if (window == u"buy")
            return std::make_unique<TBuyInForm>(context(f));
        if (window == u"sale")
            return std::make_unique<TSaleOutForm>(context(f));
        if (window == u"rights")
            return std::make_unique<TInsStkForm>(context(f));
        if (window == u"bonus")
            return std::make_unique<TAppStkForm>(context(f));
        if (window == u"dividend")
            return std::make_unique<TStkCashForm>(context(f));
        if (window == u"deposit")
            return std::make_unique<TIncCashForm>(context(f));
        // Any name not matched above, such as withdrawal, gets the withdrawal form.
        return std::make_unique<TDecCashForm>(context(f));
    }
    // The last trade row stored, as "type code price DVol CVol Fee DNum CNum AvgPrice".
    static QString lastTrade(const StockWindowsFixture &f)
    {
        SqlStmt row(f.data->handle(), QStringLiteral("SELECT TranType, code, price, DVol, CVol, Fee, DNum, CNum, AvgPrice "
                                                     "FROM %1 ORDER BY rowid DESC LIMIT 1")
                                          .arg(f.data->StkTrans->sqlName()));
        // Returns empty text while no trade row exists.
        if (!row.next())
            return {};
        QStringList texts;
        // Columns 0 and 1 are texts, 3 and 4 are share counts, and all others are raw Money
        // amounts printed to at most four decimals. The expected strings show that trailing zeros
        // are dropped, e.g. 10 rather than 10.0000.
        for (int column = 0; column < 9; ++column) {
            const bool count = column == 3 || column == 4;
            texts << (column < 2 ? row.value(column).toString()
                      : count    ? QString::number(row.intValue(column))
                                 : Money::fromRaw(row.intValue(column)).toString(4, true));
        }
        return texts.join(u' ');
    }
};

void TestEntryWindows::buyPresetsFromTheQuoteAndPaysTheTableFee()
{
    StockWindowsFixture f;
    // The deposit feeds the new-cash preview: 100,000 − 10,041 = 89,959.
    f.cash(1, "2024.01.02", StockKinds::Deposit, "100000", "0");
    f.quote(QStringLiteral("600001"), QStringLiteral("浦发银行"), "10");
    f.select();
    TBuyInForm form(context(f));
    LocalizeForm(&form);
    form.show();
    // A known code fills name and price from the quote and proposes a volume, which is then
    // replaced by 1000.
    typeCode(&form, QStringLiteral("600001"));
    QCOMPARE(f.child<QLineEdit>(&form, "edtName")->text(), QStringLiteral("浦发银行"));
    QCOMPARE(f.child<QDoubleSpinBox>(&form, "edtPrice")->value(), 10.0);
    QCOMPARE(f.child<QSpinBox>(&form, "edtVol")->value(), 10000);
    type(f.child(&form, "edtVol"), QStringLiteral("1000"));
    // Stamp tax 10, commission 30, transfer 1.
    QCOMPARE(f.child<QDoubleSpinBox>(&form, "edtFee")->value(), 41.0);
    QCOMPARE(f.child<QLineEdit>(&form, "edtSettle")->text(), QStringLiteral("10,041.00"));
    // As in the sale test below, break-even adds a sale fee at the same price to the cost per
    // share: 10.041 + 0.041 = 10.082. The rate 0.82 matches those two fees, 82, per 10,000 traded.
    QCOMPARE(f.child<QLineEdit>(&form, "edtBreakEven")->text(), QStringLiteral("10.082"));
    QCOMPARE(f.child<QLineEdit>(&form, "edtFeeRate")->text(), QStringLiteral("0.82"));
    QCOMPARE(f.child<QLineEdit>(&form, "edtNewCash")->text(), QStringLiteral("89,959.00"));
    QCOMPARE(form.windowTitle(), QStringLiteral("买入登记"));
    // The picture is saved next to the test binary and its path is logged.
    const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/stockwindows-buy-zh.png");
    QVERIFY(form.grab().save(path));
    qInfo("screenshot: %s", qPrintable(path));
    ok(&form);
    QVERIFY(form.saved());
    // A buy fills DVol and CNum and leaves CVol and DNum zero; AvgPrice keeps the break-even that
    // was shown.
    QCOMPARE(lastTrade(f), QStringLiteral("买入 600001 10 1000 0 41 0 10041 10.082"));
    // Cash and holdings are only checked after btnPromptClick has recomputed the book's figures.
    f.book.btnPromptClick(QDateTime::currentDateTime());
    QCOMPARE(f.book.figures().cash(), money("89959"));
    QVERIFY(f.data->StkStock->locate(QStringLiteral("Code"), QStringLiteral("600001")));
    QCOMPARE(f.data->StkStock->value(u"Vol").toLongLong(), 1000);
}

void TestEntryWindows::subscriptionAndAllotmentPayNoFee_data()
{
    QTest::addColumn<int>("category");
    QTest::newRow("申购") << 1;
    QTest::newRow("中签") << 2;
}

void TestEntryWindows::subscriptionAndAllotmentPayNoFee()
{
    QFETCH(int, category);
    StockWindowsFixture f;
    f.quote(QStringLiteral("600001"), QStringLiteral("浦发银行"), "10");
    f.select();
    TBuyInForm form(context(f));
    LocalizeForm(&form);
    form.show();
    typeCode(&form, QStringLiteral("600001"));
    type(f.child(&form, "edtVol"), QStringLiteral("1000"));
    // The fee starts from the table, so the zero below is caused by the category alone.
    QVERIFY(f.child<QDoubleSpinBox>(&form, "edtFee")->value() > 0);
    f.child<QComboBox>(&form, "cbCategory")->setCurrentIndex(category);
    QCOMPARE(f.child<QDoubleSpinBox>(&form, "edtFee")->value(), 0.0);
    ok(&form);
    // The row keeps the buy type; only the fee becomes 0 and CNum the bare 10,000.
    QCOMPARE(lastTrade(f), QStringLiteral("买入 600001 10 1000 0 0 0 10000 10"));
}

void TestEntryWindows::buyOfAnUnknownCodeCreatesItsQuote()
{
    StockWindowsFixture f;
    f.select();
    TBuyInForm form(context(f));
    form.show();
    // No quote exists for 600009, so nothing is preset and name, price and volume must all be
    // entered.
    typeCode(&form, QStringLiteral("600009"));
    f.child<QLineEdit>(&form, "edtName")->setText(QStringLiteral("上海机场")); // typed through the input method
    type(f.child(&form, "edtPrice"), QStringLiteral("12.5"));
    type(f.child(&form, "edtVol"), QStringLiteral("200"));
    ok(&form);
    QVERIFY(form.saved());
    QVERIFY(f.data->Stock->locate(QStringLiteral("code"), QStringLiteral("600009")));
    QCOMPARE(f.data->Stock->text(u"name"), QStringLiteral("上海机场"));
    // The new quote row takes the typed price for each of its price fields.
    for (const auto field : {u"close", u"Open", u"High", u"Low", u"Last"})
        QCOMPARE(f.data->Stock->value(field).value<Money>(), money("12.5"));
}

void TestEntryWindows::incompleteEntriesStayOpen_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::newRow("buy without price") << "buy" << "600001" << "买入信息没有输入完整，请检查。" << "edtPrice";
    QTest::newRow("sale without code") << "sale" << "" << "卖出信息没有输入完整，请检查。" << "edtPrice";
    QTest::newRow("rights") << "rights" << "600001" << "配股信息没有输入完整，请检查。" << "edtPrice";
    QTest::newRow("bonus") << "bonus" << "600001" << "红股信息没有输入完整，请检查。" << "edtRate";
    QTest::newRow("dividend") << "dividend" << "" << "股息信息没有输入完整，请检查。" << "edtPrice";
    QTest::newRow("deposit") << "deposit" << "" << "存款信息没有输入完整，请检查。" << "edtAmount";
    QTest::newRow("withdrawal") << "withdrawal" << "" << "取款信息没有输入完整，请检查。" << "edtAmount";
}

void TestEntryWindows::incompleteEntriesStayOpen()
{
    QFETCH(QString, window);
    QFETCH(QString, code);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    StockWindowsFixture f;
    f.select();
    const std::unique_ptr<TEntryForm> form = makeForm(window, f);
    LocalizeForm(form.get());
    form->show();
    // Waiting for activation lets the final focus check see where the form moved focus.
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    if (!code.isEmpty())
        typeCode(form.get(), code);
    ok(form.get());
    // Exactly one info message, in the window's own wording, is expected for each window kind.
    QCOMPARE(f.infos, QStringList{message});
    QVERIFY(form->isVisible());
    QVERIFY(!form->saved());
    QCOMPARE(QApplication::focusWidget(), f.child(form.get(), qPrintable(focus)));
    // Neither the trade table nor the cash table may have gained a row.
    QCOMPARE(f.data->StkTrans->recordCount() + f.data->StkCash->recordCount(), 0);
}

void TestEntryWindows::saleKeepsATypedCost()
{
    StockWindowsFixture f;
    f.quote(QStringLiteral("600001"), QStringLiteral("浦发银行"), "12");
    // A holding of 1000 shares bought for 10,041, i.e. 10.041 a share.
    f.trade(1, "2024.01.02", StockKinds::Buy, QStringLiteral("600001"), "10", 1000, 0, "41", "0", "10041");
    f.select();
    TSaleOutForm form(context(f));
    form.show();
    typeCode(&form, QStringLiteral("600001"));
    QCOMPARE(f.child<QSpinBox>(&form, "edtVol")->value(), 1000);
    QCOMPARE(f.child<QDoubleSpinBox>(&form, "edtPrice")->value(), 12.0);
    // Fee 12 + 36 + 1 = 49: cost 10.041 + 0.049.
    QCOMPARE(f.child<QDoubleSpinBox>(&form, "edtCost")->value(), 10.09);
    type(f.child(&form, "edtCost"), QStringLiteral("9.5"));
    // Tab leaves the cost box so the typed 9.5 is taken before the price changes.
    QTest::keyClick(f.child(&form, "edtCost"), Qt::Key_Tab);
    type(f.child(&form, "edtPrice"), QStringLiteral("12.5"));
    // The typed cost survives the price change, and profit is (12.5 − 9.5) × 1000 = 3,000.
    QCOMPARE(f.child<QDoubleSpinBox>(&form, "edtCost")->value(), 9.5);
    QCOMPARE(f.child<QLineEdit>(&form, "edtProfit")->text(), QStringLiteral("3,000.00"));
    ok(&form);
    QVERIFY(form.saved());
    // At 12.5 the fee is stamp 12.5 + commission 37.5 + transfer 1 = 51, so DNum is 12,500 − 51 =
    // 12,449. IoSum keeps the 3,000 profit.
    QCOMPARE(lastTrade(f), QStringLiteral("卖出 600001 12.5 0 1000 51 12449 0 9.5"));
    SqlStmt io(f.data->handle(), QStringLiteral("SELECT IoSum FROM %1 WHERE TranType = '卖出'").arg(f.data->StkTrans->sqlName()));
    QVERIFY(io.next());
    QCOMPARE(Money::fromRaw(io.intValue(0)), money("3000"));
}

void TestEntryWindows::saleProposesTheCostRoundedOnce()
{
    StockWindowsFixture f;
    // A code of no market pays no fee by the table; the fee is typed.
    f.quote(QStringLiteral("300001"), QStringLiteral("测试"), "11");
    // 16 shares bought for 160.9, including a 0.9 fee.
    f.trade(1, "2024.01.02", StockKinds::Buy, QStringLiteral("300001"), "10", 16, 0, "0.9", "0", "160.9");
    f.select();
    TSaleOutForm form(context(f));
    form.show();
    typeCode(&form, QStringLiteral("300001"));
    QCOMPARE(f.child<QSpinBox>(&form, "edtVol")->value(), 16);
    type(f.child(&form, "edtVol"), QStringLiteral("16"));
    type(f.child(&form, "edtFee"), QStringLiteral("1.10"));
    // 1.10 ÷ 16 + 160.9 ÷ 16 = 0.06875 + 10.05625 = 10.125; each rounded first, 10.1251.
    ok(&form);
    // Only the AvgPrice at the end of the row is checked; the whole row is printed if the check
    // fails.
    QVERIFY2(lastTrade(f).endsWith(u" 10.125"), qPrintable(lastTrade(f)));
}

void TestEntryWindows::bonusRowIsStoredAsHongGuInEnglish()
{
    // English changes the labels, yet the stored TranType stays the Chinese text.
    StockWindowsFixture f(QStringLiteral("English"));
    f.quote(QStringLiteral("600001"), QStringLiteral("浦发银行"), "10");
    f.select();
    TAppStkForm form(context(f));
    LocalizeForm(&form);
    form.show();
    typeCode(&form, QStringLiteral("600001"));
    type(f.child(&form, "edtRate"), QStringLiteral("3"));
    // No holding: the bonus row carries 0 shares.
    QCOMPARE(f.child<QSpinBox>(&form, "edtVol")->value(), 0);
    ok(&form);
    QVERIFY(form.saved());
    QCOMPARE(lastTrade(f), QStringLiteral("红股 600001 0 0 0 0 0 0 0"));
}

void TestEntryWindows::rightsIssueOffersSharesPerTen()
{
    StockWindowsFixture f;
    f.quote(QStringLiteral("600001"), QStringLiteral("浦发银行"), "10");
    // Holding 1000 shares, so 3 per ten offers 1000 ÷ 10 × 3 = 300.
    f.trade(1, "2024.01.02", StockKinds::Buy, QStringLiteral("600001"), "10", 1000, 0, "0", "0", "10000");
    f.select();
    TInsStkForm form(context(f));
    form.show();
    typeCode(&form, QStringLiteral("600001"));
    type(f.child(&form, "edtPrice"), QStringLiteral("8"));
    type(f.child(&form, "edtRate"), QStringLiteral("3"));
    QCOMPARE(f.child<QSpinBox>(&form, "edtVol")->value(), 300);
    // 300 × 8 = 2,400, stored as CNum with no fee.
    QCOMPARE(f.child<QLineEdit>(&form, "edtSettle")->text(), QStringLiteral("2,400.00"));
    ok(&form);
    QCOMPARE(lastTrade(f), QStringLiteral("配股 600001 8 300 0 0 0 2400 0"));
}

void TestEntryWindows::dividendNeedsNoCode()
{
    StockWindowsFixture f;
    f.select();
    TStkCashForm form(context(f));
    form.show();
    // No code is typed. The dividend is price × volume, 0.25 × 1000 = 250 of new cash, on top of
    // no prior cash.
    type(f.child(&form, "edtPrice"), QStringLiteral("0.25"));
    type(f.child(&form, "edtVol"), QStringLiteral("1000"));
    QCOMPARE(f.child<QLineEdit>(&form, "edtNewCash")->text(), QStringLiteral("250.00"));
    ok(&form);
    QVERIFY(form.saved());
    // The empty code leaves two spaces in the text. The 1000 shares are not stored as DVol or
    // CVol; only the 250 is stored, as DNum.
    QCOMPARE(lastTrade(f), QStringLiteral("股息  0.25 0 0 0 250 0 0"));
}

void TestEntryWindows::cashMovesAreCapitalOnlyWhenTicked_data()
{
    QTest::addColumn<bool>("deposit");
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("invested");
    // The capital tick decides the stored type and whether the amount counts as invested; cash
    // moves by 5,000 either way.
    QTest::newRow("deposit") << true << true << "存入" << "5000";
    QTest::newRow("transfer in") << true << false << "调入" << "0";
    QTest::newRow("withdrawal") << false << true << "取出" << "-5000";
    QTest::newRow("transfer out") << false << false << "调出" << "0";
}

void TestEntryWindows::cashMovesAreCapitalOnlyWhenTicked()
{
    QFETCH(bool, deposit);
    QFETCH(bool, ticked);
    QFETCH(QString, type);
    QFETCH(QString, invested);
    StockWindowsFixture f;
    f.select();
    const std::unique_ptr<TEntryForm> form = makeForm(deposit ? u"deposit" : u"withdrawal", f);
    form->show();
    // Qualified because the fetched QString named type hides the static helper.
    TestEntryWindows::type(f.child(form.get(), "edtAmount"), QStringLiteral("5000"));
    f.child<QLineEdit>(form.get(), "edtRemark")->setText(QStringLiteral(" 工资 "));
    // The capital box starts ticked, so unticking it is a Space key press with the box focused.
    if (!ticked) {
        f.child(form.get(), "chkCapital")->setFocus();
        QTest::keyClick(f.child(form.get(), "chkCapital"), Qt::Key_Space);
    }
    ok(form.get());
    QVERIFY(form->saved());
    QVERIFY(f.data->StkCash->last());
    QCOMPARE(f.data->StkCash->text(u"TranType"), type);
    // The remark is stored trimmed.
    QCOMPARE(f.data->StkCash->text(u"TranDesc"), QStringLiteral("工资"));
    // Figures are recomputed before invested and cash are read.
    f.book.btnPromptClick(QDateTime::currentDateTime());
    QCOMPARE(f.book.figures().invested, Money::fromString(invested).value());
    QCOMPARE(f.book.figures().cash(), deposit ? money("5000") : money("-5000"));
}

void TestEntryWindows::modifyingReplacesTheRow()
{
    StockWindowsFixture f;
    f.quote(QStringLiteral("600001"), QStringLiteral("浦发银行"), "10");
    f.trade(1, "2024.01.02", StockKinds::Buy, QStringLiteral("600001"), "10", 1000, 0, "41", "0", "10041");
    f.select();
    EntryContext modify = context(f);
    // The only trade is the buy just added; modifyPrefill must find a row to edit, or the test
    // stops at the next check.
    modify.modify = modifyPrefill(*f.data);
    QVERIFY(modify.modify);
    TBuyInForm form(std::move(modify));
    LocalizeForm(&form);
    // Marked before show, so the title already carries the modify prefix.
    form.markModifying();
    QCOMPARE(form.windowTitle(), QStringLiteral("修改 [买入登记]"));
    form.show();
    // The row's own cost is taken back from the balance shown.
    QCOMPARE(f.child<QLineEdit>(&form, "edtNewCash")->text(), QStringLiteral("-10,041.00"));
    type(f.child(&form, "edtVol"), QStringLiteral("2000"));
    ok(&form);
    QVERIFY(form.saved());
    // Still one row: saving replaced the edited buy instead of adding another.
    QCOMPARE(f.data->StkTrans->recordCount(), 1);
    // 2000 shares at 10: fee 20 + 60 + 2 = 82, CNum 20,082, and AvgPrice (20,082 + 82) ÷ 2000 =
    // 10.082.
    QCOMPARE(lastTrade(f), QStringLiteral("买入 600001 10 2000 0 82 0 20082 10.082"));
}

QTEST_MAIN(TestEntryWindows)
#include "tst_entrywindows.moc"
