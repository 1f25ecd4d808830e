#include "link/CellGate.h"

#include "link/HeldCell.h"
#include "link/InstrumentProtocol.h"
#include "link/LinkFrame.h"
#include "link/RdeCal.h"
#include "platform/Prompt.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <limits>
#include <mutex>

using namespace vnk::protocol;

namespace {

// V: the converters' words lie within 0.3 mV of what they are asked for; a potential this
// close to the span is within it.
constexpr double kSpanTolerance = 0.0015;

std::atomic<uint64_t> s_refusals{0};
std::atomic<int> s_watches{0};
std::mutex s_textLock;
std::string s_text;
// The innermost operation of a sender outside a run (CellGateOperation), if one lives.
CellGateOperation* s_operation = nullptr;

// The potential a setting holds on the working electrode; a scan word at mid-scale holds
// 0 V on any range. NaN where a word or the range's step is not known.
double GateVolts(const PotentialWords& w)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    if (w.scan < 0 || w.bias < 0) return nan;
    const double scan =
        w.scan == kDacZeroWord
            ? 0.0
            : (w.scan - double(kDacZeroWord)) * RangeStepVolts(w.range, g_afRangeCal, float(nan));
    return scan + OffsetWordVolts(w, double(float(kDacOutputGain * g_fRdeCal)));
}

// Refuses the frame; the text of the refusal.
std::string Refuse(CSerialLink& link, double e, double lo, double hi)
{
    // The cell-off frame in the refused frame's place.
    NoteHeldCellFrame(kCmdCellOff, nullptr, 0);
    SendWord(link, kCmdCellOff);
    SendWord(link, 0);
    char text[256];
    if (lo <= hi)
        std::snprintf(text, sizeof text,
                      "The cell was switched off: a setting would have put %.4f V on the "
                      "connected working electrode, outside the potentials asked for (%.4f V to "
                      "%.4f V).",
                      e, lo, hi);
    else
        std::snprintf(text, sizeof text,
                      "The cell was switched off: a setting would have put %.4f V on the "
                      "connected working electrode, where no potential was asked for.",
                      e);
    {
        std::lock_guard<std::mutex> lock(s_textLock);
        s_text = text;
    }
    ++s_refusals;
    return text;
}

} // namespace

bool PassCellGate(CSerialLink& link, uint16_t code, const int32_t* words, int count)
{
    const HeldCell& held = HeldCellState();
    if (held.galvanostat) return true;
    const int first = count > 0 && words ? int(words[0] & 0xFFFF) : -1;
    const PotentialWords from = HeldWords();
    PotentialWords to = from;
    bool connects = false;
    switch (code) {
    case kCmdPotentialRange: to.range = first; break;
    case kCmdScanDac: to.scan = first; break;
    case kCmdBiasDac:
        to.bias = first;
        to.direct = false;
        break;
    case kCmdCellOnAtPotential:
        to.bias = first;
        to.direct = true;
        connects = true;
        break;
    case kCmdCellOn: connects = true; break;
    default: return true;
    }
    const bool on = held.cell == HeldCell::Switch::On;
    if (!on && !connects) return true;
    const double e = GateVolts(to);
    if (!std::isfinite(e)) return true; // not known: nothing to judge it by
    if (on && std::fabs(e - GateVolts(from)) <= 1e-9) return true; // nothing moves
    const std::optional<CellAsk> ask = LastCellAsk();
    if (!ask || ask->ownLayout) return true;
    double lo = HUGE_VAL, hi = -HUGE_VAL;
    const auto take = [&](double p) {
        if (!std::isfinite(p)) return;
        lo = std::min(lo, p);
        hi = std::max(hi, p);
    };
    take(GateVolts(ask->held));
    for (const double p : ask->potentials) take(p);
    if (e >= lo - kSpanTolerance && e <= hi + kSpanTolerance) return true;
    std::string text = Refuse(link, e, lo, hi);
    if (s_watches.load() != 0) return false; // the watch's owner says it (a run ends)
    if (s_operation) {
        s_operation->m_stopped = true;
        text += std::string("\nThe ") + s_operation->m_name + " stops.";
    }
    vnk::Prompt::BeepAndShow(text, vnk::MB_OK | vnk::MB_ICONSTOP, "Error");
    return false;
}

uint64_t CellGateRefusals() { return s_refusals.load(); }

std::string CellGateRefusalText()
{
    std::lock_guard<std::mutex> lock(s_textLock);
    return s_text;
}

CellGateWatch::CellGateWatch() : m_start(CellGateRefusals()) { ++s_watches; }
CellGateWatch::~CellGateWatch() { --s_watches; }

CellGateOperation::CellGateOperation(const char* name) : m_name(name), m_outer(s_operation)
{
    s_operation = this;
}
CellGateOperation::~CellGateOperation() { s_operation = m_outer; }

bool CellGateStopped()
{
    for (const CellGateOperation* o = s_operation; o; o = o->m_outer)
        if (o->Stopped()) return true;
    return false;
}
