#include "CellResistor.h"

#include "InstrumentState.h"

#include <cmath>

namespace {

// The converters' calibrated scale (the program divides by the same factor).
constexpr double kDacGain = 1.02564;

uint16_t WordOf(const InstrumentState& s, uint16_t code, size_t i, uint16_t fallback)
{
    const auto it = s.lastWords.find(code);
    return (it == s.lastWords.end() || it->second.size() <= i) ? fallback : it->second[i];
}

double ScanStep(int range)
{
    static const double kStep[6] = {0.0002,      0.0001,       0.65535 / 32768,
                                    0.1 / 32768, 0.05 / 32768, 0.01 / 32768};
    return (range >= 0 && range <= 5) ? kStep[range] : 0.0001;
}

double BipolarVolts(uint16_t word) { return (word - 32768.0) * 10.0 * kDacGain / 32767.0; }

} // namespace

namespace {

// The offset converter: command 4's word, or the first word of the direct cell-on command 36
// when that came later, which switches the cell on at its potential, (w - 32768) 10 / 32767.
double OffsetVolts(const InstrumentState& s)
{
    if (s.Later(kCmdCellOnAtPotential, 4))
        return (WordOf(s, kCmdCellOnAtPotential, 0, 32768) - 32768.0) * 10.0 / 32767.0;
    return BipolarVolts(WordOf(s, 4, 0, 32768));
}

} // namespace

double ScanWordPotential(const InstrumentState& s, uint16_t word)
{
    return (word - 32768.0) * ScanStep(WordOf(s, 74, 0, 1)) + OffsetVolts(s);
}

double ScanStepVolts(const InstrumentState& s) { return ScanStep(WordOf(s, 74, 0, 1)); }
double AppliedPotential(const InstrumentState& s)
{
    return ScanWordPotential(s, WordOf(s, 3, 0, 32768));
}

double CellOffPotential(const InstrumentState& s, double rest)
{
    return WordOf(s, 92, 0, 0) == 1 ? rest : AppliedPotential(s);
}

Channel1Gain CurrentChannelGain(const InstrumentState& s)
{
    // Command 120 packs the range and the stages; 0 and 8 set them separately. The latest
    // of each wins.
    Channel1Gain g;
    const uint16_t packed = WordOf(s, 120, 0, 0);
    g.range = s.Later(120, 0) ? (packed & 15) : WordOf(s, 0, 0, 0);
    if (s.Later(120, 8)) {
        g.a = (packed >> 4) & 1;
        g.b = (packed >> 5) & 1;
        g.c = (packed >> 6) & 1;
    } else {
        g.a = WordOf(s, 8, 0, 0) & 1;
        g.b = WordOf(s, 8, 1, 0) & 1;
        g.c = WordOf(s, 8, 2, 0) & 1;
    }
    return g;
}

double Channel1Volts(const InstrumentState& s, double input)
{
    const Channel1Gain g = CurrentChannelGain(s);
    const double aux = BipolarVolts(WordOf(s, 11, 0, 32768));
    return std::pow(10.0, g.b + g.c) * (std::pow(10.0, g.a) * input + aux);
}

double CurrentOutputVolts(const InstrumentState& s, double anodicAmps)
{
    return Channel1Volts(s, anodicAmps * std::pow(10.0, CurrentChannelGain(s).range));
}

constexpr double kChannel2TestOhms = 1000.0;

// Channel 2 reads the second output through its 1 kohm test resistor, the cell switch
// aside: the range code c of command 121 has a feedback of 10^(c + 1) ohm, each stage of
// 122 a x10.
double Channel2TestVolts(const InstrumentState& s)
{
    const double amps = BipolarVolts(WordOf(s, 5, 0, 32768)) / kChannel2TestOhms;
    int stages = 0;
    for (size_t k = 0; k < 3; ++k) stages += WordOf(s, 122, k, 0) & 1;
    return amps * std::pow(10.0, WordOf(s, 121, 0, 1) + 1 + stages);
}

