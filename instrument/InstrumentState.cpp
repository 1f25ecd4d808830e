/*
 * Turns voltages into the 16-bit codes the instrument's converter reports, with the scaling taken
 * from the host's latest setting words. AdcCode gets a voltage from the cell model, or from the
 * test circuit when no cell is set, and passes it through CodeOfVolts, which asks AdcFullScale for
 * the range.
 */
#include "InstrumentState.h"

#include "cells/CellResistor.h"

#include "CellModel.h"

#include <algorithm>
#include <cmath>

uint16_t InstrumentState::AdcCode(int channel) const
{
    const double volts =
        cell ? cell->ChannelVolts(*this, channel, 0.0) : TestCircuitVolts(*this, channel);
    return CodeOfVolts(channel, channel == 0 ? volts + currentOffsetFault : volts);
}

uint16_t InstrumentState::CodeOfVolts(int channel, double volts) const
{
    // With the default offset of 2 codes and a 10 V full scale, 5 V gives 32768 + 2 + 16384 =
    // 49154.
    const double code = 32768.0 + adcOffsetCodes + volts * 32768.0 / AdcFullScale(channel);
    return uint16_t(std::clamp(std::lround(code), 0L, 65535L));
}

double InstrumentState::AdcFullScale(int input) const
{
    // Inputs 2 (i2), 4 (EXT) and 10 (channel-2 potential) are read on converter channel 2.
    const size_t adc = (input == 2 || input == 4 || input == 10) ? 1 : 0;
    const auto it = lastWords.find(9);
    // Until a long enough command 9 frame arrives, the range is 10 V.
    if (it == lastWords.end() || it->second.size() <= adc) return 10.0;
    return it->second[adc] == 1 ? 10.0 : 2.5;
}

bool InstrumentState::Later(uint16_t a, uint16_t b) const
{
    const auto ia = frameOrder.find(a), ib = frameOrder.find(b);
    if (ia == frameOrder.end()) return false;
    return ib == frameOrder.end() || ia->second > ib->second;
}

uint16_t LastWord(const InstrumentState& st, uint16_t code, size_t i, uint16_t fallback)
{
    const auto it = st.lastWords.find(code);
    return (it == st.lastWords.end() || it->second.size() <= i) ? fallback : it->second[i];
}
