/*
 * Tracks what the frames noted so far leave the instrument holding, and works out from it how a
 * connected cell may move to a new potential. NoteHeldCellFrame updates the record s_held,
 * AskCellPotentials queues a snapshot of its words with the potentials wanted, and PlanCellMove
 * judges a path of settings against both. The ask has to come before the plan, which compares the
 * path's last setting with the latest ask.
 */
#include "link/HeldCell.h"

#include "link/InstrumentProtocol.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <deque>
#include <limits>
#include <mutex>

using namespace vnk::protocol;

namespace {
constexpr double kAskedTolerance = 0.001; // V: the converters' words lie within 0.3 mV
constexpr size_t kAsksKept = 4096;

HeldCell s_held;
std::atomic<uint64_t> s_frames{0};
std::mutex s_askLock;
std::deque<CellAsk> s_asks;
bool s_asked = false; // an ask was made since the port was opened
} // namespace

const HeldCell& HeldCellState() { return s_held; }

PotentialWords HeldWords()
{
    return {s_held.range, s_held.scanWord, s_held.biasWord, s_held.direct};
}

// Leaves s_asks and s_frames as they are, so CellAsksSince still finds earlier asks, while
// LastCellAsk and Asked see none until the next AskCellPotentials.
void ForgetHeldCell()
{
    s_held = HeldCell{};
    std::lock_guard<std::mutex> lock(s_askLock);
    s_asked = false; // what was asked of the cell before does not hold for the port anew
}

double OffsetWordVolts(const PotentialWords& w, double dacGain)
{
    // Word 32768 is 0 V and 65535 is 10 V times the gain, or plain 10 V when direct.
    return (w.bias - 32768.0) * 10 * (w.direct ? 1.0 : dacGain) / 32767;
}

float RangeStepVolts(int range, const float* rangeCal, float otherStep)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    switch (range) {
    case 0: return 0.0002f;
    case 1: return 0.0001f;
    case 2: return rangeCal ? static_cast<float>(rangeCal[0] * 0.65535 / 32768) : nan;
    case 3: return rangeCal ? static_cast<float>(rangeCal[1] * 0.1 / 32768) : nan;
    case 4: return rangeCal ? static_cast<float>(rangeCal[2] * 0.05 / 32768) : nan;
    case 5: return rangeCal ? static_cast<float>(rangeCal[3] * 0.01 / 32768) : nan;
    default: return otherStep;
    }
}

double SettingVolts(const PotentialWords& w, double dacGain, const float* rangeCal, float otherStep)
{
    return (w.scan - 32768.0) * RangeStepVolts(w.range, rangeCal, otherStep) +
           OffsetWordVolts(w, dacGain);
}

std::vector<PotentialWords> FramePath(const PotentialWords& from, const PotentialWords& to)
{
    // Each frame changes one word, so the old scan word is for a while read on the new range's
    // step: 42768 is 1 V in range 1 but 2 V in range 0. The direct flag changes only in the last
    // entry, since it belongs to the offset word.
    return {from,
            {to.range, from.scan, from.bias, from.direct},
            {to.range, to.scan, from.bias, from.direct},
            to};
}

bool StaysWithinSpan(const std::vector<PotentialWords>& path,
                     const std::function<double(const PotentialWords&)>& volts)
{
    if (path.empty()) return true;
    const double e0 = volts(path.front()), e1 = volts(path.back());
    const double lo = std::min(e0, e1) - 1e-9, hi = std::max(e0, e1) + 1e-9;
    for (const PotentialWords& w : path) {
        const double e = volts(w);
        // Negated so that a NaN potential, which fails both comparisons, counts as leaving the
        // span.
        if (!(e >= lo && e <= hi)) return false;
    }
    return true;
}

