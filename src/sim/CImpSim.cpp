// CImpSim: construction, the request dispatcher, files, history and the simulation.
#include "sim/CImpSim.h"

#include "platform/LittleEndian.h"
#include "platform/Prompt.h"
#include "platform/SafeWrite.h"
#include "sim/CircuitElements.h"
#include "sim/CircuitFit.h"
#include "sim/CircuitNetwork.h"
#include "sim/ImpFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {
constexpr float kTwoPi = 6.283185f;

// The whole node and wire arrays are copied, unused slots included, so a restore needs no
// clean-up. Selection, frequency settings and m_fFitParams are not part of a history state.
circuit::CircuitState StateOf(const CImpSim& s)
{
    circuit::CircuitState st;
    st.name = s.m_strFileName;
    st.nNodes = s.m_nNodes;
    st.nWires = s.m_nWires;
    std::copy(std::begin(s.m_elements), std::end(s.m_elements), st.nodes);
    std::copy(std::begin(s.m_wires), std::end(s.m_wires), st.wires);
    return st;
}
} // namespace

CImpSim::CImpSim()
{
    std::fill(m_fFreq, m_fFreq + kSpectrum, 0.0f);
    std::fill(m_fZre, m_fZre + kSpectrum, 0.0f);
    std::fill(m_fZim, m_fZim + kSpectrum, 0.0f);
    std::fill(m_fFreq, m_fFreq + 1200, 1.0f);
    std::fill(std::begin(m_fOmega), std::end(m_fOmega), 1.0f);
    std::fill(std::begin(m_fSqrtOmega), std::end(m_fSqrtOmega), 1.0f);
    std::fill(std::begin(m_fZreExp), std::end(m_fZreExp), 0.0f);
    std::fill(std::begin(m_fZimExp), std::end(m_fZimExp), 0.0f);
    std::fill(std::begin(m_fZreSim), std::end(m_fZreSim), 0.0f);
    std::fill(std::begin(m_fZimSim), std::end(m_fZimSim), 0.0f);
    std::fill(std::begin(m_fWeight), std::end(m_fWeight), 1.0f);
    ClearCircuit();
    ResetHistory();
}

CImpSim::~CImpSim()
{
    // Runs in the destructor body, while the members still exist; member destruction starts only
    // after it. m_fit may be empty.
    if (m_fit) m_fit->Stop();
}

// Looks at counts only: an element beyond the two terminals, two wires, and a connection on the
// inner side of each terminal. Whether a path really leads across is for TerminalsJoined to tell.
bool CImpSim::IsComplete() const
{
    return m_nNodes >= 3 && m_nWires >= 2 && m_elements[1].nRight >= 1 && m_elements[2].nLeft >= 1;
}

// A depth-first walk from the right connector of the left terminal (+1) to the left connector of
// the right terminal (-2). With element 3 in between, +1 lists -3, crossing the element gives +3,
// and +3 lists -2, which ends the walk with true.
bool CImpSim::TerminalsJoined() const
{
    // Connectors as signed node indices: -k the left, +k the right one of node k.
    bool seen[2 * circuit::kMaxNodes + 1] = {};
    std::vector<int> todo{+1};
    // Adding kMaxNodes shifts the signed connector -k..+k to an index from 0 up, so both sides of
    // a node have their own mark.
    seen[circuit::kMaxNodes + 1] = true;
    const auto visit = [&](int c) {
        const int k = std::abs(c);
        // Empty entries and nodes beyond the count are dropped. The seen mark lets the walk end
        // when the wires form a loop.
        if (c == 0 || k > m_nNodes || seen[circuit::kMaxNodes + c]) return;
        seen[circuit::kMaxNodes + c] = true;
        todo.push_back(c);
    };
    while (!todo.empty()) {
        const int c = todo.back();
        todo.pop_back();
        if (c == -2) return true;
        const Element& e = m_elements[std::abs(c)];
        const int count = std::min(c < 0 ? e.nLeft : e.nRight, circuit::kMaxListEntries);
        for (int i = 1; i <= count; ++i) visit(c < 0 ? e.left[i] : e.right[i]);
        // Terminals are not crossed: the walk starts and ends at their inner sides.
        if (std::abs(c) >= 3) visit(-c); // through the element to its other connector
    }
    return false;
}

