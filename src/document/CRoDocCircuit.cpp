// The document's circuit-editor commands (toolbar 412, drop-down menus 414 and 415): each
// records a pending request in the circuit object and runs it at once; the result of a
// simulation or fit becomes the present data.
#include "datafile/DataFileDialogs.h"
#include "document/CRoDoc.h"
#include "document/CircuitDialogs.h"
#include "document/CmdUI.h"
#include "document/CommandIds.h"
#include "document/FrameServices.h"
#include "document/ShellGlobals.h"
#include "platform/LittleEndian.h"
#include "platform/Prompt.h"
#include "settings/ProcessGlobals.h"
#include "technique/TechniqueId.h"
#include "view/ViewGlobals.h"

#include <algorithm>
#include <ctime>
#include <iterator>

namespace {

enum : unsigned {
    ID_CIRCUIT_UNDO = 32942,
    ID_CIRCUIT_REDO = 32943,
    ID_CIRCUIT_RANK = 32944,
    ID_CIRCUIT_MOVE = 32945,
    ID_CIRCUIT_CLEAR = 32946,
    ID_CIRCUIT_CUT = 32947,
    ID_CIRCUIT_READ = 32953,
    ID_CIRCUIT_SAVE = 32954,
    ID_CIRCUIT_PARAM = 32955,
    ID_CIRCUIT_SIMULATE = 32956,
    ID_CIRCUIT_FITTING = 32957,
    ID_CIRCUIT_FIT_STOP = 32958,
    ID_CIRCUIT_RIGHT = 32960,
    ID_CIRCUIT_MODE1 = 32964,
};

// The element buttons and the insert codes they send.
struct SInsertButton {
    unsigned nID;
    int code;
};
const SInsertButton kInsertButtons[] = {
    {32948, 6},  {32949, 7},  {32950, 8},  {32951, 9},  {32952, 10},
    {32993, 31}, {32994, 32}, {33040, 33}, {33041, 34}, {33042, 35},
};

int InsertCode(unsigned nID)
{
    for (const SInsertButton& b : kInsertButtons)
        if (b.nID == nID) return b.code;
    return 0;
}

bool NeedsCompleteCircuit(int code)
{
    return code == 3 || code == 4 || code == 12 || code == 14 || code == 15 || code == 16 ||
           code == 17 || (code >= 21 && code <= 24) || (code >= 26 && code <= 29);
}

std::string FileTitle(const std::string& path)
{
    const size_t sep = path.find_last_of("\\/");
    std::string name = sep == std::string::npos ? path : path.substr(sep + 1);
    if (name.size() > 20) name.resize(20);
    return name;
}

} // namespace

bool CRoDoc::HasCircuitCommand(unsigned nID) const
{
    return (nID >= ID_CIRCUIT_UNDO && nID <= ID_CIRCUIT_FIT_STOP) || nID == ID_CIRCUIT_EXIT ||
           (nID >= ID_CIRCUIT_RIGHT && nID < ID_CIRCUIT_MODE1 + 4) || InsertCode(nID) != 0;
}

