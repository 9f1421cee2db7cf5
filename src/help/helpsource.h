#pragma once

#include <QString>
#include <QStringList>

// The help sources of one language (data/help/<language>: a help project, a
// collection project, pages under HTML/) made ready for qhelpgenerator. A page
// declares its index keywords itself, so adding a page takes the page and its
// line in the table of contents; the keyword list of the project is filled here.
namespace HelpSource {

// The index keywords a page declares in <meta name="keywords" content="one; two">,
// separated by ";" (or the Chinese "；"), in their order.
[[nodiscard]] QStringList pageKeywords(QStringView html);

// The page as it goes into the help file: the Han characters of its body are
// separated for the search index (see HanText); its title stays as written.
[[nodiscard]] QString indexablePage(QStringView html);

// The <keyword> elements of a page ("HTML/Backup.htm"). The first one also gives
// the page's name ("Backup") as identifier: a topic that is the same in every language.
[[nodiscard]] QString keywordElements(const QString &page, const QStringList &keywords);

// The pages the table of contents of a help project refers to, in order, without anchors.
[[nodiscard]] QStringList contentsPages(QStringView project);

// The project with `elements` added at the end of its <keywords> list; empty
// when the project has no such list.
[[nodiscard]] QString withKeywords(QStringView project, QStringView elements);

// Writes the language's project, collection project and pages (with the files
// of `commonDir` beside them) into `stageDir`. Returns what is wrong with the
// sources, one line each; empty when all went well.
[[nodiscard]] QStringList stage(const QString &sourceDir, const QString &commonDir, const QString &stageDir);

} // namespace HelpSource
