#include "optionsinstall.h"

#include "tsetoptionfrm.h"

#include "language/localize.h"
#include "shell/mainform.h"

void installOptions(TMainForm &main, Tdm &data)
{
    main.setMenuCommand(QStringLiteral("mnOption"), [&main, &data] {
        TSetOptionFrm window(data, &main);
        LocalizeForm(&window);
        window.exec();
    });
}
