#pragma once
// Single commands to the instrument outside a run: cell on at a potential and cell off,
// purge, stir, knock, rotating disk, the accessory query and the Step Functions output.
// A short-lived object on the caller's stack; it owns its link and its payload table.
#include "link/CSerialLink.h"

#include <cstdint>

class CInstrumentCommand {
public:
    CInstrumentCommand();

    void SendCommand(unsigned code);
    void SendWord(int32_t word);

    void PurgeOn();
    void PurgeOff();
    void StirOn();
    void StirOff();
    void Knock();
    void CellOnAtPotential();
    void CellOffAndZero();
    void RdeOn();
    void RdeOff();
    void StartStepFunctions();
    void StopStepFunctions();
    int QueryAccessory();

    static int PotentialToDac(float volts);
    void SetSampleTimer(float seconds);
    float ChooseCurrentRange(float amperes);
    void Wait(uint32_t ms);
    void PumpMessages();
    void DelayTicks(int n);

    int32_t m_bLinked = 0;
    int32_t m_bStirActiveHigh = 0;
    int32_t m_bCurrentSteps = 0;
    int32_t m_nModel;
    CSerialLink m_link;
    int32_t m_wScanDac = 0;
    int32_t m_wOffsetDac = 0;
    int32_t m_wCellOnWord2 = 0;
    int32_t m_wRdeDac = 0;
    int32_t m_wStep2Dac = 0;
    int32_t m_wStep3Dac = 0;
    int32_t m_wTiming[11] = {};
    int32_t m_nTimerMode = 0;
    int32_t m_nTimerDivider = 1;
    int32_t m_nTimerReload = 0;
    int32_t m_nRangeCode = 0;
    int32_t m_bStep1Timed = 0;
    int32_t m_bCurrentMode = 0;
    int32_t m_nCurrentRange = 0;
    int32_t m_wStepWord8 = 0;
    int32_t m_nCyclesLow = 0;
    int32_t m_nCyclesHigh = 0;
    int32_t m_nStepTimerMode[3] = {};
    int32_t m_nStepTimerDivider[3] = {1, 1, 1};
    int32_t m_nStepTimerReload[3] = {};
    float m_fCellOnE = 0;
    float m_fE1 = 0, m_fT1 = 0, m_fE2 = 0, m_fT2 = 0, m_fE3 = 0, m_fT3 = 0;
    float m_fCycles = 0;
    float m_fRdeRate = 0;
};

// One tick of the settling waits.
constexpr uint32_t kTickMs = 55;
// What the Step Functions stop says when it leaves a connected cell on the internal dummy.
constexpr const char* kStepStopCellOffText =
    "The cell was switched off when the Step Functions output stopped: it would have carried "
    "0 V, which none of the levels set.";
// How long the accessory query waits for its reply byte.
constexpr uint32_t kAccessoryReplyMs = 200;
