#pragma once

#include <QList>
#include <QString>

class Tdm;

// The accounts every view and figure of the portfolio book works on: one
// account, the members of a group, or none. Its filter text is built from
// account numbers only, so statements may carry it as it stands.
class AccountSelection
{
public:
    // Selects the list item shown as `name`: the account of that name, else the
    // group of that name; an empty or unknown name selects nothing. Returns the
    // new CurActFilter().
    QString GetFilter(const Tdm &data, const QString &name);

    // The account number when one account is selected, else 0.
    [[nodiscard]] int CurActNo() const { return m_actNo; }
    // "(ActNO = n)", "((ActNo = a)  or (ActNo = b) )", or "(ActNo = 0)".
    [[nodiscard]] const QString &CurActFilter() const { return m_filter; }
    // The selected account numbers, in the order the membership lists them.
    [[nodiscard]] const QList<int> &accounts() const { return m_accounts; }

private:
    void selectNothing();

    int m_actNo = 0;
    QString m_filter = QStringLiteral("(ActNo = 0)");
    QList<int> m_accounts;
};
