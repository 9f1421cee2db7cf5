#pragma once

#include <QString>

#include <optional>

// The kinds of contact field a field-list row can ask for.
enum class ContactFieldKind { Date, String, Picture, Memo, Boolean };

// The kind a field-list row's type word names. The word is compared with the
// current language's text first, then with the fixed Chinese word, so a list
// written under one language still works under another. Nothing for a word
// that names no kind.
[[nodiscard]] std::optional<ContactFieldKind> contactFieldKind(const QString &typeWord);
