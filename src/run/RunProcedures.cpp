// The procedure of a run, chosen by technique and, where a technique has them, by its
// second-channel options.
#include "run/CRunEngine.h"

#include "run/current/CpPlan.h"
#include "technique/TechniqueId.h"

#include <algorithm>
#include <iterator>

namespace {
// Techniques without a procedure: Run Experiment refuses them before anything goes to the
// instrument. Special step functions (31) are not offered by this build: a run of them would
// acquire nothing and end as a success. A technique leaves the list when its case joins the
// switch below.
const int kWithoutProcedure[] = {30, 31, 36, 43};
} // namespace

bool CRunEngine::HasRunProcedure(int nTechnique, int nImpMode, int nScanMode)
{
    // A.C. impedance: "FT", "Single Freq." and "Galvanostatic".
    if (nTechnique == TECH_IMP && (nImpMode < 0 || nImpMode > 2)) return false;
    // Imaging and the probe scan curve in all their modes.
    if (nTechnique == TECH_SECM && (nScanMode < 0 || nScanMode > 4)) return false;
    if (nTechnique == TECH_PSC && (nScanMode < 0 || nScanMode > 4)) return false;
    return nTechnique >= 0 && nTechnique <= 43 &&
           std::find(std::begin(kWithoutProcedure), std::end(kWithoutProcedure), nTechnique) ==
               std::end(kWithoutProcedure);
}

void CRunEngine::RunProcedure(DC* dc)
{
    const bool e2 = m_bE2On || m_bE2Scan;
    // clang-format off
    switch (m_nTechnique) {
    case 0: case 1:
        if (m_bE2On || m_bE2Scan || m_bE2DiffScan) {
            m_bSecondElectrode = 1; // dual preparation
            if (m_nQuietDisplay == 2) m_nQuietDisplay = 1;
            if (m_bSwapElectrodes && !m_bE2Scan && !m_bE2DiffScan) RunCVSwap(dc);
            else RunCVDual(dc);
        } else if (m_bAuxRecording) {
            if (m_nQuietDisplay == 2) m_nQuietDisplay = 1;
            RunCVDual(dc);
        } else {
            RunCV(dc);
        }
        break;
    case 2: e2 ? RunSCVDual(dc) : RunSCV(dc); break;
    case 3: RunTafel(dc); break;
    case 4: (e2 || m_bAuxRecording) ? RunCADual(dc) : RunCA(dc); break;
    case 5: RunCC(dc); break;
    case 6: case 7: e2 ? RunDPVDual(dc) : RunDPV(dc); break;
    case 8:
        if (e2) {
            m_bSecondElectrode = 1;
            RunSWVDual(dc);
        } else {
            RunSWV(dc);
        }
        break;
    case 9: case 10: RunACV(dc); break;
    case 11: (m_bI2On || m_bAuxRecording) ? RunITDual(dc) : RunIT(dc); break;
    case 12: RunBE(dc); break;
    case 13: RunHMV(dc); break;
    case 14:
        if (m_nImpMode == 0) RunIMPFT(dc);
        else if (m_nImpMode == 1) RunIMPSingleFreq(dc);
        else if (m_nImpMode == 2) RunIMPMode2(dc);
        break;
    case 17: case 28: RunIMPT(dc); break;
    case 15:
        cpplan::RecordsSecondInput(m_bAuxRecording, m_bAuxCurrentControl) ? RunCPDual(dc) : RunCP(dc);
        break;
    case 16: RunPSA(dc); break;
    case 18: e2 ? RunDPADual(dc) : RunDPA(dc); break;
    case 19: e2 ? RunTPADual(dc) : RunTPA(dc); break;
    case 20: RunDDPA(dc); break;
    case 21: RunCPCR(dc); break;
    case 22: RunDNPV(dc); break;
    case 23:
        if (m_nScanMode == 0 || m_nScanMode == 1) RunSECM(dc);
        else if (m_nScanMode == 2) RunSECMConstCurrent(dc);
        else if (m_nScanMode == 3) RunSECMImpedance(dc);
        else if (m_nScanMode == 4) RunSECMConstImpedance(dc);
        break;
    case 24: RunPAC(dc); break;
    case 25:
        if (m_nScanMode == 0 || m_nScanMode == 1) RunPSC(dc);
        else if (m_nScanMode == 2) RunPSCConstCurrent(dc);
        else if (m_nScanMode == 3) RunPSCImpedance(dc);
        else if (m_nScanMode == 4) RunPSCConstImpedance(dc);
        break;
    case 26: RunOCPT(dc); break;
    case 27: m_bAuxRecording ? RunSSFDual(dc) : RunSSF(dc); break;
    case 29: RunSTEP(dc); break;
    case 32: RunISTEP(dc); break;
    case 33: RunIPAD(dc); break;
    case 34: RunSPC(dc); break;
    case 35: RunSWG(dc); break;
    case 37: m_nNoiseMode == 2 ? RunECNBoth(dc) : RunECN(dc); break;
    case 38: RunSMPL(dc); break;
    case 39: RunSISECM(dc); break;
    case 40: RunLVDTWaveform(dc); break;
    case 41: RunFTACV(dc); break;
    case 42: RunZCCC(dc); break;
    default: break;
    }
    // clang-format on
}
