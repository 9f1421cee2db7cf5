#pragma once

#include <QByteArray>
#include <QStringList>

// The ".ath" entry beside a composed message: its attachment paths, each
// followed by ";", on one line.
namespace AttachmentList {

[[nodiscard]] QByteArray encode(const QStringList &paths);
// The paths again; line breaks inside a piece are dropped, empty pieces skipped.
[[nodiscard]] QStringList decode(const QByteArray &bytes);

} // namespace AttachmentList
