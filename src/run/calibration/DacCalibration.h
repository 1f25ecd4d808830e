#pragma once
// The calibration of a board's eight bipolar +-10 V DAC outputs against a voltmeter: the
// readings with all outputs at +10 V, -10 V and 0 V give a gain and an offset per DAC, kept
// for the process and stored in the instrument's memory as 24 words at address 244.
#include "link/CSerialLink.h"

#include <cstdint>
#include <vector>

// The process-wide DAC calibration. Gains 1 to 4 are the scales of potential ranges 2 to 5
// (g_afRangeCal), so a DAC calibration replaces them; eight gains of exactly 1.0 mean that
// no calibration is loaded.
float DacGain(int dac);
void SetDacGain(int dac, float gain);
extern float g_fDacOffset[8];

struct SDacCalibration {
    float fPlus10[8] = {};  // measured with all DACs at +10 V
    float fMinus10[8] = {}; // at -10 V
    float fZero[8] = {};    // at 0 V
    float fGain[8] = {};    // computed
    float fOffset[8] = {};  // computed, volts
};

// The error kinds of the panel (ShowDacError): 1 "Link failed." ... 7 no stored record.
const char* DacErrorText(int kind);
void ShowDacError(int kind);

// 0 when the readings are in range, else the kind of the first failing check (4 +10 V,
// 5 -10 V, 6 0 V).
int CheckDacReadings(const SDacCalibration& c);
// Gains and offsets from the readings.
void ComputeDacCalibration(SDacCalibration& c);
// 0 when the gains and offsets are in range, else 2 (gain) or 3 (offset).
int CheckDacResults(const SDacCalibration& c);
// The 48 record bytes (24 words, low byte first).
std::vector<uint8_t> DacRecordBytes(const SDacCalibration& c);
// The readings of a stored record; false when the first word is 65535 (nothing stored).
bool DecodeDacRecord(const uint16_t words[24], SDacCalibration& c);
// The DAC word of v volts uncalibrated, and of target t on DAC i through the kept
// calibration.
int32_t UncalibratedDacWord(double v);
int32_t CalibratedDacWord(int dac, double t);
bool DacCalibrationLoaded();

// The panel's exchanges with the instrument on a link of its own.
class CDacCalibrationLink {
public:
    explicit CDacCalibrationLink(int32_t model) : m_nModel(model) {}
    // Command 5 with the eight words; false when the handshake failed.
    bool SetDacs(const int32_t words[8]);
    // Saves the record: 0 success, -1 the link failed before the write (not yet reported),
    // 1 the write failed and showed its own message.
    int Write(const SDacCalibration& c);
    // Reads the record into c: 0 success, 1 link failed, 7 nothing stored.
    int Read(SDacCalibration& c);

    int32_t m_nModel;
    int32_t m_bLinked = 0;

private:
    CSerialLink m_link;
};
