#pragma once
// The file dialogs of the data-file commands as a service: the core describes the dialog it
// wants and gets back the user's choice. The GUI installs the Qt dialogs; tests install a
// responder that answers from a script. Without a responder every dialog is cancelled.
#include "platform/GdiTypes.h"

#include <functional>
#include <string>
#include <vector>

struct SFileDialogRequest {
    bool bSave = false;      // save dialog, else open dialog
    std::string title;       // empty: the toolkit's default
    std::string initialName; // initial file name ("*.bin" is a pattern)
    std::string initialFolder;
    // Filter in the framework's form: pairs of description and pattern separated by '|',
    // ended by "||": "Data Files (*.bin) |*.bin||".
    std::string filter;
    int nFilterIndex = 1; // 1-based
    bool bMustExist = false;
    bool bMultiSelect = false;
    // The "Override" check box: -1 none, else its initial state.
    int nOverride = -1;
    bool bMultiLayout = false; // place the box as the multi-selection dialog does
    // A save whose caller asks itself before it replaces a file: the dialog does not ask too.
    bool bCallerAsksToReplace = false;
};

struct SFileDialogResult {
    bool bOk = false;
    std::vector<std::string> paths; // full paths of the chosen files
    int nFilterIndex = 1;           // 1-based index of the filter in use
    int nOverride = 0;              // state of the "Override" box when it was shown
};

class DataFileDialogs {
public:
    using Responder = std::function<SFileDialogResult(const SFileDialogRequest&)>;
    static SFileDialogResult Show(const SFileDialogRequest& request);
    // Installs a responder; returns the previous one.
    static Responder SetResponder(Responder responder);
};

// One filter of a framework filter text: its description and its pattern.
struct SFileFilter {
    std::string description, pattern;
};
std::vector<SFileFilter> ParseFileFilter(const std::string& filter);

// The "Override" box of the data-file open dialog in the dialog's client coordinates, from
// the dialog's size: 78 % to 96 % of its width, 76 % to 82 % of its height (75 % to 81 % in
// the multiple-selection dialog).
vnk::RECT OverrideBoxRect(int width, int height, bool bMultiLayout);
