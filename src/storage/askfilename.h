#pragma once

#include <QString>

class QAbstractButton;
class QWidget;
class TDataSet;

// Shows an open-file dialog with one filter, "filterName (*.extension)";
// `extensions` may name several, separated by blanks ("csv txt"). Returns the
// chosen path, or "" when the dialog is cancelled.
QString AskFileName(const QString &defaultName, const QString &title, const QString &filterName,
                    const QString &extension, QWidget *parent = nullptr);

// Shows a save-file dialog proposing `defaultName` + "." + `extension`; returns
// the chosen path, or "" when the dialog is cancelled.
QString AskSaveFileName(const QString &defaultName, const QString &title, const QString &filterName,
                        const QString &extension, QWidget *parent = nullptr);

// Keeps a window's delete button enabled exactly while the data set has a record.
void enableWhileNotEmpty(QAbstractButton *button, TDataSet *dataSet);
