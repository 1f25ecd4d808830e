// Series 24: series 23 with its own second CV and LSV dialogs, which swap electrodes 1 and 2 up
// to 25 V/s.
#include "series/SeriesFile.h"
#include "series/SeriesTwoChannel.h"

SeriesDescriptor BuildSeries24()
{
    SeriesDescriptor d = Series23();
    d.series = 24;
    d.model = 124;
    const Rule swapUpTo25 = rules::Custom("electrode swap up to 25 V/s", TechSet::All(),
                                          [](SeriesParams& p, RuleContext&) {
                                              if (p.m_bElectrode2 && p.m_fScanRate > 25.0f)
                                                  p.m_bSwapElectrodes = 0;
                                          });
    const struct {
        int32_t technique;
        int32_t second;
    } swapping[] = {{TECH_CV, 829}, {TECH_LSV, 830}};
    for (const auto& s : swapping) {
        DialogCase& c = twochannel::CaseOf(d, s.technique);
        c.dialog2 = s.second;
        c.second.push_back(bind::F(F_m_bSwapElectrodes).Late());
        c.after.push_back(swapUpTo25);
    }
    // No text of its own for code 5: its box comes up empty.
    d.warnings.erase(5);
    return d;
}
