#pragma once
// What the overlay and parallel commands ask of the window shell: the list editor of a
// plotted file list ("Manage Overlay Files", "Manage Parallel Files"). The GUI installs the
// dialog; without it (headless tests) the editor answers Cancel.
#include <string>
#include <vector>

class CPlotListServices {
public:
    virtual ~CPlotListServices() = default;
    // Edits the entries in place: entry 0 is the document's title (pinned), then the full
    // paths of the list's files; mode 0 overlay, 1 parallel. IDOK (1) or IDCANCEL (2).
    virtual int RunManageFilesDialog(std::vector<std::string>& /*files*/, int /*mode*/)
    {
        return 2;
    }

    static CPlotListServices& Get();
    static CPlotListServices* Install(CPlotListServices* services); // returns the previous one
};
