// The copy of the document's parameters into a freshly built run engine before a run, and of
// the points' companions and results back after a run that was carried out. The plain
// values go through the pair tables of DocRunCopyTable.cpp; the rules are here.
#include "datafile/CDataFile.h"
#include "document/CRoDoc.h"
#include "document/DocRunCopy.h"
#include "platform/IsOneOf.h"
#include "run/CFilterSelector.h"
#include "run/CRunEngine.h"
#include "run/InstrumentInfo.h"
#include "technique/TechniqueTraits.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <initializer_list>

namespace {

using vnk::IsOneOf;

constexpr std::size_t kImageBytes = sizeof(float) * CRoDoc::kImageSize;

} // namespace

SFilterRunSettings CRoDoc::FilterRunSettings() const
{
    SFilterRunSettings s;
    s.technique = m_nTechnique;
    s.sensIndex = m_nSensitivityIndex;
    s.sensIndex2 = m_nSens2Index;
    s.scanRate = m_fScanRate;
    s.pulseWidth = m_fPulseWidth;
    s.sampleWidth = m_fSampleWidth;
    s.pulsePeriod = m_fPulsePeriod;
    s.frequency = m_fFrequency;
    s.sampleInterval = m_fSampleInterval;
    s.dataInterval = m_fSampleInterval2;
    s.runTime = m_fRunTime;
    s.stepTimes = m_afStepTime;
    return s;
}

int CRoDoc::RunCurrentRange() const
{
    CFilterSelector fs;
    fs.LoadRunSettings(FilterRunSettings());
    fs.m_nAccessory = m_nAccessoryCode;
    // Double normal pulse: the shorter of the two pulses sets the time scale.
    if (m_nTechnique == TECH_DNPV) fs.m_fPulseWidth = std::min(m_fPulseWidth, m_fPulseWidth2);
    fs.ComputeGainStages();
    return fs.m_nRange;
}

void CRoDoc::CopyParamsToEngine(CRunEngine& e)
{
    const int t = m_nTechnique;
    // iR compensation holds only for the current range it was measured on.
    const bool irReset = DiscardIrTestIfRangeChanged();
    // The impedance of the previous run is a valid start only at the same amplitude.
    if (IsImpedanceTechnique(t) && m_nRunSetting && m_fLastImpAmplitude != m_fAmplitude)
        m_nRunSetting = 0;

    runcopy::Apply(runcopy::kToEngine, runcopy::kToEngineCount, *this, e);

    if (!irReset) {
        e.m_nWord46 = m_nIrSetting2;
        if (!m_bIrCompAuto) {
            e.m_fIRCompOhm = m_fIrCompManualOhm;
            m_fFloatReserved4 = 0;
        } else {
            e.m_fIRCompOhm = m_fRunValue;
            m_fFloatReserved4 =
                static_cast<float>(double(m_fIrMeasuredOhm) - m_fRunValue); // uncompensated
        }
    }
    if (!m_bIrCompNextRun) {
        e.m_nWord46 = 0;
        e.m_fIRCompOhm = 0;
    }
    // A patterned-conditioning run starts from the image drawn so far, taken as the two
    // levels it applies (0.5 and above the second pair): the run shows and keeps the pattern
    // it wrote, never the values of an earlier image; its second image starts clear and takes
    // the currents it measures.
    if (t == TECH_SPC && m_pfImage && e.m_pfImage) {
        for (int i = 0; i < CRoDoc::kImageSize; ++i)
            e.m_pfImage[i] = m_pfImage[i] >= 0.5f ? 1.0f : 0.0f;
        if (e.m_pfImage2) std::memset(e.m_pfImage2, 0, kImageBytes);
    }
}

void CRoDoc::LeaveJoinedSeries()
{
    // The series carries its own X title, "Time" in "sec", shown as the user's: new data on
    // potentials take the title of their own quantity.
    if (m_nInfoReserved1 == CDataFile::kJoinedTimeSeries) m_anGraphFlags[0] = 0;
    m_nInfoReserved1 = 0;
}

