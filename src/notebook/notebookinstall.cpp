/*
 * Registers the notes module's factory. Each call builds NoteArchives for the user logged in at
 * that moment and a new TNoteFrm over the shared data. main and data are captured by reference.
 */
#include "notebook/notebookinstall.h"

#include "notebook/tnotefrm.h"
#include "shell/mainform.h"
#include "shell/session.h"
#include "storage/tdm.h"

void installNotebook(TMainForm &main, Tdm &data)
{
    main.setModuleFactory(TMainForm::Module::Note, [&main, &data](QWidget *parent) -> QWidget * {
        const NoteArchives archives(MessageContainers::ofUser(data), CurUserName());
        return new TNoteFrm(data, archives, &main, parent);
    });
}
