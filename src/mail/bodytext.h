#pragma once

#include <QByteArrayView>
#include <QString>

// The display text of a body (transfer encoding already undone) in its declared
// character set, letter case ignored: UTF-7 and HZ through the mail client's own
// decoders, the GB2312 and GBK labels as GB18030, other names through the
// converter of that name. An undeclared, US-ASCII or unknown character set is
// read as GB18030, which is how Chinese senders' unlabelled text was always shown.
// Safe on any thread.
[[nodiscard]] QString DecodeBodyText(QByteArrayView content, QByteArrayView charset);
