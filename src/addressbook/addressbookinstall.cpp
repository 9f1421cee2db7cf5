#include "addressbookinstall.h"

#include "taddrbookfrm.h"

#include "shell/mainform.h"
#include "shell/toneplayer.h"

void installAddressBook(TMainForm &main, Tdm &data)
{
    main.setModuleFactory(TMainForm::Module::AddrBook, [&main, &data](QWidget *parent) -> QWidget * {
        auto *window = new TAddrBookFrm(data, &main, parent);
        window->setServices({ {}, {}, [] { tonePlayer().play({ { 85, 180 } }); } });
        return window;
    });
}
