/*
 * Shows information and question boxes captioned with the program's name from LangStr, unless a
 * test has installed a handler that stands in for the box. installDataMessages routes store
 * failures and the data module's rejected input into ShowInfo.
 */
#include "messages.h"

#include "language.h"
#include "storage/storeerror.h"
#include "storage/tdm.h"

#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QMessageBox>
#include <QThread>

namespace {

InfoHandler &infoHandler()
{
    // A function-local static gives the whole program one handler, built on first use and empty
    // until setMessageHandlers fills it.
    static InfoHandler handler;
    return handler;
}

AskHandler &askHandler()
{
    static AskHandler handler;
    return handler;
}

QString caption()
{
    return LangStr(u"SoftName");
}

// A message box as wide as its title needs: Qt sizes it to the text alone, and a
// short text would cut the program's name in the title bar.
QMessageBox::StandardButton showBox(QMessageBox::Icon icon, const QString &text,
    QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(icon, caption(), text, buttons, QApplication::activeWindow());
    box.setDefaultButton(defaultButton);
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout())) {
        // The required width is the text width of the caption, a dash and the display name, plus
        // 120 pixels. A zero-height spacer added as a new row across all columns holds the box at
        // least that wide, and the layout owns the spacer.
        const int titleWidth = box.fontMetrics().horizontalAdvance(caption() + QStringLiteral(" \u2014 ")
                                   + QApplication::applicationDisplayName())
            + 120; // the title bar's icon and buttons
        grid->addItem(new QSpacerItem(titleWidth, 0, QSizePolicy::Minimum, QSizePolicy::Expanding),
            grid->rowCount(), 0, 1, grid->columnCount());
    }
    return QMessageBox::StandardButton(box.exec());
}

} // namespace

void ShowInfo(const QString &text)
{
    if (infoHandler()) {
        infoHandler()(caption(), text);
        return;
    }
    showBox(QMessageBox::Information, text, QMessageBox::Ok, QMessageBox::Ok);
}

bool AskOkCancel(const QString &text)
{
    // The question gets a blank line above it and a line holding one space below. Handlers receive
    // this framed text too.
    const QString framed = u'\n' + text + QStringLiteral("\n ");
    if (askHandler())
        return askHandler()(caption(), framed);
    return showBox(QMessageBox::Question, framed, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok)
        == QMessageBox::Ok;
}

void setMessageHandlers(InfoHandler info, AskHandler ask)
{
    infoHandler() = std::move(info);
    askHandler() = std::move(ask);
}

void installDataMessages(Tdm *data)
{
    setStoreErrorHandler([data](const StoreError &error) {
        // Every failure is logged. The message text gains a line naming the table and archive
        // whenever either of them is set.
        qWarning().noquote() << error.describe();
        const auto show = [error] {
            QString text = LangStr(error.messageKey());
            if (!error.table.isEmpty() || !error.archive.isEmpty())
                text += u'\n' + error.table + QStringLiteral(" (") + QDir::toNativeSeparators(error.archive) + u')';
            ShowInfo(text);
        };
        // A worker's failure is shown on the user-interface thread.
        if (QThread::currentThread() == data->thread())
            show();
        else
            QMetaObject::invokeMethod(data, show, Qt::QueuedConnection);
    });
    QObject::connect(data, &Tdm::inputRejected, data,
                     [](const QString &key, const QString &tail) { ShowInfo(LangStr(key) + tail); });
}