bool CRoDoc::OnCircuitCommand(unsigned nID)
{
    if (!HasCircuitCommand(nID)) return false;
    CImpSim& s = m_impSim;
    if (const int code = InsertCode(nID)) {
        ApplyCircuitCommand(code);
        return true;
    }
    switch (nID) {
    case ID_CIRCUIT_UNDO:
        if (s.m_history.CanUndo()) ApplyCircuitCommand(ISC_UNDO);
        break;
    case ID_CIRCUIT_REDO:
        if (s.m_history.CanRedo()) ApplyCircuitCommand(ISC_REDO);
        break;
    case ID_CIRCUIT_MOVE: ApplyCircuitCommand(ISC_MOVE); break;
    case ID_CIRCUIT_RANK:
        // The arrangement modes in turn: 4, 3, 2, 1, 4, ...
        s.m_nDirection = 0;
        s.m_nArrangeMode = s.m_nArrangeMode < 2 ? 4 : s.m_nArrangeMode - 1;
        ApplyCircuitCommand(ISC_RANK);
        break;
    case ID_CIRCUIT_CLEAR:
        if (s.m_nNodes >= 3 || s.m_nWires >= 1) ApplyCircuitCommand(ISC_CLEAR);
        break;
    case ID_CIRCUIT_CUT:
        if (s.m_nSelElement || s.m_nSelWire) ApplyCircuitCommand(ISC_CUT);
        break;
    case ID_CIRCUIT_READ:
        if (g_bCircuitFitRunning) break;
        s.m_nCommand = ISC_READ_FILE;
        if (PromptImpFile(true)) RunCircuitPending();
        break;
    case ID_CIRCUIT_SAVE:
        if (!s.IsComplete()) {
            vnk::Prompt::Beep();
            vnk::Prompt::MessageBox("Invalid circuit!", "Error!", vnk::MB_OK);
            break;
        }
        s.m_nCommand = ISC_SAVE_FILE;
        if (PromptImpFile(false)) RunCircuitPending();
        break;
    case ID_CIRCUIT_PARAM: OnCircuitParam(); break;
    case ID_CIRCUIT_SIMULATE: OnCircuitSimulate(); break;
    case ID_CIRCUIT_FITTING: OnCircuitFitting(); break;
    case ID_CIRCUIT_FIT_STOP:
        if (s.IsFitRunning()) {
            g_bCircuitFitStop = 1;
            ApplyCircuitCommand(ISC_FIT_STOP);
        }
        break;
    case ID_CIRCUIT_EXIT: OnCircuitExit(); break;
    default:
        if (nID >= ID_CIRCUIT_RIGHT && nID < ID_CIRCUIT_MODE1) {
            s.m_nDirection = int32_t(nID - ID_CIRCUIT_RIGHT) + 1;
            ApplyCircuitCommand(ISC_MOVE_RIGHT + int(nID - ID_CIRCUIT_RIGHT));
        } else if (nID >= ID_CIRCUIT_MODE1 && nID < ID_CIRCUIT_MODE1 + 4) {
            // "Mode1" to "Mode4" set the modes 4, 2, 3 and 1.
            static const int32_t kModes[] = {4, 2, 3, 1};
            s.m_nArrangeMode = kModes[nID - ID_CIRCUIT_MODE1];
            ApplyCircuitCommand(21 + int(nID - ID_CIRCUIT_MODE1));
        }
        break;
    }
    return true;
}

bool CRoDoc::OnUpdateCircuitCommand(CCmdUI& ui)
{
    const unsigned id = ui.m_nID;
    if (!HasCircuitCommand(id)) return false;
    CImpSim& s = m_impSim;
    CFrameServices& frame = CFrameServices::Get();
    const bool on = m_nTechnique == TECH_IMP && m_bCircuitMode;
    if (id == ID_CIRCUIT_FITTING) {
        if (!on) LeaveStaleCircuitView();
        // While a fit runs the window shows its circuit; a fit that ended is taken over here.
        if (s.m_bFitArmed) frame.SetDisplayMode(m_nTechnique);
        if (s.IsFitRunning()) {
            if (g_bCircuitFitStop) s.RequestFitStop();
            const bool ended = s.PollFit();
            if (ended) {
                g_bCircuitFitRunning = 0;
                g_bCircuitFitStop = 0;
                TakeImpSimResult();
            }
            frame.UpdateAllViews(*this);
        }
    }
    if (id == ID_CIRCUIT_EXIT && !on) frame.SetDisplayMode(m_nTechnique);
    const bool armed = s.m_bFitArmed != 0;
    bool enable = false;
    if (id == ID_CIRCUIT_UNDO || id == ID_CIRCUIT_PARAM) enable = s.m_history.CanUndo() && !armed;
    else if (id == ID_CIRCUIT_REDO) enable = s.m_history.CanRedo() && !armed;
    else if (id == ID_CIRCUIT_CUT) enable = (s.m_nSelElement || s.m_nSelWire) && !armed;
    else if (id == ID_CIRCUIT_CLEAR) enable = (s.m_nNodes >= 3 || s.m_nWires >= 1) && !armed;
    else if (id == ID_CIRCUIT_MOVE || id == ID_CIRCUIT_RANK || id == ID_CIRCUIT_SAVE ||
             id == ID_CIRCUIT_SIMULATE)
        enable = s.IsComplete() && !armed;
    else if (id == ID_CIRCUIT_FITTING) enable = s.IsComplete() && m_nPoints > 0 && !armed;
    else if (id == ID_CIRCUIT_FIT_STOP) enable = armed;
    else if (id == ID_CIRCUIT_EXIT) enable = true;
    else if (InsertCode(id) || id == ID_CIRCUIT_READ) enable = !armed;
    else enable = s.IsComplete() && !armed; // the Move and Rank menus' entries
    ui.Enable(on && enable);
    return true;
}

