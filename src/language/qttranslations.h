#pragma once

#include <QString>

// Qt's own texts (the buttons of message boxes, file dialogs, the print preview) in
// the interface language, from the translations Qt installs. A language Qt has no
// translation for keeps Qt's English texts.
void useQtTranslations(const QString &languageName);
