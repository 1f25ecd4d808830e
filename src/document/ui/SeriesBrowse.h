#pragma once
// Browse of the series dialogs: a save-type file dialog for data files starting in the data
// folder; the chosen path, or empty after Cancel.
#include <string>

class QWidget;

std::string BrowseSeriesFile(QWidget* parent, const std::string& dataFolder);