// The circuit view still shows although this document is not in circuit mode (another
// document's window became the active one, or its circuit mode ended while a fit ran): the
// main window goes back to its main toolbar. Outside the circuit view there is nothing to leave.
void CRoDoc::LeaveStaleCircuitView()
{
    if (m_nTechnique != TECH_IMP) CFrameServices::Get().SetDisplayMode(m_nTechnique);
    if (!m_bCircuitMode) g_bCircuitView = 0;
    if (g_bSpecialViewMode) CFrameServices::Get().SendToMainWindow(ID_LEAVE_SPECIAL_VIEW);
}

void CRoDoc::ApplyCircuitCommand(int code)
{
    CImpSim& s = m_impSim;
    if (s.IsFitRunning() && code != ISC_FIT_STOP) {
        vnk::Prompt::Beep();
        return;
    }
    if (!s.IsComplete() && NeedsCompleteCircuit(code) && code != ISC_FIT_STOP) {
        vnk::Prompt::Beep();
        return;
    }
    s.m_nCommand = code;
    RunCircuitPending();
}

void CRoDoc::RunCircuitPending()
{
    CImpSim& s = m_impSim;
    s.m_editElementDialog = [](CImpSim::Element& e) { return CircuitDialogs::RunElementDialog(e); };
    s.RunPendingCommand();
    if (s.IsFitRunning()) g_bCircuitFitRunning = 1;
    if (s.m_nResultReady == 1) {
        TakeImpSimResult();
        OnCircuitExit();
    }
    CFrameServices::Get().UpdateAllViews(*this);
}

bool CRoDoc::PromptImpFile(bool bOpen)
{
    CImpSim& s = m_impSim;
    s.m_bFileChosen = 0;
    s.m_strFileName.clear();
    SFileDialogRequest req;
    req.bSave = !bOpen;
    req.bMustExist = bOpen;
    req.initialName = ".imp";
    req.filter = "imp Files (*.imp)|*.imp||";
    const SFileDialogResult res = DataFileDialogs::Show(req);
    if (!res.bOk || res.paths.empty()) return false;
    std::string path = res.paths.front();
    if (!bOpen && path.find('.', path.find_last_of("\\/") == std::string::npos
                                     ? 0
                                     : path.find_last_of("\\/")) == std::string::npos)
        path += ".imp";
    s.m_strFileName = path;
    s.m_bFileChosen = 1;
    const std::string docTitle = m_strDataTitle.substr(0, m_strDataTitle.find(' '));
    CFrameServices::Get().SetDocumentTitle(*this, FileTitle(path) + " - " + docTitle);
    return true;
}

void CRoDoc::OnCircuitParam()
{
    CImpSim& s = m_impSim;
    SImpSimParams p;
    if (s.m_bOwnFreqSettings) {
        p.fHighFreq = s.m_fHighFreq;
        p.fLowFreq = s.m_fLowFreq;
        p.nPointsPerDecade = s.m_nPointsPerDecade;
    } else {
        p.fHighFreq = m_fDataHighFreq;
        p.fLowFreq = m_fDataLowFreq;
        p.nPointsPerDecade = static_cast<int32_t>(m_fDataImpEditorValue);
    }
    if (!CircuitDialogs::RunParamDialog(p)) return;
    s.m_bOwnFreqSettings = 1;
    s.m_fHighFreq = p.fHighFreq;
    s.m_fLowFreq = p.fLowFreq;
    s.m_nPointsPerDecade = p.nPointsPerDecade;
}

void CRoDoc::OnCircuitSimulate()
{
    CImpSim& s = m_impSim;
    if (!s.IsComplete()) {
        vnk::Prompt::Beep();
        vnk::Prompt::MessageBox("Invalid circuit!", "Error!", vnk::MB_OK);
        return;
    }
    if (!s.m_bOwnFreqSettings) {
        s.m_fHighFreq = m_fDataHighFreq;
        s.m_fLowFreq = m_fDataLowFreq;
        s.m_nPointsPerDecade = static_cast<int32_t>(m_fDataImpEditorValue);
    }
    ApplyCircuitCommand(ISC_SIMULATE);
}

