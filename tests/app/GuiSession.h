#pragma once
// The program as a person meets it, for one test: a fresh vnk-instrument on COM3, the
// application objects (CRoApp with its main frame and first document window) started in a
// temporary program folder, message boxes recorded. The test then works through the menus:
//   GuiSession s({"--redox", "--speed", "20"});
//   ASSERT_TRUE(s.Started()) << s.Error();
//   ASSERT_EQ(s.ChooseCv(settings), "");        // Setup > Technique..., then the CV dialog
//   s.RunExperiment([&] { ... while points arrive ... }, 20000);
#include "support/InstrumentProcess.h"
#include "support/PromptRecorder.h"
#include "support/TempFolder.h"

#include <QImage>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CChildFrame;
class CMainFrame;
class CRoApp;
class CRoDoc;
class QAction;
class QWidget;

namespace vnk::test {

// What the test types into the cyclic voltammetry dialog (texts as a person types them).
struct CvSettings {
    std::string initE = "0", highE = "0.5", lowE = "-0.5", finalE = "0";
    std::string scanRate = "0.1", sampleInterval = "0.001", segments = "2", quietTime = "0";
    int polarity = 1;         // list index: 0 "Negative", 1 "Positive"
    int sensitivityIndex = 4; // 1e-5 A/V
    // Further edits in the dialog before OK (electrode 2, auxiliary recording).
    std::function<void(QWidget&)> more;
};

class GuiSession {
public:
    // appArgs: the program's command line (a data file, "/runmacro:FILE"). beforeStart runs
    // once the program folder and the instrument are there, before the program starts.
    explicit GuiSession(std::vector<std::string> instrumentArgs,
                        std::vector<std::string> appArgs = {},
                        const std::function<void()>& beforeStart = nullptr);
    ~GuiSession();
    GuiSession(const GuiSession&) = delete;
    GuiSession& operator=(const GuiSession&) = delete;

    bool Started() const { return m_error.empty(); }
    const std::string& Error() const { return m_error; }

    CRoApp& App() { return *m_app; }
    CMainFrame& Frame();
    CRoDoc& Doc();
    CChildFrame* DocumentWindow();
    InstrumentProcess& Instrument() { return *m_instrument; }
    PromptRecorder& Boxes() { return m_boxes; }

    // Runs a command the way its menu item does (through the router's action).
    void Command(unsigned nID);
    // The item of the menu bar as a person reads it ("File", "Save As..."): access keys and
    // shortcuts left out; null when there is no such item.
    QAction* MenuItem(const std::string& menu, const std::string& item);
    // Opens that menu (its items take their states as when it drops down) and chooses the
    // item; false when the item is missing or greyed.
    bool ChooseMenu(const std::string& menu, const std::string& item);
    bool Enabled(unsigned nID);

    // Setup > Technique..., picks "CV - Cyclic Voltammetry" in the chooser and fills the
    // cyclic voltammetry dialog that follows; "" when both dialogs came and went as
    // scripted, else what went wrong. The id of the parameter dialog shown goes to
    // *templateShown.
    std::string ChooseCv(const CvSettings& settings, int* templateShown = nullptr);

    // Setup > Technique..., picks the chooser's entry that starts with `entry` ("IMP - ");
    // a parameter dialog that follows is closed with OK as it stands (its Cancel would keep
    // the technique before). False when the chooser lists no such entry (or did not come).
    bool ChooseTechnique(const std::string& entry);
    // The same, with the technique's parameter dialog filled by `fill` and closed with OK;
    // "" when both dialogs came and went so, else what went wrong.
    std::string ChooseTechniqueWith(const std::string& entry,
                                    const std::function<void(QWidget&)>& fill);
    // The same, with the dialog's edits given these texts in this order (control id, text).
    std::string ChooseTechniqueTyping(const std::string& entry,
                                      const std::vector<std::pair<int, std::string>>& typed);

    // A short CV on the couple chosen and run through the menus (1 V/s, a point each 2 mV,
    // the rest as CvSettings has it); "" when it ran to its end, else what went wrong.
    std::string RunShortCv();

    // File > Open... with the file dialog given `path` and accepted; "" when the dialog came
    // and went so, else what went wrong. The file's document is Doc() from then on.
    std::string OpenFile(const std::string& path);

    // Control > Run Experiment, then the event loop until the run has ended. whileRunning
    // is called every tick (about 30 ms) while the document runs; past limitMs the run is
    // stopped and false returned.
    bool RunExperiment(const std::function<void()>& whileRunning, int limitMs);

    // The document window's view as it is on the screen.
    QImage ViewImage();

private:
    TempFolder m_folder;
    std::unique_ptr<InstrumentProcess> m_instrument;
    PromptRecorder m_boxes;
    std::unique_ptr<CRoApp> m_app;
    std::string m_error;
};

// Pixels of the image that are neither white nor the background grey: a measure of how much
// has been drawn.
int InkedPixels(const QImage& image);

// Shows the main window and waits until the X server has it exposed.
bool ShowMainWindow(GuiSession& s);
// The texts the document window's view draws, in drawing order.
std::vector<std::string> DrawnTexts(GuiSession& s);

} // namespace vnk::test