void NoteHeldCellFrame(uint16_t code, const int32_t* words, int count)
{
    ++s_frames;
    // A frame without words gives -1, which marks the range or converter word it would set as not
    // known.
    const int first = count > 0 && words ? int(words[0] & 0xFFFF) : -1;
    switch (code) {
    case kCmdCellOff:
    case kCmdCellOffDirect: s_held.cell = HeldCell::Switch::Off; break;
    case kCmdCellOn: s_held.cell = HeldCell::Switch::On; break;
    // The cell panel's "on at a potential" drives the offset on a scale of its own.
    case kCmdCellOnAtPotential:
        s_held.cell = HeldCell::Switch::On;
        s_held.biasWord = first;
        s_held.direct = true;
        break;
    case kCmdSwitch93:
        if (first >= 0) s_held.cell = first == 1 ? HeldCell::Switch::On : HeldCell::Switch::Off;
        break;
    case kCmdSensitivityWord: s_held.galvanostat = true; break;
    case kCmdPotentiostatMode: s_held.galvanostat = false; break;
    case kCmdPotentialRange: s_held.range = first; break;
    case kCmdScanDac: s_held.scanWord = first; break;
    case kCmdBiasDac:
        s_held.biasWord = first;
        s_held.direct = false;
        break;
    default: break;
    }
}

void AskCellPotentials(std::vector<double> potentials, bool ownLayout)
{
    std::lock_guard<std::mutex> lock(s_askLock);
    s_asked = true;
    s_asks.push_back({s_frames.load(), HeldWords(), std::move(potentials), ownLayout});
    if (s_asks.size() > kAsksKept) s_asks.pop_front();
}

std::optional<CellAsk> LastCellAsk()
{
    std::lock_guard<std::mutex> lock(s_askLock);
    if (!s_asked || s_asks.empty()) return std::nullopt;
    return s_asks.back();
}

uint64_t HeldCellFrames() { return s_frames.load(); }

std::vector<CellAsk> CellAsksSince(uint64_t frame)
{
    std::lock_guard<std::mutex> lock(s_askLock);
    std::vector<CellAsk> out;
    // An ask stores the count before its own frames, so one made after 10 frames is returned for
    // frame 10.
    for (const CellAsk& a : s_asks)
        if (a.frame >= frame) out.push_back(a);
    return out;
}

namespace {

// Whether potential e is what the last ask holds or asked for; with no ask made yet,
// anything is.
bool Asked(double e, const std::function<double(const PotentialWords&)>& volts)
{
    std::lock_guard<std::mutex> lock(s_askLock);
    if (!s_asked || s_asks.empty()) return true;
    const CellAsk& ask = s_asks.back();
    if (ask.ownLayout) return true;
    const auto near = [e](double p) { return std::fabs(e - p) <= kAskedTolerance; };
    // A word of -1 would still compute to a finite voltage, about -6.55 V for the scan part in
    // range 0, so unknown words must not be compared.
    const bool heldKnown = ask.held.range >= 0 && ask.held.scan >= 0 && ask.held.bias >= 0;
    if (heldKnown && near(volts(ask.held))) return true;
    return std::any_of(ask.potentials.begin(), ask.potentials.end(), near);
}

} // namespace

CellMove PlanCellMove(const std::vector<PotentialWords>& path,
                      const std::function<double(const PotentialWords&)>& volts)
{
    CellMove move;
    // A switch not known (the port opened anew while the instrument may still hold a cell
    // kept on) may be connected, whatever the sender's own setting.
    const bool on = s_held.cell == HeldCell::Switch::On;
    if (s_held.cell == HeldCell::Switch::Off) return move;
    // Nothing moves: the cell stays as it is.
    if (!path.empty() && StaysWithinSpan(path, volts) &&
        std::fabs(volts(path.back()) - volts(path.front())) <= 1e-9)
        return move;
    // An empty path counts as not asked, which gives onDummy without connectAfter.
    const bool asked = !path.empty() && Asked(volts(path.back()), volts);
    // With the switch unknown the cell goes to the dummy and is not connected afterwards. A cell
    // that is on goes there too for a path of 1, 2, 1, 1 V, because the 2 V lies outside its ends;
    // it is connected again if 1 V was asked for.
    move.onDummy = !on || !s_held.WordsKnown() || !asked || !StaysWithinSpan(path, volts);
    move.connectAfter = move.onDummy && on && asked;
    return move;
}
