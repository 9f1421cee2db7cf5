/*
 * Registers a factory for the main window's Stock module that builds a TStockFrm. `main` and
 * `data` are captured by reference, so both must outlive the factory.
 */
#include "stockwindows/stockwindowsinstall.h"

#include "shell/mainform.h"
#include "shell/session.h"
#include "stockwindows/tstockfrm.h"

void installStockWindows(TMainForm &main, Tdm &data)
{
    main.setModuleFactory(TMainForm::Module::Stock, [&main, &data](QWidget *parent) -> QWidget * {
        return new TStockFrm(data, &main, AppDir() + QStringLiteral("Orlipane.ini"), CurUserName(), parent);
    });
}
