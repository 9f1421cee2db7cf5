#pragma once

#include <QTextBrowser>

class QHelpEngineCore;

// Shows the pages of a help collection. Only pages and pictures of the
// collection are loaded: nothing from the network or from other files.
class THelpBrowser : public QTextBrowser
{
    Q_OBJECT

public:
    explicit THelpBrowser(const QHelpEngineCore *engine, QWidget *parent = nullptr);

    QVariant loadResource(int type, const QUrl &name) override;

protected:
    // Links that lead out of the collection are not followed.
    void doSetSource(const QUrl &name, QTextDocument::ResourceType type) override;

private:
    const QHelpEngineCore *m_engine;
};