bool CImpSim::TerminalsJoinedOrSay() const
{
    if (TerminalsJoined()) return true;
    BeepAlert();
    vnk::Prompt::MessageBox("Invalid circuit!\nThe elements and wires do not lead from the "
                            "left terminal to the right one.",
                            "Error!", vnk::MB_OK);
    return false;
}

void CImpSim::ClearCircuit()
{
    MarkEdited();
    m_nNodes = 2;
    m_nWires = 0;
    for (int i = 0; i < circuit::kMaxNodes; ++i) {
        m_abShorted[i] = 0;
        std::fill(std::begin(m_fFitParams[i]), std::end(m_fFitParams[i]), 0.0f);
        Element& e = m_elements[i];
        e = Element{};
        // The limits start inverted, minimum 1e20 above maximum 1e-20, so they enclose no value
        // until they are set. This has to follow the Element{} reset, which would wipe them.
        std::fill(std::begin(e.fMin), std::end(e.fMin), 1e20f);
        std::fill(std::begin(e.fMax), std::end(e.fMax), 1e-20f);
        e.fParam[1] = 0.5f;
    }
    // Must come after the loop, which has just reset nodes 1 and 2 along with the others.
    PlaceTerminals();
    for (Wire& w : m_wires) w = Wire{};
}

// Positions are in drawing units, 0 to 10000 across the window in both directions. HitTest has
// fixed boxes for the two terminals, so moving them here means changing the boxes there too.
void CImpSim::PlaceTerminals()
{
    m_elements[1].nType = circuit::kLeftTerminalType;
    m_elements[1].x = 300;
    m_elements[1].y = 5000;
    m_elements[2].nType = circuit::kRightTerminalType;
    m_elements[2].x = 9600;
    m_elements[2].y = 5000;
}

void CImpSim::BeepAlert() { vnk::Prompt::Beep(); }

// ---- history ----

void CImpSim::ResetHistory() { m_history.Reset(); }

void CImpSim::PushHistory() { m_history.Push(StateOf(*this)); }

void CImpSim::UndoRedo(bool bUndo)
{
    // The current state goes in and the restored one comes back in the same object. When the
    // history refuses, the circuit has not been touched yet.
    auto st = std::make_unique<circuit::CircuitState>(StateOf(*this));
    if (!m_history.UndoRedo(bUndo, *st)) {
        BeepAlert();
        return;
    }
    MarkEdited();
    m_strFileName = st->name;
    m_nNodes = st->nNodes;
    m_nWires = st->nWires;
    std::copy(std::begin(st->nodes), std::end(st->nodes), m_elements);
    std::copy(std::begin(st->wires), std::end(st->wires), m_wires);
    // The old indices may point at nodes or wires that the restored circuit does not have.
    m_nSelElement = m_nSelWire = m_nSelSegment = 0;
}

// ---- requests ----

void CImpSim::MouseDown(int x, int y)
{
    // The input is only noted here; RunPendingCommand acts on it and clears the flag. A second
    // press before that replaces the point.
    m_bMouseDown = 1;
    m_ptDown = {x, y};
}
void CImpSim::MouseUp(int x, int y)
{
    m_bMouseUp = 1;
    m_ptUp = {x, y};
}
void CImpSim::MouseMove(int x, int y)
{
    m_bMouseMove = 1;
    m_ptMove = {x, y};
}
void CImpSim::DoubleClick(int x, int y)
{
    m_bDoubleClick = 1;
    m_ptDblClk = {x, y};
}
void CImpSim::KeyDown(int scanCode) { m_nKeyCode = scanCode; }

void CImpSim::PrepareScales()
{
    // A window of no size counts as one pixel, which keeps the divisions below defined. At a width
    // of 800 pixels m_fScaleX is 12.5 units per pixel.
    const int width = std::max(1, m_rcWindow.right - m_rcWindow.left);
    const int height = std::max(1, m_rcWindow.bottom - m_rcWindow.top);
    m_fAspect = static_cast<float>(double(width) / height);
    m_fScaleX = static_cast<float>(10000.0 / width);
    m_fScaleY = static_cast<float>(10000.0 / height);
}

