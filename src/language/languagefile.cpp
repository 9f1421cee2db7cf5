/*
 * Reads ini-style language files into a two-level hash keyed by lower-case section and lower-case
 * key, so every look-up ignores letter case. load() resets the content and the path before
 * reading, parse() fills the hash, and contains(), value() and keys() only read it.
 */
#include "languagefile.h"

#include <QFile>

bool LanguageFile::load(const QString &path)
{
    m_sections.clear();
    m_path = path;
    m_loaded = false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    parse(QString::fromUtf8(file.readAll()));
    m_loaded = true;
    return true;
}

void LanguageFile::parse(QStringView text)
{
    // A leading byte order mark is skipped so that it does not become part of the first line.
    if (text.startsWith(QChar(0xfeff)))
        text = text.mid(1);
    QHash<QString, QString> *section = nullptr;
    // Lines are split on "\n", and trimming also removes the "\r" of Windows line ends.
    for (QStringView line : text.split(u'\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            // A repeated section header returns to the same inner hash, so the keys of both parts
            // merge.
            section = &m_sections[line.mid(1, line.size() - 2).trimmed().toString().toLower()];
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        // Lines before the first section, and lines with nothing before "=", are ignored.
        if (!section || equals <= 0)
            continue;
        const QString key = line.left(equals).trimmed().toString().toLower();
        QStringView value = line.mid(equals + 1).trimmed();
        // Quotes around the whole value keep the blanks at its ends.
        if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
            value = value.mid(1, value.size() - 2);
        // The first of two equal keys wins, as a Windows ini reader would have it.
        if (!section->contains(key))
            section->insert(key, value.toString());
    }
}

bool LanguageFile::contains(QStringView section, QStringView key) const
{
    const auto found = m_sections.constFind(section.toString().toLower());
    return found != m_sections.constEnd() && found->contains(key.toString().toLower());
}

QString LanguageFile::value(QStringView section, QStringView key, const QString &fallback) const
{
    const auto found = m_sections.constFind(section.toString().toLower());
    if (found == m_sections.constEnd())
        return fallback;
    return found->value(key.toString().toLower(), fallback);
}

QStringList LanguageFile::keys(QStringView section) const
{
    // An absent section gives an empty list. Keys come in the hash's order, not the file's order.
    return m_sections.value(section.toString().toLower()).keys();
}
