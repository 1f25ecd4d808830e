#pragma once
// The hardware-test object, in the headless form the run engine needs: it reads the
// converter calibration stored in the instrument into the process-wide calibration values.
// The Hardware Test window, the self test and the calibration itself come with the
// instrument-setup dialogs.
#include "link/CSerialLink.h"

#include <cstdint>

class CHardwareTestDlg {
public:
    using HCURSOR = void*;

    CHardwareTestDlg() = default;
    CHardwareTestDlg(const CHardwareTestDlg&) = delete;
    CHardwareTestDlg& operator=(const CHardwareTestDlg&) = delete;

    // Sets g_fRdeCal to 1 and reads the DAC reference factor, then the 72-byte converter
    // calibration record; fills g_fAdcOffset, g_fAdcGain and g_afRangeCal. An erased record
    // offers the calibration ("No ADC calibration data is stored. ...").
    void ReadAdcCalibration();

    // The self test of the instrument; it reports its results itself. Until the self test
    // and its results window come with the instrument-setup dialogs, it checks that the
    // instrument answers and reports a link that fails ("Link Failed.").
    void SelfTest();

    int32_t m_nModel = 0;
    int32_t m_bHardwareVariant = 0;
    int32_t m_bElectrode2 = 0;
    int32_t m_nLineFrequency = 60;
    HCURSOR m_hArrowCursor = nullptr;
    HCURSOR m_hWaitCursor = nullptr;
    int32_t m_bLinked = 0; // the instrument answered the last command

    // Memory addresses of the instrument's calibration data.
    static constexpr int kCalRecordAddress = 0;
    static constexpr int kCalRecordBytes = 72;
    static constexpr int kDacReferenceAddress = 136;

private:
    // Command 112 (memory read) after the handshake; then `count` reply bytes, each waited
    // for a bounded time. False when the link failed.
    bool ReadMemory(int address, int count, uint8_t* bytes);
    void ReadDacReference();

    CSerialLink m_link;
};
