#pragma once
// What the AC, FT AC and hydrodynamic modulation voltammetry runs share: the staircase from
// Init E to Final E, the sine table the instrument stores and replays (downloaded only when
// it holds another one), the instrument's status byte and the raw link reads inside a
// point, whose silence ends the run as a lost link, and the last potential put on Final E.
#include "run/CRunEngine.h"
#include "run/EngineShared.h"
#include "run/ImpedanceFT.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace acv {

// Steps of the staircase: |Final E - Init E| / step + 0.001, truncated.
int32_t StaircaseSteps(const CRunEngine& e, float step);
// The step signed in the scan direction (negative when Init E lies above Final E).
float SignedStep(const CRunEngine& e, float step);
// After the run: the last stored potential put on Final E when it lies beyond it.
void ClampLastToFinal(CRunEngine& e, float signedStep);

// One sine table: `points` words of amplitude x sin(2 pi k / period) / EStep + 32768
// (+0.001, truncated), then `tailCount` words 32768 at `tailAddress` (none when 0), each
// part acknowledged by the instrument.
struct SineTable {
    int period = 0;
    int points = 0;
    float amplitude = 0;
    int32_t code = 0; // the table's amplitude code
    int tailAddress = 0;
    int tailCount = 0;
};
std::vector<int32_t> SineTableWords(const SineTable& t, float eStep);
// Command 67, then the download when the stored code differs ("Transmitting..." first).
// False when the link failed or an acknowledgement never came.
bool DownloadSineTable(CRunEngine& e, CRunEngine::DC* dc, const SineTable& t);
// Every table download: command 67 and the code the instrument holds; unless held(code) says
// the instrument has the tables from this program, nothing counts as held while they go,
// "Transmitting..." is shown at y, the screen pumped `pumps` times, and the parts sent in
// turn under `code` (command 66 each, acknowledged). False when the link failed or an
// acknowledgement never came; sent tells whether a download went.
bool DownloadTableParts(CRunEngine& e, CRunEngine::DC* dc, int32_t code,
                        const std::vector<impft::TablePart>& parts, int y, int pumps,
                        const std::function<bool(double)>& held, bool& sent);
// Sets of tables other procedures store (writer 1, 2, ...): the instrument's identifier
// alone does not tell whose set it holds (codes of different procedures coincide), so a set
// counts as held only when this program wrote it last with the same code and scale.
// RecordTableSet before a download (complete false: nothing known while it goes) and after it.
bool HoldsTableSet(int writer, int32_t code, float eStep, double storedCode);
void RecordTableSet(int writer, int32_t code, float eStep, bool complete);

// The staircase or ramp starts from Init E on the bias converter: the scan converter carries
// the sine on the finer range just chosen, where the part of Init E it held before would
// no longer mean Init E. The pre-run phases hold the same split.
void StartOnBiasConverter(CRunEngine& e);

// The current range for the sine's frequency: code 3 (1e-3 A/V) with automatic
// sensitivity, else the entered one after refreshing the accessory code; sent with its
// stages and filter. m_fSensInUse takes its scale; the working code is returned.
int SetSensitivityForSine(CRunEngine& e);

// A byte, word or sum read inside a point without stop handling; a silent link marks the
// run as timed out (the engine then reports the lost link) and ok becomes false.
double LinkRead(CRunEngine& e, int bytes, bool& ok);

// The end of point i, drawn at y: the status line in m_szStatus, the point plotted and
// counted, then Stop and Pause, a repaint the view asked for and the abort level of
// abortValue; true when the run ends here.
bool FinishPoint(CRunEngine& e, CRunEngine::DC* dc, int i, float y, float abortValue);

// The first converter overflow of a run beeps; each one writes its line and flags the run.
void ReportOverflow(CRunEngine& e, CRunEngine::DC* dc, const char* text);

} // namespace acv
