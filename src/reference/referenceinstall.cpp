/*
 * Registers the postal-code and telephone-number windows as module factories of the main window.
 * Each factory builds a new window under the parent it is given. Both factories capture the main
 * window and data module by reference, so these must outlive the registrations.
 */
#include "reference/referenceinstall.h"

#include "reference/tcomtelfrm.h"
#include "reference/tzipcodefrm.h"
#include "shell/mainform.h"

void installReferenceWindows(TMainForm &main, Tdm &data)
{
    main.setModuleFactory(TMainForm::Module::ZipCode,
        [&main, &data](QWidget *parent) -> QWidget * { return new TZipCodeFrm(data, &main, parent); });
    main.setModuleFactory(TMainForm::Module::ComTel,
        [&main, &data](QWidget *parent) -> QWidget * { return new TComTelFrm(data, &main, parent); });
}
