/*
 * Serves fixed tables of menus, toolbar buttons, shortcuts and command texts, which are tied
 * together only by the numeric command id. The tables sit in an unnamed namespace and are reached
 * through small accessors that hand out const references, so nothing is copied and callers cannot
 * change them. Texts take one path: the prompt, tool tip and customize functions call Part, which
 * finds the whole string with CommandString and cuts out the piece asked for. The vectors are
 * filled while the program's static objects are initialized, so an initializer of a static object
 * in another source file must not rely on them.
 */
#include "res/ResourceTables.h"

#include "document/CommandIds.h"

#include <cstring>

namespace res {

namespace {

// One row of the command text table. Rows are looked up by id alone, so their order matters only
// if an id occurs twice, and then the earlier row wins.
struct SString {
    unsigned nID;
    // One to three pieces separated by line breaks. The recent file rows have a prompt only, most
    // rows add a tool tip, and ID_CV_FITTING also has a third piece. CommandString hands out this
    // very pointer, so it must point to text that lives as long as the program, as the string
    // literals here do.
    const char* pszText;
};

// Command strings: prompt "\n" tool tip.
const SString kStrings[] = {
    {ID_FILE_NEW, "Create a new document\nNew"},
    {ID_FILE_OPEN, "Open an existing document\nOpen"},
    {ID_FILE_CLOSE, "Close the active document\nClose"},
    {ID_FILE_SAVE_AS, "Save the active document with a new name\nSave As"},
    {ID_FILE_PRINT, "Print the active document\nPrint"},
    {ID_FILE_PRINT_PREVIEW, "Display full pages\nPrint Preview"},
    {ID_FILE_PRINT_SETUP, "Change the printer and printing options\nPrint Setup"},
    {ID_APP_EXIT, "Quit the application; prompts to save documents\nExit"},
    {ID_FILE_MRU_FILE1 + 0, "Open this document"},
    {ID_FILE_MRU_FILE1 + 1, "Open this document"},
    {ID_FILE_MRU_FILE1 + 2, "Open this document"},
    {ID_FILE_MRU_FILE1 + 3, "Open this document"},
    {ID_FILE_MRU_FILE1 + 4, "Open this document"},
    {ID_FILE_MRU_FILE1 + 5, "Open this document"},
    {ID_FILE_MRU_FILE1 + 6, "Open this document"},
    {ID_FILE_MRU_FILE1 + 7, "Open this document"},
    {ID_RETRIEVE, "Retrieve the data of the last run\nRetrieve"},
    {ID_SYSTEM, "Adjust system parameters\nSystem Setup"},
    {ID_TECHNIQUE, "Select an electrochemical technique\nTechnique"},
    {ID_PARAMETERS, "Enter experimental parameters\nParameters"},
    {ID_HARDWARE_TEST, "Test the system hardware\nHardware Test"},
    {ID_RUN_EXPERIMENT, "Run experiment\nRun"},
    {ID_PAUSE_RESUME, "Pause or resume experiment\nPause/Resume"},
    {ID_STOP_RUN, "Stop running experiment\nStop"},
    {ID_REVERSE_SCAN, "Reverse scan direction in CV\nReverse Scan"},
    {ID_ZERO_CURRENT, "Bias current to zero\nZero Current"},
    {ID_ZERO_TIME, "Set the time to zero\nZero Time"},
    {ID_RUN_STATUS, "Set run status options\nRun Status"},
    {ID_MACRO, "Edit, load, save and execute macro command\nMacro"},
    {ID_IR_COMPENSATION, "Set and test iR compensation\niR Comp"},
    {ID_FILTER_SETTING, "Set potential and current filters\nFilter"},
    {ID_CELL, "Set purge, stir, cleaning, and other cell conditions\nCell"},
    {ID_SECM_PROBE, "Calibrate and control SECM probe\nSECM Probe Control"},
    {ID_HARDWARE_TEST_PANEL,
     "Set the instrument's outputs and read its inputs by hand\nHardware Test Panel"},
    {ID_PRESENT_DATA_PLOT, "Display present data graphically\nData Plot"},
    {ID_ZOOM_IN, "Zoom in graphics\nZoom"},
    {ID_MANUAL_RESULTS, "Report results manually\nManual Results"},
    {ID_PEAK_DEFINITION, "Define peak or wave parameters\nPeak Definition"},
    {ID_GRAPH_OPTIONS, "Set graphics options\nGraph Option"},
    {ID_COLOR, "Set color and legend in graphics\nColor"},
    {ID_FONT, "Set caption font in graphics\nFont"},
    {ID_COPY_CLIPBOARD, "Copy the graphics to clipboard\nClipboard"},
    {ID_SMOOTH, "Smooth data\nSmooth"},
    {ID_DERIVATIVES, "Take derivatives\nDerivative"},
    {ID_SEMIINTEG, "Make semi-derivative or semi-integral\nConvolution"},
    {ID_BASELINE_FITTING, "Baseline Fitting and Subtraction\nBaseline Fitting and Subtraction"},
    {ID_DATA_LISTING, "View present data listing\nData List"},
    {ID_EQUATIONS, "View equations relating to the currently active technique\nEquations"},
    {ID_CLOCK, "View current date and time\nClock"},
    {ID_PROBE_STATUS, "View SECM probe status\nSECM Probe Status"},
    {ID_CONTEXT_HELP, "Display help for clicked on buttons, menus and windows\nHelp"},
    {ID_APP_ABOUT, "Display program information, version number and copyright\nAbout VNK"},
    {ID_CUSTOMIZE_TOOLBAR, "Add or remove buttons from the default toolbar\nCustomize toolbar"},
    {ID_CV_FITTING, "Fit a CV to a mechanism\nCV Fitting\nCV Fitting"},
    {ID_SWITCH_TOOLBARS, "s"},
    // The circuit editor: prompt and tool tip are the same text.
    {32942, "Undo\nUndo"},
    {32943, "Redo\nRedo"},
    {32944, "Rank\nRank"},
    {32945, "Move\nMove"},
    {32946, "Clear\nClear"},
    {32947, "Cut\nCut"},
    {32948, "Resistance\nResistance"},
    {32949, "Capacitance\nCapacitance"},
    {32950, "Inductance\nInductance"},
    {32951, "Warburg Impedance\nWarburg Impedance"},
    {32952, "Constant Phase Element\nConstant Phase Element"},
    {32993, "Cole-Cole\nCole-Cole"},
    {32994, "Cole-Davidson\nCole-Davidson"},
    {33041, "Finite Length Diffusion\nFinite Length Diffusion"},
    {33040, "Open Finite Length Diffusion\nOpen Finite Length Diffusion"},
    {33042, "Gerischer Impedance\nGerischer Impedance"},
    {32953, "Read .imp File\nRead .imp File"},
    {32954, "Save .imp File\nSave .imp File"},
    {32955, "Param\nParam"},
    {32956, "Simulate\nSimulate"},
    {32957, "Fitting\nFitting"},
    {32958, "Fitting Stop\nFitting Stop"},
    {32959, "Exit\nExit"},
    // The plot's right-click commands of the view.
    {33120, "Display help for right-click commands\nHelp"},
    {33121, "Format the selected axis by double-clicking it\nAxis Options"},
    {33122, "Rescale the selected axis by left-clicking and dragging it\nRescale Axis"},
    {33123, "Insert text annotation by double-clicking on the graph\nInsert Text"},
};

// clang-format off
const std::vector<SMenuPopup> kMainMenu = {
    {"&File",
     {{ID_FILE_NEW, "&New\tCtrl+N"},
      {ID_FILE_OPEN, "&Open...\tCtrl+O"},
      {ID_FILE_CLOSE, "&Close\tCtrl+W"},
      {ID_FILE_SAVE_AS, "Save &As...\tCtrl+S"},
      {ID_FILE_DELETE, "&Delete..."},
      {ID_RETRIEVE, "Retrieve"},
      {0, nullptr},
      {ID_LIST_DATA_FILE, "&List Data File"},
      {ID_CONVERT_TO_TEXT, "Convert to Text..."},
      {ID_TEXT_FILE_FORMAT, "&Text File Format..."},
      {ID_IMPORT_TEXT, "Import Text File..."},
      {0, nullptr},
      {ID_FILE_PRINT, "&Print...\tCtrl+P"},
      {ID_PRINT_MULTIPLE, "Print &Multiple Files..."},
      {ID_FILE_PRINT_PREVIEW, "Print Pre&view"},
      {ID_FILE_PRINT_SETUP, "P&rint Setup..."},
      {0, nullptr},
      {ID_UPDATE_PROGRAM, "&Update Instrument Program"},
      {0, nullptr},
      {ID_FILE_MRU_FILE1, "Recent File"},
      {0, nullptr},
      {ID_APP_EXIT, "E&xit"}}},
    {"&Setup",
     {{ID_TECHNIQUE, "&Technique..."},
      {ID_PARAMETERS, "&Parameters..."},
      {ID_SYSTEM, "&System..."},
      {0, nullptr},
      {ID_HARDWARE_TEST, "&Hardware Test"}}},
    {"&Control",
     {{ID_RUN_EXPERIMENT, "R&un Experiment\tF5"},
      {ID_PAUSE_RESUME, "Pause / Resume\tF6"},
      {ID_STOP_RUN, "&Stop Run\tF7"},
      {ID_REVERSE_SCAN, "Re&verse Scan\tF8"},
      {ID_ZERO_CURRENT, "&Zero Current"},
      {ID_ZERO_TIME, "Z&ero Time"},
      {0, nullptr},
      {ID_RUN_STATUS, "R&un Status..."},
      {ID_REPETITIVE_RUNS, "Re&petitive Runs..."},
      {ID_MULTIPLEXER, "Multiple&xer..."},
      {ID_MACRO, "&Macro Command..."},
      {0, nullptr},
      {ID_OPEN_CIRCUIT_POTENTIAL, "&Open Circuit Potential"},
      {ID_IR_COMPENSATION, "&iR Compensation..."},
      {ID_FILTER_SETTING, "&Filter Setting..."},
      {ID_CELL, "&Cell..."},
      {ID_STEP_FUNCTIONS, "S&tep Functions..."},
      {ID_PRECONDITIONING, "Preco&nditioning..."},
      {ID_RDE, "Rotating Dis&k Electrode..."},
      {ID_STRIPPING_MODE, "Stripping Mo&de..."},
      {ID_SECM_PROBE, "SECM Probe ..."},
      {ID_HARDWARE_TEST_PANEL, "Hard&ware Test Panel..."},
      {ID_OTHER_CONTROLS, "Other..."}}},
    {"&Graphics",
     {{ID_PRESENT_DATA_PLOT, "Present &Data Plot"},
      {ID_NEW_OVERLAY, "New &Overlay Plots..."},
      {ID_ADD_OVERLAY, "&Add Data to Overlay..."},
      {ID_REPLOT_OVERLAY, "Replot Overla&y"},
      {ID_MANAGE_OVERLAY, "Manage Overlay..."},
      {ID_NEW_PARALLEL, "New &Parallel Plots..."},
      {ID_ADD_PARALLEL, "Add Data to Para&llel..."},
      {ID_REPLOT_PARALLEL, "Replo&t Parallel"},
      {ID_MANAGE_PARALLEL, "Manage Parallel..."},
      {0, nullptr},
      {ID_ZOOM_IN, "&Zoom In"},
      {ID_MANUAL_RESULTS, "&Manual Results"},
      {ID_PEAK_DEFINITION, "Pea&k Definition..."},
      {0, nullptr},
      {ID_XY_PLOT, "&X-Y Plot..."},
      {ID_PEAK_PARAMETER_PLOT, "Peak Pa&rameter Plot"},
      {ID_SEMILOG_PLOT, "S&emilog Plot"},
      {ID_SPECIAL_PLOTS, "&Special Plots..."},
      {0, nullptr},
      {ID_GRAPH_OPTIONS, "&Graph Options..."},
      {ID_COLOR, "&Color and Legend"},
      {ID_FONT, "&Font..."},
      {ID_COPY_CLIPBOARD, "Copy to Clip&board"}}},
    {"&DataProc",
     {{ID_SMOOTH, "&Smooth..."},
      {ID_DERIVATIVES, "&Derivatives..."},
      {ID_INTEGRATION, "&Integration..."},
      {ID_SEMIINTEG, "S&emiinteg and Semideriv..."},
      {ID_INTERPOLATION, "Inter&polation..."},
      {ID_BASELINE_FITTING, "Baseline Fi&tting && Subtraction..."},
      {ID_LINEAR_BASELINE, "Linear Baseline &Correction..."},
      {ID_POINT_REMOVING, "Data Point &Removing..."},
      {ID_POINT_MODIFYING, "Data Point &Modifying..."},
      {ID_BACKGROUND_SUBTRACTION, "&Background Subtraction..."},
      {ID_SIGNAL_AVERAGING, "Signal A&veraging..."},
      {ID_MATH_OPERATION, "Mathematical &Operation..."},
      {ID_FOURIER_SPECTRUM, "&Fourier Spectrum..."}}},
    {"&Analysis",
     {{ID_CALIBRATION_CURVE, "&Calibration Curve..."},
      {ID_STANDARD_ADDITION, "&Standard Addition..."},
      {ID_DATA_FILE_REPORT, "&Data File Report..."},
      {ID_TIME_DEPENDENCE, "&Time Dependence..."},
      {ID_SPECIAL_ANALYSIS, "Special Anal&ysis..."}}},
    {"S&im",
     {{ID_MECHANISM, "&Mechanism..."},
      {ID_CV_SIMULATE, "CV &Simulate"},
      {ID_CV_FITTING, "CV &Fitting"}}},
    {"&View",
     {{ID_VIEW_TOOLBAR, "&Toolbar"},
      {ID_VIEW_STATUS_BAR, "&Status Bar"},
      {ID_CUSTOMIZE_TOOLBAR, "Toolbar &Options: &Add or Remove Buttons..."},
      {0, nullptr},
      {ID_DATA_INFO, "Data Information..."},
      {ID_DATA_LISTING, "Data &Listing..."},
      {0, nullptr},
      {ID_EQUATIONS, "&Equations..."},
      {0, nullptr},
      {ID_CLOCK, "&Clock..."},
      {0, nullptr},
      {ID_PROBE_STATUS, "SECM Probe Status..."},
      {0, nullptr}}},
    {"&Window",
     {{ID_WINDOW_NEW, "&New Window"},
      {ID_WINDOW_CASCADE, "&Cascade"},
      {ID_WINDOW_TILE_HORZ, "&Tile"},
      {ID_WINDOW_ARRANGE, "&Arrange Icons"}}},
    {"&Help",
     {{ID_HELP_FINDER, "&Help Topics"},
      {0, nullptr},
      {ID_APP_ABOUT, "&About VNK..."}}},
};

// The sequence is the button order, with 0 between groups. Each command listed has a row in
// kStrings with a tool tip piece; a button added without one would get an empty string from
// CommandToolTip.
const std::vector<unsigned> kMainToolbar = {
    ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE_AS, ID_FILE_PRINT, 0,
    ID_SYSTEM, ID_TECHNIQUE, ID_PARAMETERS, 0,
    ID_RUN_EXPERIMENT, ID_PAUSE_RESUME, ID_STOP_RUN, ID_REVERSE_SCAN, ID_ZERO_CURRENT, ID_MACRO,
    ID_IR_COMPENSATION, ID_FILTER_SETTING, ID_CELL, ID_SECM_PROBE, 0,
    ID_PRESENT_DATA_PLOT, ID_ZOOM_IN, ID_MANUAL_RESULTS, ID_PEAK_DEFINITION, ID_GRAPH_OPTIONS,
    ID_COLOR, ID_FONT, ID_COPY_CLIPBOARD, 0,
    ID_SMOOTH, ID_DERIVATIVES, ID_SEMIINTEG, ID_BASELINE_FITTING, 0,
    ID_DATA_LISTING, ID_PROBE_STATUS, 0,
    ID_CONTEXT_HELP, ID_APP_ABOUT, 0,
    ID_CUSTOMIZE_TOOLBAR,
};

// The order is that of the buttons and not of the numbers: 33041 stands before 33040. The plain
// numbers must agree with the rows in kStrings, and 32944 and 32945 also with the cases in
// DropDownMenu, which give those two buttons their menus. ID_SWITCH_TOOLBARS has a text without a
// line break, so its tool tip comes out empty.
const std::vector<unsigned> kCircuitToolbar = {
    32942, 32943, 0, 32944, 0, 32945, 0, 32946, 32947, 0, 32948, 32949, 32950, 32951, 32952,
    32993, 32994, 33041, 33040, 33042, 0, 32953, 32954, 0, 32955, 0, 32956, 0, 32957, 32958, 0,
    32959, ID_SWITCH_TOOLBARS, 0, ID_CONTEXT_HELP,
};
// clang-format on

const std::vector<SMenuItem> kRankMenu = {
    {32964, "Mode&1"}, {32965, "Mode&2"}, {32966, "Mode&3"}, {32967, "Mode&4"}};
// The ids 32960 to 32963 here, like 32964 to 32967 in the menu above, have no row in kStrings.
// CommandString therefore gives nullptr for them, and their prompt and tool tip are empty.
const std::vector<SMenuItem> kMoveMenu = {
    {32960, "&Right"}, {32961, "&Left"}, {32962, "&Up"}, {32963, "&Down"}};
// The single item carries the same id as the button that opens the menu, so a handler that sees
// only the id cannot tell the two apart.
const std::vector<SMenuItem> kCustomizeMenu = {{ID_CUSTOMIZE_TOOLBAR, "&Add or Remove Buttons"}};
// A lasting empty menu, needed because DropDownMenu returns a reference and has to refer to
// something that outlives the call when a button has no menu.
const std::vector<SMenuItem> kNoMenu;

// clang-format off
const std::vector<SAccelerator> kAccelerators = {
    {"Ctrl+N", ID_FILE_NEW},       {"Ctrl+O", ID_FILE_OPEN},    {"Ctrl+W", ID_FILE_CLOSE},
    {"Ctrl+S", ID_FILE_SAVE_AS},   {"Ctrl+P", ID_FILE_PRINT},   {"F5", ID_RUN_EXPERIMENT},
    {"F6", ID_PAUSE_RESUME},       {"F7", ID_STOP_RUN},         {"F8", ID_REVERSE_SCAN},
    {"Shift+F1", ID_CONTEXT_HELP},
};
// clang-format on

std::string Part(unsigned nID, int which)
{
    const char* s = CommandString(nID);
    // Must come before the std::string is built, since constructing one from a null pointer is
    // undefined. An unknown id thus yields an empty string, which the caller cannot tell from a
    // piece that is missing.
    if (!s) return {};
    const std::string text(s);
    const size_t first = text.find('\n');
    // Without a line break first is npos, and substr then takes the whole text, so "Open this
    // document" is its own prompt. For "Create a new document\nNew" first is 21 and the prompt is
    // the 21 characters before the break.
    if (which == 0) return text.substr(0, first);
    if (which == 1) {
        // Without this return, first + 1 would wrap from npos to 0 and the whole prompt would come
        // back as the tool tip.
        if (first == std::string::npos) return {};
        const size_t second = text.find('\n', first + 1);
        // The second argument is a length, not an end position. For ID_CV_FITTING the breaks are
        // at 23 and 34, so 34 - 23 - 1 = 10 characters are taken from position 24, giving "CV
        // Fitting". With a single break the rest of the text is taken.
        return text.substr(first + 1,
                           second == std::string::npos ? std::string::npos : second - first - 1);
    }
    // Reached for a value of which other than 0 and 1. Searching from the end makes a text with a
    // single break give its tool tip here too, so ID_FILE_NEW yields "New". A break at the very
    // end would give an empty string, as substr accepts a start equal to the length.
    const size_t last = text.rfind('\n');
    return last == std::string::npos ? text : text.substr(last + 1);
}

} // namespace

const std::vector<SMenuPopup>& MainMenu() { return kMainMenu; }
const std::vector<unsigned>& MainToolbar() { return kMainToolbar; }
const std::vector<unsigned>& CircuitToolbar() { return kCircuitToolbar; }

// The result is a reference to a table that lasts as long as the program, and a button without a
// menu is recognized by empty(). A new drop-down button needs a case here besides its entry in a
// toolbar table.
const std::vector<SMenuItem>& DropDownMenu(unsigned nButtonID)
{
    switch (nButtonID) {
    case 32944: return kRankMenu;
    case 32945: return kMoveMenu;
    case ID_CUSTOMIZE_TOOLBAR: return kCustomizeMenu;
    default: return kNoMenu;
    }
}

// Walks the table from the top on every call, which costs little at this size and spares the rows
// from having to be sorted. The returned pointer belongs to the table and must not be freed.
const char* CommandString(unsigned nID)
{
    for (const SString& s : kStrings)
        if (s.nID == nID) return s.pszText;
    // Several menu commands, such as ID_FILE_DELETE, have no row, so a direct caller has to expect
    // nullptr. The three functions below turn it into an empty string.
    return nullptr;
}

std::string CommandPrompt(unsigned nID) { return Part(nID, 0); }
std::string CommandToolTip(unsigned nID) { return Part(nID, 1); }
// Falls back to the whole text where the tool tip is empty: for ID_FILE_MRU_FILE1 this gives "Open
// this document" while CommandToolTip gives nothing.
std::string CommandCustomizeText(unsigned nID) { return Part(nID, 2); }

// The same shortcuts are written again after the tab in the kMainMenu texts, and nothing here
// compares the two, so a changed key has to be changed in both. Shift+F1 stands only in this
// table, as ID_CONTEXT_HELP has no menu item.
const std::vector<SAccelerator>& Accelerators() { return kAccelerators; }

} // namespace res
