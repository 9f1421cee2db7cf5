#pragma once

#include <QStringList>

class Tdm;

// What the contact picker reads from the contact table `AddrBook` and how it
// writes the chosen names into `TaskContacters`, or their mail addresses into
// a message's recipients. Values are bound, so names
// with quotes are as good as any.
namespace ContactList {

// Opens the contact table when needed; false when there is none to read.
[[nodiscard]] bool open(Tdm &data);
// The names, in order; of one relation when `relation` is given.
[[nodiscard]] QStringList names(Tdm &data, const QString *relation = nullptr);
// The names of the contacts that have a mail address, in order; of one relation when given.
[[nodiscard]] QStringList namesWithMail(Tdm &data, const QString *relation = nullptr);
// A recipients' text (addresses separated by ";") with the mail address of
// each ticked name that it does not hold yet; every ";;" then becomes ";".
[[nodiscard]] QString withMailOf(Tdm &data, QString text, const QStringList &ticked);
// `text` with each ticked name that does not occur in it yet, followed by ";".
// Unticking never removes a name.
[[nodiscard]] QString withTicked(QString text, const QStringList &ticked);

} // namespace ContactList
