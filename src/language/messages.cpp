#include "messages.h"

#include "language.h"

#include "storage/storeerror.h"
#include "storage/tdm.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QThread>

namespace {

InfoHandler &infoHandler()
{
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

} // namespace

void ShowInfo(const QString &text)
{
    if (infoHandler()) {
        infoHandler()(caption(), text);
        return;
    }
    QMessageBox::information(QApplication::activeWindow(), caption(), text);
}

bool AskOkCancel(const QString &text)
{
    const QString framed = u'\n' + text + QStringLiteral("\n ");
    if (askHandler())
        return askHandler()(caption(), framed);
    return QMessageBox::question(QApplication::activeWindow(), caption(), framed,
                                 QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok)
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