void CRoDoc::CopyResultsFromEngine(const CRunEngine& e)
{
    m_bHasFitCurve = 0; // a CV fit belonged to the data before
    const int t = m_nTechnique;
    const std::time_t now = std::time(nullptr);
    std::tm tmNow{};
    localtime_r(&now, &tmNow);
    const int32_t stamp[6] = {tmNow.tm_year + 1900, tmNow.tm_mon + 1, tmNow.tm_mday,
                              tmNow.tm_hour,        tmNow.tm_min,     tmNow.tm_sec};
    std::copy(std::begin(stamp), std::end(stamp), m_anDateTime);
    m_bSourceExperiment = 1;
    m_bSourceDummyCell = m_bInternalDummyCell ? 1 : 0;
    m_bSourceSimulation = 0;
    m_bFitAppended = 0;
    m_bDdpaPulseCurrents = 1;
    // A run's data are never a series joined from files, whatever the window showed before.
    LeaveJoinedSeries();
    std::fill(std::begin(m_abProcessed), std::end(m_abProcessed), 0);
    m_nBaselineCorrSegments = 0;
    if (IsImpedanceTechnique(t)) {
        m_nRunSetting = 1;
        m_fLastImpFrequency = e.m_fFrequency;
        m_fLastImpValue = e.m_fLastImpValue;
        m_fLastImpAmplitude = m_fAmplitude;
    }

    runcopy::Apply(runcopy::kToDocument, runcopy::kToDocumentCount, e, *this);

    if ((t == TECH_SECM || t == TECH_SPC) && e.m_pfImage && e.m_pfImage2 && m_pfImage &&
        m_pfImage2) {
        std::memcpy(m_pfImage, e.m_pfImage, kImageBytes);
        std::memcpy(m_pfImage2, e.m_pfImage2, kImageBytes);
        m_nPoints = std::max(m_nPoints2, m_nPoints3);
        // An amperometric image of negative currents keeps the colour scale the run showed:
        // the values turned positive, the labels the signed currents.
        const bool amperometry = t == TECH_SECM && e.m_nScanMode == 0;
        m_bNegateChannel1 = amperometry && e.m_bNegativeI0 ? 1 : 0;
        m_bNegateChannel2 = amperometry && e.m_bDualChannel && e.m_bNegativeI02 ? 1 : 0;
    }
    m_strSerialNumber = g_strInstrumentInfo;
    m_strDataSerialNumber = g_strInstrumentInfo;
    // How far past Init E a cyclic or linear sweep took its first reading (a step, or half
    // of one, at more than 1 mV a point).
    KeepFirstPointOffset(m_nPoints > 0 && e.m_pfX ? e.m_pfX[0] : m_fInitE);
    m_fFloatReserved6 = 0;
    ApplyRunDisplaySettings();
}

void CRoDoc::KeepFirstPointOffset(float x0)
{
    const bool sweep = m_nTechnique == TECH_CV || m_nTechnique == TECH_LSV;
    m_fFloatReserved5 = sweep ? static_cast<float>(double(x0) - m_fInitE) : 0.0f;
}

void CRoDoc::ApplyRunDisplaySettings()
{
    const int t = m_nTechnique;
    if (IsOneOf(t, {TECH_CV, TECH_LSV, TECH_SCV, TECH_TAFEL})) {
        m_nPointEditMode = 1;
        m_nSegmentFrom = 1;
        m_nSegmentTo = static_cast<int32_t>(m_fSegments);
    } else if (t == TECH_TPA || t == TECH_SSF) {
        const int32_t mode = t == TECH_TPA ? (m_fIncrE == 0 ? 0 : 1) : (m_bI2On ? 0 : 14);
        m_nPlotStyle = m_nPlotMode = mode;
    } else if (!IsImpedanceTechnique(t)) {
        if (t == TECH_DDPA) m_bSecondChannel = 1;
        m_nPlotStyle = m_nPeakMode = m_nPlotMode = m_nImageMode = m_nImageQuantity =
            m_nPointEditMode = 0;
        // A patterned conditioning shows what it measured: its second image, the currents.
        if (t == TECH_SPC) m_nImageQuantity = 1;
    }
    std::fill(std::begin(m_anZoomState), std::end(m_anZoomState), 0);
}
