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
    // Prints the document's view with its present data to a PDF file; false when the print
    // was refused (the page is in portrait) or there is no view.
    virtual bool PrintView(CRoDoc& /*doc*/, const std::string& /*pdfPath*/) { return false; }

    static CTextDialogs& Get();
    static CTextDialogs* Install(CTextDialogs* dialogs); // returns the previous one
};
