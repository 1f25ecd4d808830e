#pragma once
// What the text and multi-file commands ask of the window shell: the "Data List" dialog
// showing a listing, the "Text File Format" dialog, the "Data Information" dialog and the
// print of the active view. The GUI installs the dialogs; without them (headless tests)
// nothing is shown and the dialogs answer Cancel.
#include "datafile/TextFormat.h"

#include <cstdint>
#include <string>

class CRoDoc;

// The texts of "Data Information" (dialog 145), built from the data set by the document.
struct SDataInfoTexts {
    std::string fileName, source, model, date, time, romVersion, progVersion, serialNumber;
    std::string header, note;
    int32_t abSelected[18] = {}; // the processing list, in its display order
};

// The processing list of "Data Information", in display order.
extern const char* const kDataInfoProcessing[18];

class CTextDialogs {
public:
    virtual ~CTextDialogs() = default;
    // "Data List" (dialog 162): the listing text, lines ended by CR LF.
    virtual void ShowListing(const std::string& /*text*/) {}
    // "Text File Format" (dialog 261): IDOK (1) or IDCANCEL (2).
    virtual int RunTextFormat(STextFormat& /*format*/) { return 2; }
    virtual void ShowDataInfo(const SDataInfoTexts& /*texts*/) {}
    // Print Multiple Files: the print dialog, once for the whole sequence; false on Cancel or
    // when the document has no view.
    virtual bool ChoosePrinter(CRoDoc& /*doc*/) { return false; }
    // One printout of the sequence: the document's view with its present data through the
    // printer chosen, named `name`. A file target writes `<name>.pdf` in the folder the user
    // chose and asks before it replaces a file of that name.
    enum class EPrinted { Printed, Skipped, Refused, Cancelled };
    virtual EPrinted PrintView(CRoDoc& /*doc*/, const std::string& /*name*/)
    {
        return EPrinted::Refused;
    }

    static CTextDialogs& Get();
    static CTextDialogs* Install(CTextDialogs* dialogs); // returns the previous one
};
