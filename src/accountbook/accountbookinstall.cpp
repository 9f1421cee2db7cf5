/*
 * Registers a factory from which the main window builds the account book frame for its IoBook
 * module when it asks for one.
 */
#include "accountbook/accountbookinstall.h"

#include "accountbook/tiobookfrm.h"
#include "shell/mainform.h"

void installAccountBook(TMainForm &main, Tdm &data)
{
    main.setModuleFactory(TMainForm::Module::IoBook, [&main, &data](QWidget *parent) -> QWidget * {
        return new TIoBookFrm(data, &main, parent);
    });
}
