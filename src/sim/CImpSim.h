#pragma once
// The equivalent-circuit object each document owns: the circuit the user draws, the
// editor's state, the undo history, the spectrum arrays that feed and receive simulations
// and fits. Requests (commands, mouse and key input) are recorded here and executed by
// RunPendingCommand outside the paint; Draw only draws. A fit runs on a worker thread over
// a copy of the circuit (CircuitFit.h) and its result is applied on the calling thread.
#include "platform/GdiTypes.h"
#include "sim/CircuitHistory.h"
#include "sim/CircuitRecords.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vnk {
class DrawSurface;
}
namespace circuit {
class CircuitFitJob;
struct FitProblem;
} // namespace circuit

// Pending command codes.
enum ImpSimCommand : int32_t {
    ISC_NONE = 0,
    ISC_UNDO = 1,
    ISC_REDO = 2,
    ISC_RANK = 3,
    ISC_MOVE = 4,
    ISC_CUT = 5,
    ISC_READ_FILE = 11,
    ISC_SAVE_FILE = 12,
    ISC_SIMULATE = 14,
    ISC_FIT = 15,
    ISC_FIT_STOP = 16,
    ISC_CLEAR = 17,
    ISC_MOVE_RIGHT = 26,
    ISC_MOVE_LEFT = 27,
    ISC_MOVE_UP = 28,
    ISC_MOVE_DOWN = 29,
};

class CImpSim {
public:
    using Element = circuit::CircuitElementRecord;
    using Wire = circuit::CircuitWireRecord;
    static constexpr int kSpectrum = 5200;
    static constexpr int kGrid = 2600;

    CImpSim();
    ~CImpSim();
    CImpSim(const CImpSim&) = delete;
    CImpSim& operator=(const CImpSim&) = delete;

    // ---- Display: the view sets its rectangle and printing flag, then calls Draw ----
    int Draw(vnk::DrawSurface* pDC);
    vnk::RECT m_rcWindow{0, 0, 0, 0};
    int m_bPrinting = 0;
    // The printer page while printing: its width in pixels and its size in millimetres.
    int m_nPrintResolution = 0, m_nPrintWidthMm = 0, m_nPrintHeightMm = 0;
    // Which part lies under a point in device units: 1/2 a terminal, i an element's body,
    // i + 100 its right connector, 0 nothing.
    int HitTest(int x, int y) const;
    // Whether a mouse move onto the part h (HitTest) has anything new to show: another
    // connector or element, or the grabbed element, wire segment, wire being drawn or
    // element about to be inserted following the mouse.
    bool MoveWantsRepaint(int h) const;
    // The circuit cursors: the arrow, the grab (the button down on a grabbed element, or an
    // element about to be inserted) and the one of a running fit.
    static constexpr int kCursorNormal = 416, kCursorGrab = 417, kCursorFitting = 418;
    int CursorFor(bool buttonDown) const;

    // ---- Requests ----
    // Executes the pending input and command; true when the picture changed.
    bool RunPendingCommand();
    void MouseDown(int x, int y);
    void MouseUp(int x, int y);
    void MouseMove(int x, int y);
    void DoubleClick(int x, int y);
    void KeyDown(int scanCode);

    // ---- The circuit (node records 1..m_nNodes, wires 1..m_nWires) ----
    int32_t m_nNodes = 2;
    int32_t m_nWires = 0;
    Element m_elements[circuit::kMaxNodes];
    Wire m_wires[circuit::kMaxWires];
    float m_fFitParams[circuit::kMaxNodes][circuit::kMaxParams] = {};
    int32_t m_abShorted[circuit::kMaxNodes] = {};
    bool IsComplete() const;
    // Whether wires and elements lead from the left terminal to the right one.
    bool TerminalsJoined() const;
    // The same, saying so with a beep and a box when they are not: neither a simulation nor a
    // fit has a spectrum to give such a circuit, every point being the open-circuit value.
    bool TerminalsJoinedOrSay() const;
    // How a message names the element of a node: its label numbered among the elements of
    // that label in the order they were placed ("C2", the second "C"); a label of the user's
    // own that no other element has stands alone.
    std::string ElementLabel(int node) const;
    // A value the fit was free to move (node, parameter, the fit's bounds).
    struct FreeValue {
        int node, k;
        float lo, hi;
    };
    // How the fitted spectrum misses the measured one, each point's deviation relative to
    // its measured impedance: the rms and the largest, and whether the misfit is the data's
    // own scatter rather than the circuit's miss (below a thousandth, or no larger than the
    // scatter the point-to-point changes of the misfit show; a miss the model makes changes
    // smoothly from one frequency to the next).
    struct Misfit {
        double rms = 0, largest = 0;
        bool withinScatter = false;
        int zeroPoint = -1; // the first data point of zero impedance: no relative misfit
    };
    Misfit FitMisfit() const;
    // After a fit: which free values the data do not determine (each moved twofold, or an
    // exponent by 0.1, changes the fitted spectrum by less than the fit error or a thousandth
    // of it), in the words the user is told; "" when there are none. Only a fit whose misfit
    // is within the data's scatter is asked: one that misses them has not found the values
    // to ask about.
    std::string LooseValuesText(const std::vector<FreeValue>& free) const;
    // Counts the changes of the circuit: a fit's result is taken only by the circuit it was
    // computed for.
    uint32_t m_nEditCount = 0;
    void MarkEdited() { ++m_nEditCount; }
    void ClearCircuit();
    // The two terminals at their fixed places: left (300, 5000), right (9600, 5000).
    void PlaceTerminals();

