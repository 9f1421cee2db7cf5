#include "askfilename.h"

#include "dataset.h"

#include <QAbstractButton>
#include <QFileDialog>

QString AskFileName(const QString &defaultName, const QString &title, const QString &filterName,
                    const QString &extension, QWidget *parent)
{
    const QString filter = filterName + QStringLiteral(" (*.") + extension + u')';
    return QFileDialog::getOpenFileName(parent, title, defaultName, filter);
}

QString AskSaveFileName(const QString &defaultName, const QString &title, const QString &filterName,
                        const QString &extension, QWidget *parent)
{
    const QString filter = filterName + QStringLiteral(" (*.") + extension + u')';
    return QFileDialog::getSaveFileName(parent, title, defaultName + u'.' + extension, filter);
}

void enableWhileNotEmpty(QAbstractButton *button, TDataSet *dataSet)
{
    const auto update = [button, dataSet] { button->setEnabled(dataSet->isActive() && !dataSet->isEmpty()); };
    QObject::connect(dataSet, &TDataSet::dataChanged, button, update);
    QObject::connect(dataSet, &TDataSet::currentChanged, button, update);
    update();
}