// A call serves at most one waiting input, then turns a key into a command and carries out the
// command. Inputs passed over keep their flags for a later call.
bool CImpSim::RunPendingCommand()
{
    PrepareScales();
    bool changed = true;
    // One waiting input at a time, by precedence.
    if (m_bDoubleClick) {
        BeepAlert();
        EditElement();
        m_bDoubleClick = 0;
    } else if (m_nCommand == ISC_CUT || m_nKeyCode == 83) {
        m_bShowFitStatus = 0;
        CutSelection();
        // Key and command are both cleared, whichever of them asked for the cut, so the two
        // switches below find nothing to do.
        m_nKeyCode = 0;
        m_nCommand = 0;
        BeepAlert();
    } else if (m_bMouseUp) {
        HandleMouseUp();
        m_bMouseUp = 0;
    } else if (m_bMouseDown) {
        HandleMouseDown();
        m_bMouseDown = 0;
    } else if (m_bMouseMove) {
        HandleMouseMove();
        m_bMouseMove = 0;
    }
    // Keys: the arrows move the circuit, Esc stops a fit.
    switch (m_nKeyCode) {
    // A key handled here replaces a command already waiting, and the second switch carries it out
    // in the same call.
    case 72: m_nDirection = 3, m_nCommand = ISC_MOVE_UP; break;
    case 75: m_nDirection = 2, m_nCommand = ISC_MOVE_LEFT; break;
    case 77: m_nDirection = 1, m_nCommand = ISC_MOVE_RIGHT; break;
    case 80: m_nDirection = 4, m_nCommand = ISC_MOVE_DOWN; break;
    case 1: m_nCommand = ISC_FIT_STOP; break;
    default: break;
    }
    m_nKeyCode = 0;
    switch (m_nCommand) {
    case ISC_UNDO:
    case ISC_REDO:
        BeepAlert();
        m_bShowFitStatus = 0;
        UndoRedo(m_nCommand == ISC_UNDO);
        m_nCommand = 0;
        break;
    case ISC_RANK:
    case 21:
    case 22:
    case 23:
    case 24:
        BeepAlert();
        // Stored before the circuit is rearranged, so that undo has the earlier layout to return
        // to.
        PushHistory();
        ArrangeCircuit();
        m_nCommand = 0;
        break;
    case ISC_MOVE:
    case ISC_MOVE_RIGHT:
    case ISC_MOVE_LEFT:
    case ISC_MOVE_UP:
    case ISC_MOVE_DOWN:
        BeepAlert();
        MoveCircuit();
        m_nCommand = 0;
        break;
    case ISC_READ_FILE:
        // Without a chosen file the command stays pending and is tried again at the next call;
        // saving waits in the same way.
        if (!m_bFileChosen) break;
        m_nCommand = 0;
        PushHistory();
        if (ReadFile()) {
            PushHistory();
            m_bShowFitStatus = 0;
            m_nArrangeMode = 0;
        }
        break;
    case ISC_SAVE_FILE:
        if (!m_bFileChosen) break;
        WriteFile();
        m_nCommand = 0;
        BeepAlert();
        break;
    case ISC_SIMULATE:
        m_nCommand = 0;
        m_bShowFitStatus = 0;
        if (Simulate() == 1) StoreResult(1);
        break;
    case ISC_FIT:
        m_nCommand = 0;
        if (!TerminalsJoinedOrSay()) break;
        if (!StartFit()) {
            BeepAlert();
            vnk::Prompt::MessageBox("No data Available.", "Error",
                                    vnk::MB_OK | vnk::MB_ICONWARNING);
        }
        break;
    case ISC_FIT_STOP:
        RequestFitStop();
        BeepAlert();
        m_nCommand = 0;
        m_bShowFitStatus = 1;
        break;
    case ISC_CLEAR:
        // A running fit keeps its circuit: the request is then dropped, not postponed.
        if (!IsFitRunning()) {
            PushHistory();
            ClearCircuit();
        }
        m_nCommand = 0;
        m_bShowFitStatus = 0;
        break;
    default: break;
    }
    return changed;
}

