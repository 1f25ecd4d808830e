/*
 * Wraps Qt's save dialog, converting paths between std::string and QString as UTF-8 in both
 * directions.
 */
#include "document/ui/SeriesBrowse.h"

#include <QFileDialog>

std::string BrowseSeriesFile(QWidget* parent, const std::string& dataFolder)
{
    return QFileDialog::getSaveFileName(parent, QString(), QString::fromStdString(dataFolder),
                                        "Data Files (*.bin)")
        .toStdString();
}
