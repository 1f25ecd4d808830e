// Axis titles by technique, plot mode and data flags.
#include "GraphTestSupport.h"

#include <functional>
#include <string>

namespace {

// One row of the table: a graph state and the four strings it must lead to. All four are compared
// for every row, so a new row has to state the units as well as the titles.
struct TitleCase {
    // Shows up in the failure message, so it should tell the rows apart by the flag or mode that
    // matters.
    const char* name;
    // Runs on a newly constructed graph and may also write the global g_bCvTimeDisplay, so a row
    // is not limited to members of CGraph.
    std::function<void(CGraph&)> setup;
    const char* xTitle;
    // Matched character for character, as are the titles: ACV mode 4 expects " ohm" with a leading
    // space, where other rows expect "ohm".
    const char* xUnit;
    const char* yTitle;
    const char* yUnit;
};

// Changes the graph in place and returns the same one. Leaving out the mode writes plot mode 0
// instead of keeping the mode the graph had. No flags are touched, so a row sets its own beside
// this call.
CGraph& Tech(CGraph& g, int technique, int mode = 0)
{
    g.m_nTechnique = technique;
    g.m_nPlotMode = mode;
    return g;
}

} // namespace

// Adds nothing to its base, which the drawing fixtures share. The table test below writes a global
// that outlives any single CGraph.
class GraphTitles : public GraphGlobalsGuard {};

