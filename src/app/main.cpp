#include "app/CRoApp.h"
#include "datafile/ui/CDataFileDialog.h"
#include "document/ui/CAxisOptionsDlg.h"
#include "document/ui/CColorSelectionDlg.h"
#include "document/ui/CFontSelectionDlg.h"
#include "document/ui/CGraphOptionsDlg.h"
#include "document/ui/CInsertTextDlg.h"
#include "document/ui/PeakDefinitionDlg.h"
#include "document/ui/SeriesDialogs.h"
#include "macro/ui/MacroDialogs.h"
#include "params/ui/ParamDialogRegistry.h"
#include "platform/ui/QtPlatform.h"
#include "view/ui/Deferred3DPlots.h"

#include <QApplication>
#include <QCoreApplication>
#include <QSurfaceFormat>
#include <clocale>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    // The 3D plots' OpenGL widgets need their surface format before the application exists.
    QSurfaceFormat::setDefaultFormat(Plot3DSurfaceFormat());
    QApplication qtApp(argc, argv);
    // Numbers in files, macros and on the wire are always in the C locale.
    std::setlocale(LC_NUMERIC, "C");
    vnk::InstallQtPlatform();
    InstallQtDataFileDialogs();      // file commands: the data-file dialogs
    paramdlg::InstallParamDialogs(); // technique parameter dialogs
    InstallSeriesDialogs();          // repetitive and multiplexer runs
    InstallMacroDialogs();           // the Macro Command and its prompts
    InstallColorSelectionDialog();   // Graphics > Color and Legend
    InstallGraphOptionsDialogs();    // Graphics > Graph Options
    InstallAxisOptionsDialog();      // the plot's Axis Options
    InstallFontSelectionDialog();    // Graphics > Font
    InstallInsertTextDialog();       // texts put on the plot
    InstallPeakDefinitionDialogs();  // Graphics > Peak Definition
    // The 3D sources and pipelines: VTK's libraries are loaded with the first 3D plot.
    InstallDeferred3DPlots(QCoreApplication::applicationDirPath().toStdString() +
                           "/libvnk_plot3d.so");

    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    CRoApp app(args);
    if (!app.InitInstance()) {
        app.CloseAllDocuments();
        app.ExitInstance();
        return 1;
    }
    const int rc = qtApp.exec();
    app.CloseAllDocuments();
    app.ExitInstance();
    return rc;
}
