#pragma once
// What every run procedure shares, whatever its technique: the pre-run phases, the read
// limit, converting and flagging the converter's readings, and the two live plots side by
// side of the two-channel forms.
#include "platform/NumericCast.h"
#include "run/CRunEngine.h"

#include <cstdint>

namespace engine {

// The entered interval to the nearest millivolt (an exact half goes down); never 0.
float NearestMillivolt(float si);

// Drops, conditioning (preconditioning, and the deposition unless withDeposition is false),
// cell on, quiet time, link test, rotation; false when the procedure must return before its
// start command.
bool RunPreStart(CRunEngine& e, CRunEngine::DC* dc, bool withDeposition = true);
// Its two halves: drops and conditioning; cell on, quiet time, link test and rotation.
bool RunConditioning(CRunEngine& e, CRunEngine::DC* dc, bool withDeposition);
bool RunCellOnAndQuiet(CRunEngine& e, CRunEngine::DC* dc);
// Whether the run takes its preconditioning (enabled, and a hold of some time).
bool TakesPreconditioning(const CRunEngine& e);
// The preconditioning holds with the cell connected for them (at the first hold's potential)
// and off again after them, so that they reach the electrode; false when a stop ended them.
bool RunPreconditioningOnCell(CRunEngine& e, CRunEngine::DC* dc);
// The cell off for a run that holds no potential of its own (current control, the open
// circuit) once its pre-run phase is over: on the dummy even when it is kept on between runs,
// as such a run's start leaves a kept-on cell, so that the words it then sets to 0 V are not
// carried by the connected cell.
void CellOffForOwnControl(CRunEngine& e);
// The preconditioning of such a run: connected for its holds, then CellOffForOwnControl;
// false when a stop ended them.
bool RunPreconditioningBeforeOwnControl(CRunEngine& e, CRunEngine::DC* dc);
// The read limit of a run: a point, or the whole stored sweep, and the silence margin.
void SetReadLimit(CRunEngine& e, double pointSeconds, double storedSweepSeconds);
// How much longer than the technique's own timing a stream may stay silent, and the share
// of a stored sweep's time the instrument may take beyond it.
constexpr double kSilenceMarginMs = 1000;
constexpr double kStoredSweepMargin = 1.05;
// An acquisition's reads (an impedance record, a quarter sum) wait on the instrument's own
// computing as well as its timing: a loaded machine that holds the emulated or a slow
// instrument back there for seconds is not yet a silent one.
constexpr double kAcquisitionMarginMs = 5000;
// One period of the sample timer the engine's timer words set (mode, reload, divider).
double TimerSeconds(const CRunEngine& e);
// The instrument adds each code of a firmware-summed record into the record's sums after the
// period that took it: about four conversion times a code, on top of the periods themselves.
constexpr double kSecondsPerCodeSummed = 8e-6;
// The time a firmware-summed record takes before it answers: `periods` periods of
// `periodSeconds`, of which `summed` are added at `codesPerPeriod` codes each.
double SummedRecordSeconds(double periods, double periodSeconds, double summed,
                           double codesPerPeriod);
// The time an impedance record of band `b` (0 to 3) takes before it answers: its points a
// sample apart (the divider's in the bands 0 to 2, the timer's in band 3), each the sum of its
// averages.
double ImpedanceRecordSeconds(const CRunEngine& e, int b);
// The time the quarter sums of a table-excited band (command 54) take before they answer:
// the settling and the summed periods of the table, one table point a timer period.
double QuadratureSeconds(const CRunEngine& e);
// The time a galvanostatic measurement takes before it answers: its settling and summed
// periods of the table, and the codes of each summed period added (every code of the period
// when everyCode, as for 59; the samples per point of each quarter, as for 58).
double GalvanostaticSeconds(const CRunEngine& e, bool everyCode);
// The read limit of one acquisition that the instrument answers once it has taken it,
// `seconds` long (as a stored sweep's), for the reads in this scope; the limit before it
// comes back after them.
class AcquisitionReadLimit {
public:
    AcquisitionReadLimit(CRunEngine& e, double seconds);
    ~AcquisitionReadLimit();
    AcquisitionReadLimit(const AcquisitionReadLimit&) = delete;
    AcquisitionReadLimit& operator=(const AcquisitionReadLimit&) = delete;

private:
    CRunEngine& m_e;
    uint32_t m_nBefore;
};

// Converter voltage of a converter word on channel 1 or 2.
float Volts(const CRunEngine& e, double word, int channel);
// The stored value of a converter voltage: -v x scale, inverted again for "Anodic Positive".
float Signed(const CRunEngine& e, double v, double scale);
// A reading of channel 1 or 2 past the overflow level: the beep while its flag is clear,
// the flag set, and the reading counted for the report at the run's end.
void NoteOverflow(CRunEngine& e, int32_t& flag, int channel);
// Beeps on the first overflow of the run, writes the channel's line and flags it.
void CheckOverflow(CRunEngine& e, CRunEngine::DC* dc, float volts, int channel);
// The same with each channel on its own flag (m_bOverflow, m_bOverflow2) and the text given
// (x 100 for channel 1, 5100 for channel 2 of the second status line); true on an overflow.
bool CheckChannelOverflow(CRunEngine& e, CRunEngine::DC* dc, float volts, int channel,
                          const char* text);
// m_fSensInUse from a sensitivity code the instrument reports (a tenth with accessory code 3).
void ApplySensitivityCode(CRunEngine& e, int code);
// The current of a channel-1 converter word: its voltage, the overflow flagged, signed.
float ChannelOneCurrent(CRunEngine& e, CRunEngine::DC* dc, double word);

// Where each of the two live plots drew its last point, so the halves keep their own lines
// while they take turns on one graph.
struct HalfPens {
    int penUp[2] = {1, 1};
    int lastX[2] = {}, lastY[2] = {};
};
// Plots a value on one of the two halves (plot 1 left, 2 right), continuing that half's
// own line and growing its Y axis.
void PlotOnHalf(CRunEngine& e, CRunEngine::DC* dc, HalfPens& pens, int plot, float x, float y);
// Channel 2 moves from the upper half behind channel 1, on the same X values.
void ArrangeChannels(CRunEngine& e);
// The two live plots side by side, X from xMin to xMax, channel 2 titled as a voltage with
// the auxiliary recording; the viewport goes back to the whole area.
void LayOutHalves(CRunEngine& e, CRunEngine::DC* dc, float xMin, float xMax);

} // namespace engine
