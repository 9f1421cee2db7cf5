#pragma once

#include <QHash>
#include <QString>

// A language file: an ini file of sections with "key=value" lines, read whole
// into memory. Section and key look-ups ignore letter case; values are taken as
// written (UTF-8), blanks around them trimmed unless the value is in quotes.
class LanguageFile
{
public:
    LanguageFile() = default;

    // Reads the file; false when it cannot be read (the content is then empty).
    bool load(const QString &path);
    // Parses ini text; used by load() and by tests.
    void parse(QStringView text);

    [[nodiscard]] bool isLoaded() const { return m_loaded; }
    [[nodiscard]] const QString &path() const { return m_path; }
    [[nodiscard]] bool contains(QStringView section, QStringView key) const;
    // The value, or `fallback` when the key is absent.
    [[nodiscard]] QString value(QStringView section, QStringView key, const QString &fallback = {}) const;
    [[nodiscard]] QStringList keys(QStringView section) const;

private:
    // Lower-case section -> lower-case key -> value.
    QHash<QString, QHash<QString, QString>> m_sections;
    QString m_path;
    bool m_loaded = false;
};
