// The circuit toolbar's Fitting and Exit updates keep the main window's circuit view in step
// with the active document: a document not in circuit mode leaves a circuit view that still
// shows, and the display mode follows its technique; outside the circuit view nothing is sent.
#include "document/CRoDoc.h"
#include "document/CmdUI.h"
#include "document/CommandIds.h"
#include "document/FrameServices.h"
#include "document/ShellGlobals.h"
#include "settings/ProcessGlobals.h"
#include "technique/TechniqueId.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr unsigned kFitting = 32957;

class ModeRecordingFrame : public CFrameServices {
public:
    ModeRecordingFrame() : m_old(CFrameServices::Install(this)) {}
    ~ModeRecordingFrame() override { CFrameServices::Install(m_old); }
    void SetDisplayMode(int32_t technique) override { mode = technique; }
    void SendToMainWindow(unsigned nID) override { sent.push_back(nID); }

    int32_t mode = -1;
    std::vector<unsigned> sent;

private:
    CFrameServices* m_old;
};

struct ViewGlobalsGuard {
    ~ViewGlobalsGuard() { g_bCircuitView = g_bSpecialViewMode = 0; }
};

bool Update(CRoDoc& doc, unsigned id)
{
    CCmdUI ui(id);
    EXPECT_TRUE(doc.OnUpdateCommand(ui));
    return ui.m_bEnabled;
}

TEST(CircuitViewUpdate, FittingLeavesACircuitViewItsDocumentDoesNotShow)
{
    struct Case {
        int technique;
        int circuitMode;
        int specialView; // the circuit view shows
        int mode;        // display mode afterwards, -1 untouched
        bool leave;      // 60003 sent
        int circuitView; // g_bCircuitView afterwards
    };
    const Case cases[] = {
        {TECH_CV, 0, 1, TECH_CV, true, 0}, // a new document's window came to the front
        {TECH_IMP, 0, 1, -1, true, 0},     // an impedance document without its editor
        {TECH_IMP, 1, 0, -1, false, 1},    // circuit mode on: nothing to switch
        {TECH_IMP, 1, 1, -1, false, 1},
        {TECH_CV, 0, 0, TECH_CV, false, 0},    // no circuit view: nothing to leave
        {TECH_SECM, 1, 1, TECH_SECM, true, 1}, // a stale flag of another technique
    };
    ModeRecordingFrame frame;
    ViewGlobalsGuard guard;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.technique << "/" << c.circuitMode << "/" << c.specialView);
        CRoDoc doc;
        doc.m_nTechnique = c.technique;
        doc.m_bCircuitMode = c.circuitMode;
        g_bCircuitView = 1;
        g_bSpecialViewMode = c.specialView;
        frame.mode = -1;
        frame.sent.clear();
        EXPECT_FALSE(Update(doc, kFitting)); // no complete circuit in any case
        EXPECT_EQ(frame.mode, c.mode);
        const std::vector<unsigned> leave{ID_LEAVE_SPECIAL_VIEW};
        EXPECT_EQ(frame.sent, c.leave ? leave : std::vector<unsigned>{});
        EXPECT_EQ(g_bCircuitView, c.circuitView);
    }
}

TEST(CircuitViewUpdate, ExitAndAnArmedFitSetTheDisplayMode)
{
    ModeRecordingFrame frame;
    ViewGlobalsGuard guard;
    CRoDoc doc;
    doc.m_nTechnique = TECH_CV;
    EXPECT_FALSE(Update(doc, ID_CIRCUIT_EXIT));
    EXPECT_EQ(frame.mode, TECH_CV);

    doc.m_nTechnique = TECH_IMP;
    doc.m_bCircuitMode = 1;
    frame.mode = -1;
    EXPECT_TRUE(Update(doc, ID_CIRCUIT_EXIT)); // enabled: the display mode stays as it is
    EXPECT_EQ(frame.mode, -1);
    EXPECT_FALSE(Update(doc, kFitting));
    EXPECT_EQ(frame.mode, -1);
    // While a fit is armed the window shows the circuit: Esc or closing stops the fit.
    doc.m_impSim.m_bFitArmed = 1;
    EXPECT_FALSE(Update(doc, kFitting));
    EXPECT_EQ(frame.mode, TECH_IMP);
    EXPECT_TRUE(frame.sent.empty());
    doc.m_impSim.m_bFitArmed = 0;
}

} // namespace