void CRoDoc::OnCircuitFitting()
{
    CImpSim& s = m_impSim;
    if (s.IsFitRunning()) return;
    const int n = m_nPoints;
    if (n <= 0) {
        ShowError(ERR_NO_DATA);
        return;
    }
    if (!s.IsComplete()) {
        vnk::Prompt::Beep();
        vnk::Prompt::MessageBox("Invalid circuit!", "Error!", vnk::MB_OK);
        return;
    }
    // The spectrum arrays hold at most 2599 measured points beside the fitted curve.
    if (n >= CImpSim::kGrid || 2 * n > m_nArrayLength) {
        CImpSim::BeepAlert();
        vnk::Prompt::MessageBox("No data Available.", "Error", vnk::MB_OK | vnk::MB_ICONWARNING);
        return;
    }
    for (int i = 0; i < n; ++i) {
        s.m_fFreq[i] = m_pfX[i];
        s.m_fZre[i] = m_pfY[i];
        s.m_fZim[i] = m_pfY[n + i];
    }
    s.m_nDataPoints = n;
    ApplyCircuitCommand(ISC_FIT);
}

void CRoDoc::OnCircuitExit()
{
    if (m_nTechnique != TECH_IMP) return;
    m_bCircuitMode = 0;
    g_bCircuitView = 0;
    CFrameServices::Get().SendToMainWindow(ID_LEAVE_SPECIAL_VIEW);
    CFrameServices::Get().UpdateAllViews(*this);
}

void CRoDoc::TakeImpSimResult()
{
    CImpSim& s = m_impSim;
    if (s.m_nResultReady != 1 && s.m_nResultReady != 2) return;
    const std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    const int32_t stamp[6] = {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                              t.tm_hour,        t.tm_min,     t.tm_sec};
    std::copy(std::begin(stamp), std::end(stamp), m_anDateTime);
    std::copy(std::begin(stamp), std::end(stamp), m_anDataDateTime);
    m_bSourceSimulation = m_bDataSourceSimulation = 1;
    m_bDataClipped = 0;
    // The model stamps as after a run: the data come from this build's model.
    m_nDataModel = m_nDataDataModel = m_nModel;
    m_nModelExt = m_nDataModelExt = g_nModelExt;
    m_nCircuitNodes = s.m_nNodes;
    m_nCircuitWires = s.m_nWires;
    for (int r = 1; r < kCircuitElements; ++r) {
        uint8_t prefix[circuit::kElementPrefixBytes];
        circuit::StoreElementPrefix(s.m_elements[r], prefix);
        for (int w = 0; w < kCircuitElementWords; ++w)
            m_anCircuitElements[r][w] = static_cast<int32_t>(vnk::LoadU32(prefix + 4 * w));
    }
    for (int r = 0; r < kCircuitWires; ++r) {
        uint8_t bytes[circuit::kWireRecordBytes];
        circuit::StoreWire(s.m_wires[r], bytes);
        for (int w = 0; w < kCircuitWireWords; ++w)
            m_anCircuitWireRecords[r][w] = static_cast<int32_t>(vnk::LoadU32(bytes + 4 * w));
    }
    const int n = std::min(s.m_nDataPoints, m_nArrayLength / 4);
    if (s.m_nResultReady == 1) {
        // A simulated spectrum is not the measurement it replaces on the screen: it is
        // titled as a simulation, so that a save asks for a name of its own.
        m_strDataTitle = "Sim Unsaved";
        m_bTitleChanged = 1;
        m_bDataSaved = 0;
        m_bFitAppended = m_bDataFitAppended = 0;
        m_nPoints = n;
        for (int i = 0; i < n; ++i) {
            m_pfX[i] = s.m_fFreq[i];
            m_pfY[i] = s.m_fZre[i];
            m_pfY[n + i] = s.m_fZim[i];
        }
        m_fDataHighFreq = m_fHighFreq = s.m_fHighFreq;
        m_fDataLowFreq = m_fLowFreq = s.m_fLowFreq;
        m_fDataImpEditorValue = m_fImpEditorValue = static_cast<float>(s.m_nPointsPerDecade);
    } else {
        m_bFitAppended = m_bDataFitAppended = 1;
        m_nPoints = n;
        for (int i = 0; i < n; ++i) {
            m_pfX[2 * n + i] = s.m_fFreq[CImpSim::kGrid + i];
            m_pfY[2 * n + i] = s.m_fZre[CImpSim::kGrid + i];
            m_pfY[3 * n + i] = s.m_fZim[CImpSim::kGrid + i];
        }
    }
    s.m_nResultReady = 0;
    PreparePlotData();
}
