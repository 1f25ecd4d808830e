/*
 * Turns the last words of the instrument's commands into electrode 2's potential and output volts,
 * and adds the current collected from electrode 1 to the electrode's own response.
 */
#include "SecondElectrode.h"
#include "PhysicalConstants.h"

#include "InstrumentState.h"
#include "link/InstrumentProtocol.h"

#include <algorithm>
#include <cmath>

using namespace vnk::protocol;

double SecondElectrodeDacPotential(const InstrumentState& st)
{
    const double decoded =
        (LastWord(st, 5, 0, 32768) - 32768.0) * kDacFullScaleVolts * kDacOutputGain / 32767.0;
    return LastWord(st, 5, 1, 0) == 1 ? decoded : -decoded;
}

double SecondElectrodePotential(const InstrumentState& st, double e1)
{
    const double own = SecondElectrodeDacPotential(st);
    if ((LastWord(st, 86, 0, 0) & 1) || (LastWord(st, 87, 0, 0) & 1)) return e1 + own;
    return own;
}

double SecondCurrentVolts(const InstrumentState& st, double anodicAmps)
{
    const int code = LastWord(st, 121, 0, 0) & 15;
    const int stages = (LastWord(st, 122, 0, 0) & 1) + (LastWord(st, 122, 1, 0) & 1) +
                       (LastWord(st, 122, 2, 0) & 1);
    // Code 2 with one stage on gives 10^4 V/A, so 10 uA reads 0.1 V.
    return anodicAmps * std::pow(10.0, code + 1 + stages);
}

SecondElectrode::SecondElectrode(const RedoxOptions& o, double e) : m_cell(o), m_o(o)
{
    m_cell.Reset(e);
}

double SecondElectrode::Advance(double e, double dt, double generatorFaradaic)
{
    const double own = m_cell.Advance(e, dt);
    const double f = phys::NFOverRT(m_o.n, m_o.tempC);
    // Reduced share at e: one half at E0, towards 1 below it. The clamp keeps exp from
    // overflowing.
    const double reducing = 1.0 / (1.0 + std::exp(std::clamp(f * (e - m_o.e0), -200.0, 200.0)));
    // What electrode 1 oxidised arrives as the oxidised form, and the other way round.
    const double share = generatorFaradaic > 0 ? reducing : 1.0 - reducing;
    // With collection 0.3 and e far below E0, +10 uA at electrode 1 adds about -3 uA here.
    return own - m_o.collection * generatorFaradaic * share;
}