    // ---- Editing (CImpSimEdit.cpp) ----
    int InsertElement();
    int AddWire(int a, int b);
    void DeleteWire(int w);
    void DeleteElement(int n);
    void CutSelection();
    void RemoveRedundantWires();
    void ReplaceLink(int c, int oldValue, int newValue);
    void RouteWire(int w);
    void MoveCircuit();
    // Rank (CImpSimArrange.cpp): columns by distance from the left terminal, rows within a
    // column, then every wire re-routed.
    void ArrangeCircuit();
    int AssignColumns(int col[]) const;
    int AssignRows(const int col[], int row[]) const;
    bool QueueRowNeighbour(int c, int node, int K, int& counter, int row[],
                           std::vector<std::pair<int, int>>& stack) const;
    void DetectShortedElements();
    // The element dialog: fills the record from the user's input, false when cancelled.
    std::function<bool(Element&)> m_editElementDialog;

    // ---- History (Undo / Redo) ----
    circuit::CircuitHistory m_history;
    void ResetHistory();
    void PushHistory();
    void UndoRedo(bool bUndo);

    // ---- Files ----
    std::string m_strFileName;
    int32_t m_bFileChosen = 0;
    int ReadFile();
    bool WriteFile();

    // ---- Spectrum, simulation, fitting ----
    int32_t m_nDataPoints = 0;
    float m_fFreq[kSpectrum];
    float m_fZre[kSpectrum];
    float m_fZim[kSpectrum];
    float m_fLowFreq = 0.01f, m_fHighFreq = 1000.0f;
    int32_t m_nPointsPerDecade = 12;
    int32_t m_nFreqCount = 0;
    float m_fOmega[kGrid], m_fSqrtOmega[kGrid];
    float m_fZreExp[kGrid], m_fZimExp[kGrid], m_fWeight[kGrid];
    float m_fZreSim[kGrid], m_fZimSim[kGrid];
    float m_fFitError = 1e20f;
    float m_fErrorFloor = 1e-6f;
    uint32_t m_dwFitStart = 0, m_dwFitTime = 0;
    int32_t m_nResultReady = 0;
    int32_t m_bOwnFreqSettings = 0;
    int32_t m_bFitArmed = 0; // a fit runs on the worker
    int32_t m_bShowFitStatus = 0;
    int Simulate();
    void BuildFrequencies();
    void ComputeSpectrum();
    int PrepareFitData();
    void StoreResult(int kind);
    // Starts the fit of the spectrum arrays on a worker; false when the data do not qualify.
    // Data holding a point of zero impedance are said to give no fit, and none starts.
    bool StartFit();
    // The fit's copy of the circuit and of the measured points (after PrepareFitData).
    std::unique_ptr<circuit::FitProblem> MakeFitProblem();
    void RequestFitStop();
    // Called on the owner's thread: true when a running fit has ended and its result has
    // been applied (m_nResultReady = 2).
    bool PollFit();
    bool IsFitRunning() const;
    // Blocks until the running fit ends and applies it (tests, closing).
    void WaitForFit();

    // ---- Editor state ----
    int32_t m_nCommand = 0;
    int32_t m_nKeyCode = 0;
    int32_t m_bMouseDown = 0, m_bMouseUp = 0, m_bMouseMove = 0, m_bDoubleClick = 0;
    vnk::POINT m_ptDown{0, 0}, m_ptUp{0, 0}, m_ptMove{0, 0}, m_ptDblClk{0, 0};
    vnk::POINT m_ptMouse{0, 0};
    int32_t m_nSelElement = 0, m_nSelWire = 0, m_nSelSegment = 0;
    int32_t m_nDragElement = 0, m_nDropPending = 0, m_nSegmentDrag = 0, m_nEditElement = 0;
    vnk::POINT m_ptDragOffset{0, 0}, m_ptDragNow{0, 0};
    int32_t m_nHoverFrom = 0, m_nHoverTo = 0, m_nLinkFrom = 0, m_nLinkTo = 0;
    int32_t m_nDropWireCount = 0;
    int32_t m_anDropWires[9] = {};
    int32_t m_nArrangeMode = 0, m_nDirection = 0;
    float m_fAspect = 1.0f, m_fScaleX = 1.0f, m_fScaleY = 1.0f;
    int32_t m_nCharWidth = 0, m_nLineHeight = 0;
    // A message drawn on the canvas for a while ("Repeat link!" and its kin).
    std::string m_strCanvasMessage;
    vnk::POINT m_ptCanvasMessage{0, 0};
    vnk::COLORREF m_crCanvasMessage = 0;
    uint32_t m_dwCanvasMessageUntil = 0;

    vnk::POINT DeviceToCircuit(int x, int y) const;
    int HitElement(int x, int y);
    void FindConnectors(int x, int y, int32_t& from, int32_t& to) const;
    int HitWireSegment(int x, int y) const;
    void FindWiresAt(int x, int y);
    int ResolveOverlap(vnk::POINT& p, int n) const;
    void SpliceIntoWires(int e);

    static void BeepAlert();
    static std::string FormatValue(float v);
    static int TrimExponent(std::string& text);

private:
    void PrepareScales();
    void HandleMouseDown();
    void HandleMouseMove();
    void HandleMouseUp();
    void EditElement();
    void ShowCanvasMessage(int x, int y, const std::string& text);
    void PrepareView(vnk::DrawSurface& dc);
    void DrawElements(vnk::DrawSurface& dc);
    void DrawWires(vnk::DrawSurface& dc);
    void DrawJunctionDots(vnk::DrawSurface& dc);
    void DrawStatus(vnk::DrawSurface& dc);
    void ApplyFitResult();

    std::unique_ptr<circuit::CircuitFitJob> m_fit;
    uint32_t m_nFitEditCount = 0; // the edit count the running fit started from
};
