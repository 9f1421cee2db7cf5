#include "helpsource.h"

#include "hantext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QXmlStreamReader>

namespace {

// The pages folder, both under the source and stage folders and as the prefix of page refs in the
// project.
const QString PagesFolder = QStringLiteral("HTML");

// Reads a UTF-8 text file; `problems` gets a line when it cannot be read or is not UTF-8.
QString readText(const QString &path, QStringList *problems)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *problems << path + QStringLiteral(": cannot be read");
        return {};
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    // Invalid UTF-8 is only reported; the decoded text is still returned and used by later steps.
    QString text = decoder(file.readAll());
    if (decoder.hasError())
        *problems << path + QStringLiteral(": is not UTF-8 text");
    return text;
}

void writeText(const QString &path, const QString &text, QStringList *problems)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.toUtf8()) < 0)
        *problems << path + QStringLiteral(": cannot be written");
}

// The one file of the folder that matches `pattern`.
QString onlyFile(const QDir &folder, const QString &pattern, QStringList *problems)
{
    const QStringList found = folder.entryList({pattern}, QDir::Files);
    // Both no match and several matches fail, and the name returned is then empty.
    if (found.size() != 1) {
        *problems << folder.path() + QStringLiteral(": needs exactly one ") + pattern;
        return {};
    }
    return found.first();
}

} // namespace

namespace HelpSource {

QStringList pageKeywords(QStringView html)
{
    // The pattern needs name before content; a meta tag with the attributes the other way round
    // yields no keywords. Letter case is ignored.
    static const QRegularExpression meta(
        QStringLiteral("<meta\\s+name\\s*=\\s*\"keywords\"\\s+content\\s*=\\s*\"([^\"]*)\""),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression separator(QStringLiteral("[;；]"));
    QStringList keywords;
    const QRegularExpressionMatch match = meta.match(html.toString());
    if (!match.hasMatch())
        return keywords;
    // For content "Backup; 备份；  ;" the result is ["Backup", "备份"]: both separators split, pieces
    // are trimmed and blank ones are dropped.
    for (const QString &keyword : match.captured(1).split(separator)) {
        if (!keyword.trimmed().isEmpty())
            keywords << keyword.trimmed();
    }
    return keywords;
}

QString indexablePage(QStringView html)
{
    // Everything before the first "<body" stays as written, so the head and title get no
    // separators; a page without a body is separated as a whole.
    const qsizetype body = html.indexOf(u"<body", 0, Qt::CaseInsensitive);
    if (body < 0)
        return HanText::separateCharacters(html);
    return html.left(body).toString() + HanText::separateCharacters(html.mid(body));
}

QString keywordElements(const QString &page, const QStringList &keywords)
{
    QString elements;
    for (const QString &keyword : keywords) {
        // Only the first element gets the id. For "HTML/Backup.htm" with ["Backup", "Copy"], the
        // first element has id="Backup" and the second has none.
        const QString id = elements.isEmpty()
            ? QStringLiteral(" id=\"%1\"").arg(QFileInfo(page).completeBaseName())
            : QString();
        elements += QStringLiteral("      <keyword name=\"%1\"%2 ref=\"%3\"/>\n").arg(keyword, id, page);
    }
    return elements;
}

QStringList contentsPages(QStringView project)
{
    QStringList pages;
    QXmlStreamReader xml(project.toString());
    while (!xml.atEnd()) {
        // Only section elements count. A ref of "HTML/A.htm#part" becomes "HTML/A.htm", and a page
        // listed twice keeps its first position.
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"section")
            continue;
        const QString page = xml.attributes().value(QStringLiteral("ref")).toString().section(u'#', 0, 0);
        if (!page.isEmpty() && !pages.contains(page))
            pages << page;
    }
    return pages;
}

QString withKeywords(QStringView project, QStringView elements)
{
    // The elements go before the first closing tag.
    const qsizetype end = project.indexOf(u"</keywords>");
    if (end < 0)
        return {};
    // The line of the closing tag keeps its indentation after the new elements.
    const qsizetype lineStart = project.left(end).lastIndexOf(u'\n') + 1;
    const bool ownLine = project.mid(lineStart, end - lineStart).trimmed().isEmpty();
    // With "    </keywords>" on its own line, the elements go in at the line start and the tag
    // keeps its indentation. With "<keywords></keywords>", they go in right before the tag after
    // an added newline.
    const qsizetype at = ownLine ? lineStart : end;
    return project.left(at).toString() + (ownLine ? QString() : QStringLiteral("\n")) + elements.toString()
        + project.mid(at).toString();
}

QStringList stage(const QString &sourceDir, const QString &commonDir, const QString &stageDir)
{
    QStringList problems;
    const QDir source(sourceDir);
    const QDir target(stageDir);
    const QString projectName = onlyFile(source, QStringLiteral("*.qhp"), &problems);
    const QString collectionName = onlyFile(source, QStringLiteral("*.qhcp"), &problems);
    // Without both file names nothing else can be staged, so the problems are returned at once.
    if (!problems.isEmpty())
        return problems;
    // mkpath creates the stage folder and its HTML folder together.
    if (!target.mkpath(PagesFolder))
        return {stageDir + QStringLiteral(": cannot be created")};

    const QString project = readText(source.filePath(projectName), &problems);
    const QStringList contents = contentsPages(project);
    QString keywords;
    const QDir pages(source.filePath(PagesFolder));
    // Pages are read in name order, which sets the order of the keyword elements.
    for (const QString &name : pages.entryList({QStringLiteral("*.htm")}, QDir::Files, QDir::Name)) {
        const QString page = PagesFolder + u'/' + name;
        const QString html = readText(pages.filePath(name), &problems);
        const QStringList pageWords = pageKeywords(html);
        // Pages with problems are still staged, so all later checks run.
        if (pageWords.isEmpty())
            problems << source.filePath(page) + QStringLiteral(": declares no index keywords");
        // The check compares "HTML/name" exactly with the contents refs, letter case included.
        if (!contents.contains(page))
            problems << source.filePath(page) + QStringLiteral(": has no line in the table of contents of ")
                    + projectName;
        keywords += keywordElements(page, pageWords);
        writeText(target.filePath(page), indexablePage(html), &problems);
    }
    for (const QString &page : contents) {
        if (!source.exists(page))
            problems << source.filePath(projectName) + QStringLiteral(": the contents name a missing page ") + page;
    }
    const QDir common(commonDir);
    for (const QString &name : common.entryList(QDir::Files)) {
        const QString copy = target.filePath(PagesFolder + u'/' + name);
        // QFile::copy does not overwrite an existing file, so the old copy is removed first.
        QFile::remove(copy);
        if (!QFile::copy(common.filePath(name), copy))
            problems << copy + QStringLiteral(": cannot be written");
    }

    const QString staged = withKeywords(project, keywords);
    if (staged.isEmpty())
        problems << source.filePath(projectName) + QStringLiteral(": has no <keywords> list");
    // The project is written even when splicing failed and staged is empty; the line above reports
    // it.
    writeText(target.filePath(projectName), staged, &problems);
    // The collection project passes through UTF-8 decoding and encoding, with any decoding problem
    // reported.
    writeText(target.filePath(collectionName), readText(source.filePath(collectionName), &problems), &problems);
    return problems;
}

} // namespace HelpSource
