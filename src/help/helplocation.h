#pragma once

#include <QString>

// Where the help collections are, and which file the help engine opens.
namespace Help {

// The folder of the help collections: set explicitly, else "help" beside the
// program, else the installed share folder.
[[nodiscard]] QString folder();
void setFolder(const QString &folder);

// The collection of the current language: the file named by the language text
// "CompiledHelpFile" in folder().
[[nodiscard]] QString collectionFile();

// The file the help engine may open for the collection `installed`. The engine
// writes its search index and settings beside the file it opens, so that is
// `installed` itself when its folder can be written, else cachedCopy().
[[nodiscard]] QString usableCollection(const QString &installed);

// A copy of the collection `installed` in the user's cache folder that still
// finds its documentation beside `installed`; made again whenever `installed`
// is newer. Empty when no copy can be made.
[[nodiscard]] QString cachedCopy(const QString &installed);

} // namespace Help
