/*
 * Registers the Options menu command. Each time it is run, it builds a modal options window, which
 * has a stock page only when the stock module window provides stock settings.
 */
#include "optionsinstall.h"

#include "tsetoptionfrm.h"

#include "language/localize.h"
#include "shell/mainform.h"
#include "stockwindows/stocksettingshost.h"

void installOptions(TMainForm &main, Tdm &data)
{
    main.setMenuCommand(QStringLiteral("mnOption"), [&main, &data] {
        // dynamic_cast yields null when there is no stock window or it is not a StockSettingsHost,
        // and the window then has no stock page.
        auto *stock = dynamic_cast<StockSettingsHost *>(main.moduleWindow(TMainForm::Module::Stock));
        TSetOptionFrm window(data, &main, stock);
        LocalizeForm(&window);
        window.exec();
    });
}