// Neighbouring rows often differ by one flag, to pin down which rule wins. For technique 0,
// m_abProcessed[5] alone turns Current in A into Charge in C; with m_abProcessed[0] also set, the
// derivative of the integral is a current again. Likewise m_bSimulation brings back Potential in V
// although the time display is on. When a rule changes, look at such rows together.
TEST_F(GraphTitles, TitlesByTechniqueModeAndFlags)
{
    // clang-format off
    const TitleCase cases[] = {
        {"CV defaults", [](CGraph& g) { Tech(g, 0); }, "Potential", "V", "Current", "A"},
        {"CV against time", [](CGraph& g) { Tech(g, 0); g_bCvTimeDisplay = 1; },
         "Time", "sec", "Current", "A"},
        {"simulated CV ignores time display",
         [](CGraph& g) { Tech(g, 0); g_bCvTimeDisplay = 1; g.m_bSimulation = 1; },
         "Potential", "V", "Current", "A"},
        {"reference electrode",
         [](CGraph& g) { Tech(g, 0); g.m_bRefElectrode = 1; g.m_strRefElectrode = "Ag/AgCl"; },
         "Potential", "V vs Ag/AgCl", "Current", "A"},
        {"empty reference electrode name", [](CGraph& g) { Tech(g, 0); g.m_bRefElectrode = 1; },
         "Potential", "V", "Current", "A"},
        {"current density", [](CGraph& g) { Tech(g, 6); g.m_bCurrentDensity = 1; },
         "Potential", "V", "Current Density", "(A/cm^2)"},
        {"CV integral", [](CGraph& g) { Tech(g, 0); g.m_abProcessed[5] = 1; },
         "Potential", "V", "Charge", "C"},
        {"integral then derivative",
         [](CGraph& g) { Tech(g, 0); g.m_abProcessed[5] = 1; g.m_abProcessed[0] = 1; },
         "Potential", "V", "Current", "A"},
        {"DPV derivative", [](CGraph& g) { Tech(g, 6); g.m_abProcessed[0] = 1; },
         "Potential", "V", "Derivative", "A/V"},
        {"CA 3rd derivative", [](CGraph& g) { Tech(g, 4); g.m_abProcessed[2] = 1; },
         "Time", "sec", "3rd Derivative", ""},
        {"PSA integral", [](CGraph& g) { Tech(g, 16); g.m_abProcessed[5] = 1; },
         "Time", "sec", "Time", "s"},
        {"SECM integral", [](CGraph& g) { Tech(g, 23); g.m_abProcessed[5] = 1; },
         "Distance", "um", "Integral", ""},
        {"semi-integral", [](CGraph& g) { Tech(g, 8); g.m_abProcessed[6] = 1; },
         "Potential", "V", "Semi Integral", ""},
        {"CPCR mode 3", [](CGraph& g) { Tech(g, 21, 3); }, "Current", "A", "Potential", "V"},
        {"CPCR mode 4", [](CGraph& g) { Tech(g, 21, 4); }, "Current", "A", "Power", "Watt"},
        {"CP mode 3 with current density",
         [](CGraph& g) { Tech(g, 15, 3); g.m_bCurrentDensity = 1; },
         "Charge Density", "(Q/cm^2)", "Potential", "V"},
        {"CP mode 2 with reference",
         [](CGraph& g) { Tech(g, 15, 2); g.m_bRefElectrode = 1; g.m_strRefElectrode = "SCE"; },
         "Potential", "V vs SCE", "dt/dE (s/V)", ""},
        {"CP mode 0 with reference",
         [](CGraph& g) { Tech(g, 15, 0); g.m_bRefElectrode = 1; g.m_strRefElectrode = "SCE"; },
         "Time", "sec", "Potential", "V vs SCE"},
        {"PSC height", [](CGraph& g) { Tech(g, 25); g.m_nProbeQuantity = 2; },
         "Distance", "um", "Height", "um"},
        {"PSC impedance mode 4", [](CGraph& g) { Tech(g, 25, 4); g.m_nProbeQuantity = 3; },
         "Distance", "um", "Z\"", "ohm"},
        {"PSC impedance mode 7 is not settled",
         [](CGraph& g) { Tech(g, 25, 7); g.m_nProbeQuantity = 3; },
         "Distance", "um", "Current", "A"},
        {"PAC negated", [](CGraph& g) { Tech(g, 24); g.m_bNegateCurrent = 1; },
         "Distance", "um", "-Current", "A"},
        // FT A.C. voltammetry's spectrum is its plot mode 15, "Spectrum", of frequencies; its
        // mode 11, "5th Harmonic", is a current against potential as the other harmonics.
        {"FTACV spectrum", [](CGraph& g) { Tech(g, 41, 15); },
         "Frequency", "Hz", "FT Coefficient", "A"},
        {"FTACV 5th harmonic", [](CGraph& g) { Tech(g, 41, 11); },
         "Potential", "V", "Current", "A"},
        {"PAC dimensionless", [](CGraph& g) { Tech(g, 24); g.m_bDimensionless = 1; },
         "Dimensionless Distance", "", "Dimensionless Current", ""},
        {"LSV power density", [](CGraph& g) { Tech(g, 1, 10); g.m_bCurrentDensity = 1; },
         "Potential", "V", "Power Density", "(W/cm^2)"},
        {"CV Fourier spectrum", [](CGraph& g) { Tech(g, 0); g.m_bFourierSpectrum = 1; },
         "Frequency", "Hz", "log (FT Coefficient)", ""},
        {"Fourier imaginary part",
         [](CGraph& g) {
             Tech(g, 0);
             // This flag alone gives Frequency and log (FT Coefficient), as the row before
             // expects; the three settings that follow move both titles away from that.
             g.m_bFourierSpectrum = 1;
             // Changes the X side: FT Component in (1/V) instead of Frequency in Hz.
             g.m_nFtXQuantity = 2;
             // The row before leaves this field as constructed and expects a log title; with 0 the
             // expected title has no log.
             g.m_nFtYScale = 0;
             // Selects the part of the coefficient named in the Y title, here Imag.
             g.m_nFtComponent = 2;
         },
         "FT Component", "(1/V)", "FT Imag Coefficient", ""},
        {"IMP Nyquist", [](CGraph& g) { Tech(g, 14, 0); }, "Z'", "ohm", "-Z\"", "ohm"},
        {"IMP mode 10", [](CGraph& g) { Tech(g, 14, 10); }, "Z\" / w", "", "Z'", "ohm"},
        {"IMP mode 51", [](CGraph& g) { Tech(g, 14, 51); }, "log (Freq/Hz)", "", "-Z \"/ ohm", ""},
        {"IMPT mode 50", [](CGraph& g) { Tech(g, 17, 50); }, "Time", "sec", "Z' / ohm", ""},
        {"IMPE mode 51", [](CGraph& g) { Tech(g, 28, 51); }, "Potential", "V", "log -Z\"/ohm", ""},
        {"IMPE mode 17", [](CGraph& g) { Tech(g, 28, 17); }, "Potential", "V", "1/(Cs*Cs)", "F^-2"},
        {"IMPT mode 17 is for IMPE only", [](CGraph& g) { Tech(g, 17, 17); },
         "Time", "sec", "Current", "A"},
        {"Tafel mode 0 with current density",
         [](CGraph& g) { Tech(g, 3, 0); g.m_bCurrentDensity = 1; },
         "Potential", "V", "log(Current Density)", ""},
        {"ACV mode 4", [](CGraph& g) { Tech(g, 9, 4); }, "Potential", "V", "Resistance", " ohm"},
        {"ACV mode 7 with QCM", [](CGraph& g) { Tech(g, 9, 7); g.m_bQcmData = 1; },
         "Potential", "V", "Delta Freq", "Hz"},
        {"CV second electrode stops the modes", [](CGraph& g) { Tech(g, 0, 8); g.m_bSecondElectrode = 1; },
         "Potential", "V", "Current", "A"},
        {"CV QCM clears the second electrode",
         [](CGraph& g) { Tech(g, 0, 8); g.m_bSecondElectrode = 1; g.m_bQcmData = 1; },
         "Potential", "V", "Resistance", "ohm"},
        {"i-t mode 1 with aux and QCM",
         [](CGraph& g) { Tech(g, 11, 1); g.m_bAuxVoltage = 1; g.m_bQcmData = 1; },
         "Time", "sec", "Voltage", "V"},
        {"ECN both, mode 5", [](CGraph& g) { Tech(g, 37, 5); g.m_nNoiseMode = 2; },
         "log Freq", "Hz", "log Z", "ohm"},
        {"ECN potential, mode 1", [](CGraph& g) { Tech(g, 37, 1); g.m_nNoiseMode = 1; },
         "log Freq", "Hz", "log E", "V"},
        {"OCPT mode 2", [](CGraph& g) { Tech(g, 26, 2); }, "Potential", "V", "dt/dE (s/V)", ""},
        {"SSF voltage", [](CGraph& g) { Tech(g, 27, 3); g.m_bSsfVoltage = 1; },
         "Time", "sec", "Voltage", "V"},
        {"concentration profile", [](CGraph& g) { Tech(g, 0); g.m_bConcentrationProfile = 1; },
         "Relative Distance", "", "Relative Concentration", ""},
        {"panel: CV mode 9 with QCM",
         [](CGraph& g) { Tech(g, 0, 9); g.m_nTitleSet = 3; g.m_bQcmData = 1; },
         "Potential", "V", "Resistance", "ohm"},
        {"panel: CV mode 5 with aux",
         [](CGraph& g) { Tech(g, 0, 5); g.m_nTitleSet = 3; g.m_bAuxVoltage = 1; },
         "Potential", "V", "Charge", "C"},
        {"panel: no processing rules",
         [](CGraph& g) { Tech(g, 0, 0); g.m_nTitleSet = 3; g.m_abProcessed[5] = 1; },
         "Potential", "V", "Current", "A"},
        {"panel: CP mode 9 without channels", [](CGraph& g) { Tech(g, 15, 9); g.m_nTitleSet = 3; },
         "Time", "sec", "Delta Freq", "Hz"},
        {"panel: ECN mode 5", [](CGraph& g) { Tech(g, 37, 5); g.m_nTitleSet = 3; },
         "Time", "sec", "Z", "ohm"},
    };
    // clang-format on
    for (const TitleCase& c : cases) {
        // The expectations below do not stop the test, so one run reports every failing row, each
        // under its own name.
        SCOPED_TRACE(c.name);
        // Must come before setup, which may switch it on. A new CGraph does not clear a global:
        // without this line the value 1 from the simulated CV row would reach the reference
        // electrode row, also technique 0, and give Time in sec instead of Potential.
        g_bCvTimeDisplay = 0;
        // A graph for each row, because both setup and SetAxisTitles change its members; a shared
        // one would carry flags from row to row.
        CGraph g;
        c.setup(g);
        // No axis is drawn here, so title and unit are still separate strings. After the axes are
        // drawn, the CV plot test finds them joined in m_strXTitle as "Potential / V".
        g.SetAxisTitles();
        EXPECT_EQ(c.xTitle, g.m_strXTitle);
        EXPECT_EQ(c.xUnit, g.m_strXUnit);
        EXPECT_EQ(c.yTitle, g.m_strYTitle);
        EXPECT_EQ(c.yUnit, g.m_strYUnit);
    }
}

// The table sees this rule only through the titles: at mode 8 the second electrode alone leaves
// Current in A, while QCM data added to it give Resistance in ohm. Here the flag itself is
// checked.
TEST_F(GraphTitles, QcmDataClearTheSecondElectrodeFlagOfCv)
{
    CGraph g;
    // Mode 0, where the table uses mode 8, so the clearing is shown not to depend on that mode.
    Tech(g, 0, 0);
    g.m_bQcmData = 1;
    g.m_bSecondElectrode = 1;
    // Besides writing the titles, this call changes one of its own inputs, so code that reads
    // m_bSecondElectrode afterwards gets the cleared value. Both flags have to be set before it.
    g.SetAxisTitles();
    EXPECT_EQ(0, g.m_bSecondElectrode);
}