// Gives 0 for a miss, the node index for a terminal or the left part of an element, and the index
// plus 100 for the right part. For element 3 at x = 3000, X = 2900 gives 3 and X = 3500 gives 103.
// Where elements overlap, the lowest index wins.
int CImpSim::HitTest(int x, int y) const
{
    const int X = static_cast<int>(x * double(m_fScaleX));
    // Window y grows downwards, drawing y upwards. At a height of 500 pixels the scale is 20, so
    // pixel 100 becomes Y = 8000.
    const int Y = static_cast<int>(10000 - y * double(m_fScaleY));
    if (X > 0 && X < 700 && Y > 4000 && Y < 6000) return 1;
    if (X > 9200 && X < 10000 && Y > 4000 && Y < 6000) return 2;
    for (int i = 3; i <= m_nNodes; ++i) {
        const Element& e = m_elements[i];
        if (!(Y > e.y - 500 && Y < e.y + 500)) continue;
        if (X > e.x - 400 && X < e.x + 200) return i;
        if (X > e.x + 200 && X < e.x + 800) return i + 100;
    }
    return 0;
}

bool CImpSim::MoveWantsRepaint(int h) const
{
    // m_nHoverFrom holds the bare node index, without the 100 that HitTest adds: 3 there matches h
    // = 103. Resting on the same connector therefore asks for no repaint.
    if (h > 0) return h != m_nHoverFrom + 100 && h != m_nHoverTo;
    return (m_nDragElement > 2 && m_nDragElement <= m_nNodes) || m_nSelSegment != 0 ||
           m_nLinkFrom != 0 || m_nLinkTo != 0 || circuit::IsInsertCode(m_nCommand);
}

int CImpSim::CursorFor(bool buttonDown) const
{
    if (IsFitRunning()) return kCursorFitting;
    if ((buttonDown && m_nDragElement > 2) || circuit::IsInsertCode(m_nCommand)) return kCursorGrab;
    return kCursorNormal;
}

// ---- files ----

int CImpSim::ReadFile()
{
    std::vector<uint8_t> bytes;
    if (!vnk::ReadFileBytes(m_strFileName, bytes)) {
        vnk::Prompt::MessageBox("This file is not exist!", "ERROR", vnk::MB_OK);
        return 0;
    }
    // The file is decoded into a separate circuit, so a missing or foreign file leaves the present
    // one as it was.
    auto c = std::make_unique<circuit::ImpCircuit>();
    if (circuit::ReadImpBytes(bytes, *c) != circuit::EImpRead::Ok) {
        vnk::Prompt::MessageBox("It is not ImpSim file!", "ERROR", vnk::MB_OK);
        return 0;
    }
    MarkEdited();
    m_nWires = c->nWires;
    m_nNodes = c->nNodes;
    for (int i = 1; i <= m_nWires; ++i) m_wires[i] = c->wires[i];
    for (int i = 1; i <= m_nNodes; ++i) m_elements[i] = c->nodes[i];
    for (int j = 3; j <= m_nNodes; ++j) {
        Element& e = m_elements[j];
        for (int k = 0; k < e.nParams && k < circuit::kMaxParams; ++k) {
            m_fFitParams[j][k] = e.fParam[k];
            // A fixed parameter gets a range of zero width: a value of 100 has both limits at 100.
            if (e.bFixed[k]) e.fMin[k] = e.fMax[k] = e.fParam[k];
        }
    }
    m_nArrangeMode = m_nDirection = 0;
    m_nSelElement = m_nSelWire = m_nSelSegment = 0;
    m_nHoverFrom = m_nHoverTo = m_nLinkFrom = m_nLinkTo = 0;
    return 1;
}

bool CImpSim::WriteFile()
{
    auto c = std::make_unique<circuit::ImpCircuit>();
    c->nNodes = m_nNodes;
    c->nWires = m_nWires;
    std::copy(std::begin(m_elements), std::end(m_elements), c->nodes);
    std::copy(std::begin(m_wires), std::end(m_wires), c->wires);
    int error = 0;
    if (vnk::WriteFileBytes(m_strFileName, circuit::WriteImpBytes(*c), &error)) return true;
    vnk::Prompt::MessageBox("Cannot write the file " + m_strFileName + ".\n" +
                                vnk::WriteFailureReason(error),
                            "ERROR", vnk::MB_OK);
    return false;
}

// ---- simulation ----

