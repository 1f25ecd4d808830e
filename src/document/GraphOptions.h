#pragma once
// Graphics "&Graph Options...": the record the command fills from the document and the
// settings, the choice of the dialog variant by technique and data, the lists of plot types
// and curves each variant offers, and the tidying of the edited values. The dialogs work on
// this record alone and never see the document.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct CGraphOptions {
    int32_t m_bPrintAxis = 0, m_bPrintBaseline = 0, m_bPrintHeader = 0, m_bPrintParam = 0,
            m_bPrintResult = 0;
    int32_t m_bShowAxis = 0, m_bShowBaseline = 0, m_bShowHeader = 0, m_bShowParam = 0,
            m_bShowResult = 0;
    int32_t m_bXFreeze = 0, m_bYFreeze = 0, m_bYFreezeDuringRun = 0, m_bZFreeze = 0;
    int32_t m_bXGrid = 0, m_bYGrid = 0;
    int32_t m_bXInvert = 0, m_bYInvert = 0, m_bZInvert = 0;
    int32_t m_bXTitle = 0, m_bYTitle = 0;
    int32_t m_bEvsRef = 0;
    // Context only: what the data hold.
    int32_t m_bCurrentRecorded = 0, m_bSecondCurve = 0, m_bAuxRecording = 0, m_bQcmData = 0,
            m_bHasY2 = 0;
    int32_t m_bCurrentDensity = 0;
    int32_t m_bCursorLock = 0; // 1 "Lock", 0 "Free"
    int32_t m_bGlobalArea = 0;
    int32_t m_bCvTimeDisplay = 0;
    int32_t m_bApplyToOverlay = 0;
    int32_t m_nTechnique = 0; // context
    int32_t m_nPlotType = 0;
    int32_t m_nPlotType2 = 0;
    int32_t m_nProbeMode = 0; // context
    int32_t m_nImageZData = 0;
    int32_t m_nImageDataSelect = 0;
    int32_t m_nDataSelect = 0;
    int32_t m_nNoiseMode = 0; // context
    int32_t m_nFirstSegment = 1, m_nLastSegment = 1;
    int32_t m_nExtraPoints = 0; // context
    float m_fSegments = 1;      // context
    float m_fPhase = 0;
    float m_fElectrodeArea = 1;
    float m_fPlotXMin = 0, m_fPlotXMax = 0, m_fPlotYMin = 0, m_fPlotYMax = 0;
    float m_fPlotZMin = 0, m_fPlotZMax = 0;
    float m_fXScale = 1, m_fYScale = 1;
    float m_fOverlayDelay = 0;
    std::string m_strHeader, m_strNote, m_strXTitle, m_strXUnit, m_strYTitle, m_strYUnit;
    std::string m_strRefElectrode;
    // Interactive 3D display.
    int32_t m_b3dColor = 0, m_b3dGridlines = 0, m_b3dTriangulate = 0, m_b3dYScale = 0,
            m_b3dSmoothing = 0, m_b3dGlasses = 0;
    float m_f3dZScale = 1;
    int32_t m_n3dAxes = 0;
    int32_t m_nZplotType = 0; // 0 "Nyquist", 1 "Bode"
    int32_t m_bProjectionsOnly = 0;

    // Runs the variant chosen for the record; 1 on OK with the edited and tidied values,
    // 0 on Cancel with the record unchanged.
    int DoModal();

    // The window side: shows the variant on the record, 1 when the user left with OK (the
    // record then holds the edits), 0 on Cancel.
    struct Variant;
    static std::function<int(CGraphOptions&, const Variant&)> s_editor;
};

// Which record field the "D&ata:" (or "&Plot:") list of a variant sets.
enum class EGraphList { None, PlotType, DataSelect };

struct CGraphOptions::Variant {
    int dialog = 178; // 174 .. 179, 326
    EGraphList list = EGraphList::None;
    bool sweepOnly = false; // LSV without extra signals: 177 with its four-entry list
    // Techniques 15 and 43 with the auxiliary signal or a second electrode: list entries 5
    // and 6 stand for the stored indices 9 and 10.
    bool remapCapacity = false;
    // Three-entry electrode lists of techniques 25, 27 and the two runs of 39: a stored
    // selection above 2 opens as 0.
    bool resetAbove2 = false;
};

// The variant Graph Options opens for the record's technique and data.
CGraphOptions::Variant ChooseGraphOptionsVariant(const CGraphOptions& o);

// Entries of the "D&ata:" list (or "&Plot:" of dialog 326) in the order shown.
std::vector<std::string> GraphDataList(const CGraphOptions& o, const CGraphOptions::Variant& v);
// "Data &2:" of dialog 175.
std::vector<std::string> GraphData2List(const CGraphOptions& o);
// Dialog 326: "D&ata:" by the probe mode; the "&Plot:" entries are GraphImagePlotList().
std::vector<std::string> GraphImageDataList(const CGraphOptions& o);
const std::vector<std::string>& GraphImagePlotList();
const std::vector<std::string>& Graph3dAxesList();

// List position shown for a stored index and the index stored for a chosen position, with
// the capacity remap of the variant (others pass through).
int GraphListPosition(const CGraphOptions::Variant& v, int stored);
int GraphListStored(const CGraphOptions::Variant& v, int position);

// The rules after OK: segment numbers within the data's whole segments and in order (the
// sweep-only LSV form sets both to 1), a positive electrode area, X and Y ranges in order;
// for the 175 variant bound to the data selection the plot type becomes 0.
void TidyGraphOptions(CGraphOptions& o, const CGraphOptions::Variant& v);
