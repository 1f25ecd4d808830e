// The battery-test layout of chronopotentiometry: the switches between discharge and charge
// found from the potential (or the sign of a recorded current), running capacities and
// energies per point, and the two summary tables.
#include "datafile/ListingWriter.h"
#include "platform/NumericCast.h"

#include <algorithm>
#include <cmath>
#include <vector>

// Turns a constant-current potential record into a battery listing. BatteryPrepare sets up one
// SBattery, BatteryPoint is then called for each written point in rising order, and BatterySummary
// prints two tables from the collected records and frees the state. Time, capacity and energy run
// on from call to call in that shared state, so skipping or repeating a point shifts the lines
// after it. Phase 0 is discharge with negative current, phase 1 is charge with positive current,
// and a cycle ends when a discharge ends.
struct SListingWriter::SBattery {
    int phase = 0;
    long step = 1, cycle = 1;
    double I = 0, T = 0, E = 0, Qc = 0, Qd = 0, Wc = 0, Wd = 0, R = 0;
    // Hh and Hl are the hold lines written after a charge and after a discharge; h counts the hold
    // currents used so far and is not reset between switches.
    long Hh = 0, Hl = 0, h = 0;
    struct Record {
        double time, potential;
        long step, cycle;
        double current, Qc, Qd, Wc, Wd, rate;
    };
    std::vector<Record> records; // records[0] unused
    size_t capacity = 0;
};

void SListingWriter::BatteryPrepare()
{
    delete m_pBattery;
    m_pBattery = new SBattery;
    SBattery& b = *m_pBattery;
    b.phase = int(vnk::TruncWithin2e9(d.m_fInitPN));
    // Discharge current is kept negative, so Qd and Wd grow downwards. A phase other than 0 or 1
    // gets no current, no switch test and no sums.
    b.I = b.phase == 0 ? -double(d.m_fCurrent) : b.phase == 1 ? double(d.m_fAnodicCurrent) : 0.0;
    const double si = d.m_fSampleInterval;
    if (L.m_bHoldCurrents && si > 0) {
        // The 0.1 keeps a quotient such as 2.9999 from being cut to 2 when three intervals were
        // meant.
        b.Hh = std::max<long>(0, vnk::TruncWithin2e9(d.m_afStepTime[2] / si + 0.1));
        b.Hl = std::max<long>(0, vnk::TruncWithin2e9(d.m_afStepTime[3] / si + 0.1));
    }
    // Five percent and five records of room: 100 segments give 105 + 5 = 110. The test in
    // BatteryPoint allows size up to capacity + 1 because the unused record 0 is counted too.
    b.capacity =
        size_t(std::clamp<long>(vnk::TruncWithin2e9(d.m_fSegments), 0, 1000000) * 105 / 100 + 5);
    b.records.reserve(std::min<size_t>(b.capacity, 4096));
    b.records.push_back({});
}

