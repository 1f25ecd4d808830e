#pragma once
// Makes the text commands show their Qt dialogs ("Data List", "Text File Format", "Data
// Information") and print views to PDF files. Idempotent.
void InstallQtTextDialogs();
