/*
 * Wraps Qt's file dialogs so a caller gives one filter name with blank-separated extensions, and
 * ties a button's enabled state to whether a data set holds records.
 */
#include "askfilename.h"

#include "dataset.h"

#include <QAbstractButton>
#include <QFileDialog>

namespace {

QString filterOf(const QString &filterName, const QString &extensions)
{
    // Each extension after the first gets its own " *." prefix: "Tables" with "csv txt" gives
    // "Tables (*.csv *.txt)", and doubled blanks are dropped by SkipEmptyParts.
    return filterName + QStringLiteral(" (*.") + extensions.split(u' ', Qt::SkipEmptyParts).join(QStringLiteral(" *."))
        + u')';
}

} // namespace

QString AskFileName(const QString &defaultName, const QString &title, const QString &filterName,
                    const QString &extension, QWidget *parent)
{
    return QFileDialog::getOpenFileName(parent, title, defaultName, filterOf(filterName, extension));
}

QString AskSaveFileName(const QString &defaultName, const QString &title, const QString &filterName,
                        const QString &extension, QWidget *parent)
{
    return QFileDialog::getSaveFileName(parent, title, defaultName + u'.' + extension, filterOf(filterName, extension));
}

void enableWhileNotEmpty(QAbstractButton *button, TDataSet *dataSet)
{
    const auto update = [button, dataSet] { button->setEnabled(dataSet->isActive() && !dataSet->isEmpty()); };
    QObject::connect(dataSet, &TDataSet::dataChanged, button, update);
    QObject::connect(dataSet, &TDataSet::currentChanged, button, update);
    // Runs once at once, so the button is right before the first signal arrives.
    update();
}