bool SListingWriter::BatteryPoint(long i)
{
    SBattery& b = *m_pBattery;
    const double si = d.m_fSampleInterval;
    const double lowE = d.m_fLowE, highE = d.m_fHighE;
    const long nn = n();
    if (i > 0 && si != 0) b.R = (double(Y(i)) - Y(i - 1)) / si;

    auto writeLine = [&] {
        line = F(float(b.T), 3);
        Col(F(float(b.E), 4));
        Col(F(float(b.step), 0));
        Col(F(float(b.cycle), 0));
        Col(CDataListDlg::FormatExp(float(b.I), 3));
        Col(EFull(float(b.Qc)));
        Col(EFull(float(b.Qd)));
        Col(EFull(float(b.Wc)));
        Col(EFull(float(b.Wd)));
        Col(FSig(float(b.R)));
        Emit();
    };

    // Switch test.
    bool sw = false;
    if (b.phase == 0 || b.phase == 1) {
        if (L.m_bSecondChannel) {
            // The recorded current lies in the second block of Y. A switch needs the sign opposite
            // to the running phase, so a zero current alone does not cause one; the last point
            // counts as a switch regardless.
            const double c = Y(nn + i);
            const bool pos = L.m_bCathodicPositive != 0;
            sw = i == nn - 1 || (b.phase == 0 ? (pos ? c < 0 : c > 0) : (pos ? c > 0 : c < 0));
        } else {
            const long C = L.m_fmt.nComparePoints;
            const double st = i >= 1 ? double(Y(i)) - Y(i - 1) : 0.0;
            double dk[8];
            for (int k = 0; k < 8; ++k) {
                // Near the start, where i <= k, the first point stands in for the missing history,
                // which keeps the index from going below zero.
                if (i <= k && !(k == 0 && i > 0)) dk[k] = double(Y(0)) - lowE;
                else dk[k] = b.phase == 0 ? double(Y(i - k)) - lowE : highE - Y(i - k);
            }
            if (i == 0) dk[0] = double(Y(0)) - lowE;
            double s7 = 0;
            for (int k = 1; k <= 7; ++k) s7 += dk[k];
            const bool F = b.phase == 0 ? (dk[7] - dk[1]) / 4 > dk[0] : (dk[1] - dk[7]) / 4 > dk[0];
            // True when the potential moves away from the limit of the running phase, that is, up
            // in discharge and down in charge.
            const bool toward = b.phase == 0 ? st > 0 : st < 0;
            sw = i == nn - 1;
            if (!sw && i >= 1) {
                // The last condition compares the new distance with the sum of the seven before
                // it. With seven distances of 0.01 V the threshold is 0.07 / 4 = 0.0175, so a jump
                // to 0.05 V above lowE ends the discharge; far from the limit, at 0.5 V each, the
                // threshold of 0.875 V ignores small reversals.
                sw = (st < 0 && F && dk[2] > 1.5 * dk[1]) ||
                     (toward && F && dk[0] > s7 / 10 && dk[2] > 2 * dk[1]) ||
                     (toward && dk[0] > s7 / 4);
            }
            // Slower test for a reversal: one step must outweigh the opposite drift over the C - 1
            // intervals before it. A fall of 0.005 V followed by a single rise of 0.01 V ends a
            // discharge. Requiring i > C keeps Y(i - C) inside the data.
            if (!sw && C > 10 && i > C) {
                const double a = st, bb = double(Y(i - 1)) - Y(i - C);
                sw = b.phase == 0 ? (a > 0 && bb < 0 && -bb < a) : (a < 0 && bb > 0 && bb < -a);
            }
        }
    }

    if (sw && b.records.size() < b.capacity + 1) {
        const bool toCharge = b.phase == 0;
        const long holds = toCharge ? b.Hl : b.Hh;
        for (long k = 0; k < holds; ++k) {
            b.T += si;
            // Hold currents follow the nn potentials in Y. Only their magnitude is used; the sign
            // comes from the phase that has just ended.
            const double hold = std::fabs(double(Y(nn + b.h)));
            b.I = toCharge ? -hold : hold;
            b.E = toCharge ? lowE : highE;
            if (toCharge) {
                b.Qd += b.I * si / 3600;
                b.Wd += b.I * b.E * si / 3600;
            } else {
                b.Qc += b.I * si / 3600;
                b.Wc += b.I * b.E * si / 3600;
            }
            b.R = 0;
            writeLine();
            ++b.h;
        }
        // The record takes the potential of the line written last (a hold line's limit).
        double potential = b.E;
        auto snap = [&](double limit) {
            if (std::fabs(potential - limit) < 0.02) potential = limit;
        };
        if (toCharge) {
            snap(lowE);
            snap(highE);
        } else {
            snap(highE);
            snap(lowE);
        }
        // This reference into the vector is used up before push_back, which may move the elements
        // and leave it dangling.
        const SBattery::Record& prev = b.records.back();
        const size_t k = b.records.size();
        double rate = 0;
        if (k == 1) rate = b.T != 0 ? (potential - Y(0)) / b.T : 0;
        else if (b.T != prev.time) rate = (potential - prev.potential) / (b.T - prev.time);
        // Stored before the resets below, so the record carries the totals of the phase that
        // ended.
        b.records.push_back({b.T, potential, b.step, b.cycle, b.I, b.Qc, b.Qd, b.Wc, b.Wd, rate});
        ++b.step;
        if (toCharge) {
            ++b.cycle;
            b.I = d.m_fAnodicCurrent;
            b.phase = 1;
            // A new cycle starts with charge, so all totals restart here. After a charge only the
            // discharge totals are cleared, so the record at the end of the discharge holds both
            // halves of the cycle.
            b.Qc = b.Qd = b.Wc = b.Wd = 0;
        } else {
            b.I = -double(d.m_fCurrent);
            b.phase = 0;
            b.Qd = b.Wd = 0;
        }
    }
    // With hold currents the hold lines replace the switching point, which adds no line or charge
    // of its own. Otherwise the point goes on and is counted in the phase just begun.
    if (L.m_bHoldCurrents && sw) return true;
    if (b.phase == 0) {
        b.Qd += -double(d.m_fCurrent) * si / 3600;
        b.Wd += -double(d.m_fCurrent) * Y(i) * si / 3600;
    } else if (b.phase == 1) {
        b.Qc += double(d.m_fAnodicCurrent) * si / 3600;
        b.Wc += double(d.m_fAnodicCurrent) * Y(i) * si / 3600;
    }
    b.T += si;
    b.E = Y(i);
    writeLine();
    return true;
}

