#pragma once

#include "mailwindow/messageview.h"

#include <QHash>
#include <QSet>
#include <QTextBrowser>
#include <QUrl>

class QNetworkAccessManager;

// Shows a message without running anything and without touching the network:
// Qt's rich text has no scripts, and every resource the HTML names is answered
// here, from the message's own "cid:" parts only. Remote pictures are loaded
// only when the user asks, for the message shown. Links open outside on click.
class TMailBrowser : public QTextBrowser
{
    Q_OBJECT

public:
    explicit TMailBrowser(QWidget *parent = nullptr);

    void showMessage(const MessageView &view);
    // The stored text as it is, for the raw source view.
    void showSource(const QString &text);
    void clearMessage();

    // Remote pictures the message named and that were not loaded.
    [[nodiscard]] int blockedRemoteCount() const { return int(m_blocked.size()); }
    // Fetches the remote pictures of the message shown, then shows it again.
    void loadRemoteImages();

    [[nodiscard]] QVariant loadResource(int type, const QUrl &name) override;

signals:
    void remoteImagesBlocked(int count);

private:
    void openLink(const QUrl &url);
    void remoteFetched();

    MessageView m_view;
    QSet<QUrl> m_blocked;
    QHash<QUrl, QByteArray> m_remote; // fetched on request for the message shown
    QNetworkAccessManager *m_network = nullptr; // made on the first request
    int m_pending = 0;
};
