#include "InstrumentState.h"

#include "CellModel.h"

#include <algorithm>
#include <cmath>

uint16_t InstrumentState::AdcCode(int channel) const
{
    const double volts = cell ? cell->ChannelVolts(*this, channel, 0.0) : 0.0;
    const double code = 32768.0 + adcOffsetCodes + volts * 32768.0 / 10.0;
    return uint16_t(std::clamp(std::lround(code), 0L, 65535L));
}