void SListingWriter::BatterySummary()
{
    SBattery& b = *m_pBattery;
    const long m = long(b.records.size()) - 1;
    auto cell = [&](double v) { return v == 0 ? std::string() : EFull(float(v)); };
    // The absolute value drops the minus sign of the discharge totals; a zero on either side
    // leaves the cell blank instead of dividing.
    auto ratio = [&](double a, double c) {
        return a != 0 && c != 0 ? FSig(float(std::fabs(a / c))) : std::string();
    };
    Emit();
    Emit();
    Emit("Summary:");
    Emit("Time/sec, Potential/V, Step, Cycle, Current/A, Charge Capacity (Ah), Discharge "
         "Capacity (Ah), Charge Energy (Wh), Discharge Energy (Wh), dV/dt(V/s), dt/dV(s/V)");
    for (long k = 1; k <= m; ++k) {
        const auto& r = b.records[size_t(k)];
        line = F(float(r.time), 3);
        Col(F(float(r.potential), 4));
        Col(F(float(r.step), 0));
        Col(F(float(r.cycle), 0));
        Col(CDataListDlg::FormatExp(float(r.current), 3));
        Col(EFull(float(r.Qc)));
        Col(EFull(float(r.Qd)));
        Col(EFull(float(r.Wc)));
        Col(EFull(float(r.Wd)));
        Col(FSig(float(r.rate)));
        Col(FSig(float(r.rate != 0 ? 1 / r.rate : 0)));
        Emit();
    }
    Emit();
    Emit();
    Emit("Summary:");
    Emit("Cycle, Charge Capacity (Ah), Discharge Capacity (Ah), Chrg_Q/Dis_Q, Charge Energy (Wh), "
         "Discharge Energy (Wh), Chrg_Wh/Dis_Wh, Chrg_E(V), Dis_E(V) ");
    long lastWritten = 0;
    for (long k = 1; k < m; ++k) {
        const auto& r = b.records[size_t(k)];
        // Only the last record of each cycle gives a row. Starting with discharge, record 1 closes
        // cycle 1 with no charge capacity, and records 2 and 3 are the charge and discharge of
        // cycle 2, so record 3 gives its row.
        if (r.cycle == b.records[size_t(k + 1)].cycle) continue;
        line = F(float(r.cycle), 0);
        Col(cell(r.Qc));
        Col(cell(r.Qd));
        Col(ratio(r.Qc, r.Qd));
        Col(cell(r.Wc));
        Col(cell(r.Wd));
        Col(ratio(r.Wc, r.Wd));
        // The record before a discharge end is the charge end of the same cycle; k > 1 keeps the
        // unused record 0 out.
        Col(r.Qc != 0 && r.Qd != 0 && k > 1 ? FSig(float(b.records[size_t(k - 1)].potential))
                                            : std::string());
        Col(FSig(float(r.potential)));
        Emit();
        lastWritten = k;
    }
    if (m > 0 && lastWritten != m) {
        line = F(float(b.cycle), 0);
        Col(cell(b.Qc));
        Col(cell(b.Qd));
        Col(ratio(b.Qc, b.Qd));
        Col(cell(b.Wc));
        Col(cell(b.Wd));
        Col(ratio(b.Wc, b.Wd));
        // An equal cycle number means the last switch ended a charge, so its record gives the
        // charge potential and the present E the discharge one. Otherwise a new charge has begun
        // and has no discharge potential yet.
        if (b.cycle == b.records[size_t(m)].cycle) {
            Col(FSig(float(b.records[size_t(m)].potential)));
            Col(FSig(float(b.E)));
        } else {
            Col(FSig(float(b.E)));
            Col("");
        }
        Emit();
    }
    delete m_pBattery;
    m_pBattery = nullptr;
}

// Needed when WriteData returns at the Fourier table after BatteryPrepare, so that BatterySummary
// never frees the state. After a summary the pointer is null and the delete does nothing.
SListingWriter::~SListingWriter() { delete m_pBattery; }
