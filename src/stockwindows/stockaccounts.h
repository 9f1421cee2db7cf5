#pragma once

#include <QList>
#include <QString>

class Tdm;

// Accounts and their groups as the account manager changes them. Membership is
// stored by account number, so it follows the account, not its place in a list.
namespace StockAccounts {

struct Member
{
    int actNo = 0;
    QString name; // trimmed
    bool member = false;
};

// Every account in number order, each telling whether it belongs to the group.
[[nodiscard]] QList<Member> members(const Tdm &data, int grpNo);
// Adds or removes the membership; it is never stored twice.
bool setMember(Tdm &data, int grpNo, int actNo, bool member);

// Whether the account has trade or cash rows: only an empty account may go.
[[nodiscard]] bool hasRows(const Tdm &data, int actNo);
// Removes an account that has no rows, with its memberships and holdings rows.
bool removeEmpty(Tdm &data, int actNo);

} // namespace StockAccounts
