// Parameter dialogs of the sweep-step functions, the linear variable differential
// transformer and the sampling scheme. Rows are in exchange order.
#include "params/ui/ParamDialogRegistry.h"

#include <cstdio>

namespace paramdlg {

using namespace paramrows;

namespace {

// Sequences 1, 3, ... 11 are sweeps, 2, 4, ... 12 steps; element k of each array belongs to
// the k-th sweep or the k-th step.
struct SsfIds {
    int initE, finalE, scanRate, stepE, stepTime;
};
const SsfIds kSsfIds[6] = {
    {1070, 1071, 351, 1076, 1072}, {1073, 1074, 352, 1077, 1075}, {1078, 1079, 353, 1080, 1081},
    {1082, 1083, 354, 1084, 1085}, {1086, 1087, 355, 1088, 1089}, {1090, 1091, 356, 1092, 1093},
};

std::string SweepBox(int k)
{
    // The seventh sequence's caption has no colon.
    char text[32];
    std::snprintf(text, sizeof text, k == 3 ? "Sequence %d Sweep" : "Sequence %d: Sweep",
                  2 * k + 1);
    return text;
}

std::string StepBox(int k)
{
    char text[32];
    std::snprintf(text, sizeof text, "Sequence %d: Step", 2 * k + 2);
    return text;
}

// Place in the form: sequence by sequence, Init E, Final E and Scan Rate in a sweep's box,
// Step E and Step Time in a step's.
int SsfRank(int sequence, int position) { return 100 * sequence + position; }

std::vector<R> SsfRows()
{
    std::vector<R> rows;
    for (int k = 0; k < 6; ++k)
        rows.push_back(ElemEdit(kSsfIds[k].finalE, "Final E (V)", &P::m_fSweepFinalE, k, -10, 10)
                           .Unit("V")
                           .In(SweepBox(k))
                           .Rank(SsfRank(2 * k + 1, 1)));
    for (int k = 0; k < 6; ++k)
        rows.push_back(ElemEdit(kSsfIds[k].initE, "Init E (V)", &P::m_fSweepInitE, k, -10, 10)
                           .Unit("V")
                           .In(SweepBox(k))
                           .Rank(SsfRank(2 * k + 1, 0)));
    for (int k = 0; k < 6; ++k)
        rows.push_back(ElemEdit(kSsfIds[k].stepE, "Step E (V)", &P::m_fStepE, k, -10, 10)
                           .Unit("V")
                           .In(StepBox(k))
                           .Rank(SsfRank(2 * k + 2, 0)));
    for (int k = 0; k < 6; ++k)
        rows.push_back(ElemEdit(kSsfIds[k].stepTime, "Step Time (s)", &P::m_fStepTime, k, 0, 10000)
                           .Unit("s")
                           .In(StepBox(k))
                           .Rank(SsfRank(2 * k + 2, 1)));
    for (int k = 0; k < 6; ++k)
        rows.push_back(
            ElemEdit(kSsfIds[k].scanRate, "Scan Rate (V/s)", &P::m_fSweepScanRate, k, 0.0001, 50)
                .Unit("V/s")
                .In(SweepBox(k))
                .Rank(SsfRank(2 * k + 1, 2)));
    rows.push_back(R::Float(134, "Init E (V)", &P::m_fInitE, -10, 10).Unit("V"));
    rows.push_back(R::Float(139, "Quiet Time (S)", &P::m_fQuietTime, 0, 100000).Unit("s"));
    // The step sample interval lives in the run-time field.
    rows.push_back(R::Float(1095, "Step S.I. (s)", &P::m_fRunTime, 0.0001, 1).Unit("s"));
    rows.push_back(R::Float(1094, "Sweep S.I. (V)", &P::m_fSampleInterval, 0.001, 0.05).Unit("V"));
    rows.push_back(Sensitivity("Sensitivity (A/V)"));
    rows.push_back(AuxRecording("Aux Rec On if v<=0.2 and Step SI>=0.005"));
    return rows;
}

const std::vector<std::string> kGains = {"1", "10"};

// Position 0 is 1 A/V: thirteen decades, one more than the other dialogs' list.
const std::vector<std::string> kSchemeSensitivities = {
    "1.e-000", "1.e-001", "1.e-002", "1.e-003", "1.e-004", "1.e-005", "1.e-006",
    "1.e-007", "1.e-008", "1.e-009", "1.e-010", "1.e-011", "1.e-012",
};

} // namespace

void RegisterSchemeParamDialogs()
{
    Register(MakeTable(343, "Sweep-Step Function Parameters", SsfRows()));

    // clang-format off
    Register(MakeTable(780, "Linear Variable Diff Transformer Parameters", {
        Sensitivity(),
        R::Float(154, "&Amplitude (V)", &P::m_fAmplitude, 1, 4).Unit("V"),
        R::Float(157, "&Frequency (Hz)", &P::m_fFrequency, 100, 10000).Unit("Hz"),
        R::Float(158, "&Run Time (sec)", &P::m_fRunTime, 5, 10000).Unit("s"),
        R::Float(156, "&Sample Interval (sec)", &P::m_fPulsePeriod, 0.01, 5).Unit("s"),
    }));

    Register(MakeTable(728, "Sampling Scheme Parameters", {
        R::List(1524, "Gain 1", Elem(&P::m_nGainIndex, 1), kGains),
        R::List(1378, "Gain 0", Elem(&P::m_nGainIndex, 0), kGains),
        R::List(1525, "Gain 2", Elem(&P::m_nGainIndex, 2), kGains),
        R::List(1526, "Gain 3", Elem(&P::m_nGainIndex, 3), kGains),
        R::List(321, "Sensitivity (A/V)", &P::m_nSensIndex, kSchemeSensitivities).Unit("A/V"),
        R::Float(273, "Phase (degree)", &P::m_fPhase, 0, 360).Unit("degree"),
        R::Int(1530, "Number of Points", &P::m_nPoints, 16, 65536).Unit("points"),
        R::Float(138, "Sample Interval (sec)", &P::m_fTimeSampleInterval, 0.000001, 1).Unit("s"),
        R::Float(1529, "Signal Frequency (Hz)", &P::m_fFrequency, 0.00001, 2000000).Unit("Hz"),
        R::Check(1531, "Simulation", &P::m_bSimulation),
        R::List(1527, "Channel", &P::m_nChannel,
                {"Current", "Potentiai", "i1", "i2", "Eref", "Vext", "5", "6", "7", "8"}),
        R::Check(1263, "Internal Dummy Cell", &P::m_bDummyCell),
        InitE(),
        R::Float(154, "&Amplitude (V)", &P::m_fAmplitude, 0.0001, 1).Unit("V"),
    }));
    // clang-format on
}

} // namespace paramdlg
