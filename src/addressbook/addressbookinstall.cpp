/*
 * Registers a factory that builds the address book window with its mail and beep services.
 */
#include "addressbookinstall.h"

#include "taddrbookfrm.h"

#include "shell/mainform.h"
#include "shell/toneplayer.h"

void installAddressBook(TMainForm &main, Tdm &data,
                        std::function<void(const QList<ContactLinks::Recipient> &to)> writeTo)
{
    // The factory holds `main` and `data` by reference, so both must outlive it.
    main.setModuleFactory(TMainForm::Module::AddrBook, [&main, &data, writeTo](QWidget *parent) -> QWidget * {
        auto *window = new TAddrBookFrm(data, &main, parent);
        window->setServices({ {}, writeTo, [] { tonePlayer().play({ { 85, 180 } }); } });
        return window;
    });
}