int CImpSim::Simulate()
{
    if (m_nNodes < 3 || m_nWires < 1 || m_elements[1].nRight < 1 || m_elements[2].nLeft < 1) {
        BeepAlert();
        vnk::Prompt::MessageBox("Inanition circuit!", "Error!", vnk::MB_OK);
        return 0;
    }
    if (!TerminalsJoinedOrSay()) return 0;
    if (m_fHighFreq < m_fLowFreq) std::swap(m_fHighFreq, m_fLowFreq);
    // Also guards the division below against zero.
    if (m_nPointsPerDecade < 1) m_nPointsPerDecade = 12;
    const float r = static_cast<float>(std::exp(std::log(10.0) / m_nPointsPerDecade));
    int n = 1;
    // n starts at 1 for the lowest frequency itself. From 1 to 50 Hz at one point per decade the
    // loop counts 10 and stops at 100, giving n = 2. The cap on n also ends the loop for a lowest
    // frequency of 0, which never grows; the count is then kGrid + 1 and is refused below.
    for (float f = m_fLowFreq * r; f <= m_fHighFreq && n <= kGrid; f *= r) ++n;
    m_nFreqCount = n;
    if (n > kGrid || n <= 1) {
        char text[80];
        std::snprintf(text, sizeof text, "total n = %d\nMust  1 < total n <= %d !", n, kGrid);
        vnk::Prompt::MessageBox(text, "    ERROR", vnk::MB_OK);
        return 0;
    }
    BuildFrequencies();
    ComputeSpectrum();
    return 1;
}

void CImpSim::BuildFrequencies()
{
    const int n = m_nFreqCount;
    if (n < 2 || m_nPointsPerDecade <= 0) return;
    // Has to be the same ratio as in Simulate, or the points would not fit the count made there.
    const float r = static_cast<float>(std::exp(std::log(10.0) / m_nPointsPerDecade));
    // The list runs from the highest frequency down, filled from its end. For 1 Hz, n = 2 and a
    // ratio of 10, entry 1 is 6.283 and entry 0 is 62.83 rad/s.
    m_fOmega[n - 1] = 6.2831855f * m_fLowFreq;
    for (int i = n - 2; i >= 0; --i) m_fOmega[i] = m_fOmega[i + 1] * r;
    for (int i = 0; i < n; ++i) m_fSqrtOmega[i] = std::sqrt(m_fOmega[i]);
}

void CImpSim::ComputeSpectrum()
{
    // The qualifier is needed: a plain ComputeSpectrum would find this method itself.
    circuit::ComputeSpectrum(m_elements, m_nNodes, m_fOmega, m_fSqrtOmega, m_nFreqCount, m_fZreSim,
                             m_fZimSim);
}

int CImpSim::PrepareFitData()
{
    // The measured points set the count here, replacing that of the last simulation, even when the
    // data are then refused.
    m_nFreqCount = m_nDataPoints;
    if (m_nFreqCount < 2 || m_nFreqCount > kGrid - 1) return 0;
    for (int i = 0; i < m_nFreqCount; ++i) {
        m_fOmega[i] = m_fFreq[i] * kTwoPi;
        m_fZreExp[i] = m_fZre[i];
        m_fZimExp[i] = m_fZim[i];
        m_fSqrtOmega[i] = std::sqrt(m_fOmega[i]);
        // The squared magnitude of the measured impedance: 3 and 4 give 25.
        m_fWeight[i] = m_fZre[i] * m_fZre[i] + m_fZim[i] * m_fZim[i];
    }
    m_fErrorFloor = static_cast<float>(m_nFreqCount * 1e-12);
    return 1;
}

void CImpSim::StoreResult(int kind)
{
    m_nDataPoints = m_nFreqCount;
    for (int i = 0; i < m_nFreqCount; ++i) {
        // Kind 2 is stored kGrid places higher, leaving the entries from 0 on as they are. Other
        // kinds overwrite those entries, which PrepareFitData reads, so a stored simulation
        // becomes the data of the next fit.
        const int j = kind == 2 ? i + kGrid : i;
        m_fFreq[j] = m_fOmega[i] / kTwoPi;
        m_fZre[j] = m_fZreSim[i];
        m_fZim[j] = m_fZimSim[i];
    }
    m_nResultReady = kind;
}
