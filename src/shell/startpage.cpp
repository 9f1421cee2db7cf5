/*
 * Builds the start page as HTML from the day, an optional lunar line and the sections the modules
 * supply. Every text is escaped, so a character such as < in a line shows literally.
 */
#include "startpage.h"

namespace {

QString paragraph(const QString &text)
{
    return QStringLiteral("<p>") + text.toHtmlEscaped() + QStringLiteral("</p>");
}

} // namespace

TStartPage::TStartPage(QWidget *parent)
    : QTextBrowser(parent)
{
    setObjectName(QStringLiteral("outStartPage"));
    // Clicked links do not navigate, so the content stays the generated page.
    setOpenLinks(false);
    setFrameShape(QFrame::NoFrame);
}

void TStartPage::showDay(const QString &day, const QString &lunar, const QList<Section> &sections)
{
    QString html = QStringLiteral("<h2>") + day.toHtmlEscaped() + QStringLiteral("</h2>");
    if (!lunar.isEmpty())
        html += paragraph(lunar);
    for (const Section &section : sections) {
        html += QStringLiteral("<h3>") + section.title.toHtmlEscaped() + QStringLiteral("</h3>");
        for (const QString &line : section.lines)
            html += paragraph(line);
    }
    setHtml(html);
}
