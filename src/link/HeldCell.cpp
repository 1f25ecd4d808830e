#include "link/HeldCell.h"

#include "link/InstrumentProtocol.h"

#include <algorithm>

using namespace vnk::protocol;

namespace {
HeldCell s_held;
}

const HeldCell& HeldCellState() { return s_held; }

void ForgetHeldCell() { s_held = HeldCell{}; }

bool StaysWithinSpan(const std::vector<PotentialWords>& path,
                     const std::function<double(const PotentialWords&)>& volts)
{
    if (path.empty()) return true;
    const double e0 = volts(path.front()), e1 = volts(path.back());
    const double lo = std::min(e0, e1) - 1e-9, hi = std::max(e0, e1) + 1e-9;
    for (const PotentialWords& w : path) {
        const double e = volts(w);
        if (!(e >= lo && e <= hi)) return false;
    }
    return true;
}

void NoteHeldCellFrame(uint16_t code, const int32_t* words, int count)
{
    const int first = count > 0 && words ? int(words[0] & 0xFFFF) : -1;
    switch (code) {
    case kCmdCellOff:
    case kCmdCellOffDirect: s_held.cell = HeldCell::Switch::Off; break;
    case kCmdCellOn: s_held.cell = HeldCell::Switch::On; break;
    // The cell panel's "on at a potential" drives an offset of its own.
    case kCmdCellOnAtPotential:
        s_held.cell = HeldCell::Switch::On;
        s_held.biasWord = -1;
        break;
    case kCmdSwitch93:
        if (first >= 0) s_held.cell = first == 1 ? HeldCell::Switch::On : HeldCell::Switch::Off;
        break;
    case kCmdPotentialRange: s_held.range = first; break;
    case kCmdScanDac: s_held.scanWord = first; break;
    case kCmdBiasDac: s_held.biasWord = first; break;
    default: break;
    }
}
