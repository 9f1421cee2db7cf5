#pragma once

#include <QString>

#include <functional>

class TGnTbl;
class Tdm;

// What the card does to the contact table beyond storing typed values.
namespace ContactCard {

// Appends a copy of the current contact that keeps company, office and
// addresses but leaves name, initials, picture, home telephone, mobile, e-mail
// and sex empty; order and filter are cleared so the copy shows. Posted, not saved.
bool copyAsNew(TGnTbl &contacts);

// Appends an empty contact with order and filter cleared, ready to be typed in.
bool appendNew(TGnTbl &contacts);

// The initials a contact of this name keeps in `ShortName`: the pinyin
// initials, Latin letters in upper case so that the search needs no conversion.
[[nodiscard]] QString initialsOf(const QString &name);

// How many contacts, of all, have this name, letter case of ASCII letters aside.
[[nodiscard]] int sameNameCount(const Tdm &data, const QString &name);

// Gives every contact the pinyin initials of its name in `ShortName`; true
// when a contact changed. Nothing happens when the table lacks either field.
bool refreshShortNames(Tdm &data);

// Makes every text field refuse typed text longer than the field (in GB18030
// bytes) with the message "AddrFieldTooLong" followed by the field's caption,
// instead of cutting it.
void refuseOverlongText(TGnTbl &contacts, const std::function<QString(const QString &field)> &caption);

// Stores the initials of the current contact's name in its `ShortName`.
void setShortName(TGnTbl &contacts);

} // namespace ContactCard