double TestCircuitVolts(const InstrumentState& s, int channel)
{
    if (channel == 0 && s.Later(40, 41)) return BipolarVolts(WordOf(s, 4, 0, 32768));
    if (channel == 2) return Channel2TestVolts(s);
    if (s.cellOn) return 0.0;
    switch (channel) {
    case 0: return CurrentOutputVolts(s, AppliedPotential(s) / kDummyCellOhms);
    case 3: return -AppliedPotential(s);
    case 9: {
        // On the fine potential ranges the monitor reads through the x10 stages B and C.
        const Channel1Gain g = CurrentChannelGain(s);
        const double stages = WordOf(s, 74, 0, 1) >= 2 ? std::pow(10.0, g.b + g.c) : 1.0;
        return -AppliedPotential(s) * stages;
    }
    case 10: return -AppliedPotential(s); // channel 2's potential input
    default: return 0.0;
    }
}

CcTestReadings CcTest(const InstrumentState& s, uint16_t e1Word)
{
    // The integrator charges the test capacitor from E1 and is read before and after: the
    // two readings lie 5 V apart per volt of E1, centred on 0 V.
    const double e = (e1Word - 32768.0) * ScanStep(WordOf(s, 74, 0, 1));
    return {s.CodeOfVolts(0, 2.5 * e), s.CodeOfVolts(0, -2.5 * e)};
}

double CellResistor::Advance(double e, double)
{
    m_mean = 0.5 * (m_e + e);
    m_e = e;
    return (e - m_openCircuit) / m_ohms;
}

LeadCurrent DriveCell(const InstrumentState& s, double from, double e, double dt, bool sweep)
{
    if (!s.cell) return {};
    if (!s.cellOn) return {e / kDummyCellOhms, 0.5 * (from + e) / kDummyCellOhms};
    LeadCurrent i;
    i.end = sweep ? s.cell->SweepTo(e, dt) : s.cell->Advance(e, dt);
    i.mean = s.cell->MeanCurrent();
    return i;
}

double CellCurrent(const InstrumentState& s, double e, double dt)
{
    return DriveCell(s, e, e, dt).end;
}

void StartCellAt(const InstrumentState& s, double e)
{
    if (s.cell && s.cellOn) s.cell->Advance(e, 0);
}

void CellModel::KeepUp(bool on, double e, double now)
{
    const double owed = (now - m_keptAt) - (m_driven - m_drivenAtKeep);
    if (owed > 0) {
        if (on) Hold(e, owed);
        else Disconnected(owed);
    }
    m_keptAt = now;
    m_drivenAtKeep = m_driven;
}

double RestPotentialOf(const InstrumentState& s) { return s.cell ? s.cell->RestPotential() : 0.0; }
double OpenCircuitOf(const InstrumentState& s)
{
    return s.cell ? s.cell->OpenCircuitPotential() : 0.0;
}

std::shared_ptr<CellRedox> CoupleOf(const InstrumentState& s)
{
    CellRedox* couple = s.cell ? s.cell->Couple() : nullptr;
    return couple ? std::shared_ptr<CellRedox>(s.cell, couple) : nullptr;
}

double CellResistor::ChannelVolts(const InstrumentState& s, int channel, double) const
{
    const double e = s.cellOn ? AppliedPotential(s) : CellOffPotential(s, m_openCircuit);
    // clang-format off
    switch (channel) {
    case 0: // channel 1: v = I / S (or -E after command 48), the offset after stage A
        if (s.Later(48, 47)) return Channel1Volts(s, -e);
        return CurrentOutputVolts(s, s.cellOn ? (e - m_openCircuit) / m_ohms : AppliedPotential(s) / kDummyCellOhms);
    case 3: case 9: return -e; // potential inputs read -E
    case 10: {
        const int stages = (WordOf(s, 123, 0, 0) & 1) + (WordOf(s, 123, 1, 0) & 1) +
                           (WordOf(s, 123, 2, 0) & 1);
        return -e * std::pow(10.0, stages);
    }
    default: return 0.0;
    }
    // clang-format on
}
