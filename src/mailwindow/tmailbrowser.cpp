/*
 * Renders a message's HTML in a text browser that answers every resource request itself. cid:
 * names come from the message's parts, and remote URLs are answered only with bytes fetched on
 * request. Any other name gets nothing. Remote URLs that are asked for while nothing is fetched
 * are collected as blocked. When every fetch of a batch ends, the HTML is set again so that the
 * fetched pictures are used.
 */
#include "mailwindow/tmailbrowser.h"

#include <QDesktopServices>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTextDocument>

TMailBrowser::TMailBrowser(QWidget *parent)
    : QTextBrowser(parent)
{
    // Clicks neither navigate the browser nor open by themselves. They reach openLink, which opens
    // only links that MessageViews accepts.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &TMailBrowser::openLink);
}

void TMailBrowser::showMessage(const MessageView &view)
{
    m_view = view;
    m_blocked.clear();
    m_remote.clear();
    setHtml(m_view.html);
    emit remoteImagesBlocked(blockedRemoteCount());
}

void TMailBrowser::showSource(const QString &text)
{
    clearMessage();
    setPlainText(text);
}

void TMailBrowser::clearMessage()
{
    m_view = {};
    m_blocked.clear();
    m_remote.clear();
    clear();
    emit remoteImagesBlocked(0);
}

QVariant TMailBrowser::loadResource(int type, const QUrl &name)
{
    Q_UNUSED(type)
    if (const QString id = MessageViews::contentIdOf(name); !id.isEmpty())
        return m_view.byContentId.value(id);
    if (MessageViews::isRemote(name)) {
        if (m_remote.contains(name))
            return m_remote.value(name);
        m_blocked.insert(name);
    }
    // Nothing else: no local files, no network.
    return {};
}

void TMailBrowser::loadRemoteImages()
{
    // Nothing to do without blocked pictures. A new request is ignored while a batch is still
    // pending.
    if (m_blocked.isEmpty() || m_pending > 0)
        return;
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    const QSet<QUrl> wanted = m_blocked;
    m_pending = int(wanted.size());
    for (const QUrl &url : wanted) {
        QNetworkReply *reply = m_network->get(QNetworkRequest(url));
        connect(reply, &QNetworkReply::finished, this, [this, reply, url] {
            reply->deleteLater();
            // A failed fetch stores empty bytes, so the URL is still answered and no longer counts
            // as blocked.
            m_remote.insert(url, reply->error() == QNetworkReply::NoError ? reply->readAll() : QByteArray());
            remoteFetched();
        });
    }
}

void TMailBrowser::remoteFetched()
{
    // Redraws only after the last reply of the batch has arrived.
    if (--m_pending > 0)
        return;
    m_blocked.clear();
    document()->clear(); // drops the empty pictures it keeps
    setHtml(m_view.html);
    emit remoteImagesBlocked(0);
}

void TMailBrowser::openLink(const QUrl &url)
{
    if (MessageViews::isOpenableLink(url))
        QDesktopServices::openUrl(url);
}
