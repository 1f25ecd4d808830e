// The second current channel's sensitivity and gain test: E2 steps over a 1 kohm dummy cell,
// read on channel 2 with every sensitivity and each gain stage, each factor against its band.
#include "run/CHardwareTestDlg.h"

#include "link/HeldCell.h"
#include "link/InstrumentProtocol.h"
#include "platform/Prompt.h"
#include "platform/TextFormat.h"
#include "platform/Ticks.h"

#include <cmath>

namespace {

constexpr float kSaturated = 9.45f; // a reading beyond this is repeated nearer zero

} // namespace

bool CHardwareTestDlg::Channel2Step(const char* caption, float p1, float p2, uint32_t waitMs,
                                    double d, double lo, double hi, const char* format,
                                    bool firstStep)
{
    // The first step repeats a saturated pair with smaller steps: E2 at +-2 mV, then E1.
    const float pairs[3][2] = {{p1, p2}, {-0.002f, 0.002f}, {0.0001f, 0.0041f}};
    float a1 = 0, a2 = 0;
    for (int k = 0; k < (firstStep ? 3 : 1); ++k) {
        auto set = [this, k](float e) { k == 2 ? SetE1(e) : SetE2(e); };
        set(pairs[k][0]);
        vnk::Sleep(waitMs);
        a1 = ReadI2();
        set(pairs[k][1]);
        vnk::Sleep(waitMs);
        a2 = ReadI2();
        if (std::fabs(a1) <= kSaturated && std::fabs(a2) <= kSaturated) break;
    }
    const double f = std::fabs(double(a2) - a1) / d;
    if (m_bBroken || (f >= lo && f <= hi)) return true;
    vnk::Prompt::MessageBox(vnk::FormatText(format, double(a1), double(a2), f), caption,
                            vnk::MB_OK);
    return false;
}

void CHardwareTestDlg::OnTestChannel2()
{
    if (!m_bHasChannel2) return;
    if (vnk::Prompt::MessageBox(
            "2nd channel sensitivity and gain test. Please connect a 1K ohm resistor dummy "
            "cell.\nDo you want to proceed?",
            "Info", vnk::MB_OKCANCEL | vnk::MB_ICONQUESTION) != vnk::IDOK)
        return;
    BeginAction();
    // A cell kept connected between runs goes to the internal dummy before the range and the
    // outputs change; the test connects its resistor itself.
    if (TakeCellOff()) SetPotentialRange(1);
    if (!m_bLinked) {
        ShowError(1);
        return;
    }
    ZeroOutputs();
    // What the test puts on the resistor it connects: 0 V, and the working electrode's two
    // steps when the first pair saturates.
    AskCellPotentials({0.0, 0.0001, 0.0041});
    SetTestFilters();
    ReadAdcCalibration();
    SetSensitivity(0), SetGains(0, 0, 0), SetSensitivity2(0), SetGains2(0, 0, 0);
    vnk::Sleep(20);
    SetSwitch(kCmdSwitch93, 1), SetSwitch(kCmdSwitch92, 1), SetSwitch(kCmdSwitch94, 1);

    bool ok = true;
    SetSensitivity2(5);
    ok &= Channel2Step("Sens Rf=1M", -0.0041f, -0.0001f, 200, 4, 0.75, 1.24,
                       "4V: A1=%.4f  A2=%.4f  s=%.3f   ", true);
    SetSensitivity2(4);
    ok &= Channel2Step("Sens Rf=100K", 0.0001f, 0.0401f, 100, 4, 0.95, 1.05,
                       "4V: A1=%.4f  A2=%.4f  s=%.3f  ");
    SetSensitivity2(3);
    ok &= Channel2Step("Sens Rf=10K", 0.0001f, 0.4001f, 100, 4, 0.975, 1.025,
                       "4V: A1=%.4f  A2=%.4f  s=%.3f  ");
    SetSensitivity2(2);
    ok &= Channel2Step("Sens Rf=1K", 0, 2.0f, 100, 2, 0.99, 1.01, "2V: A1=%.4f  A2=%.4f  s=%.3f  ");
    SetSensitivity2(1);
    ok &= Channel2Step("Sens Rf=100", 0, 2.0f, 100, 0.2, 0.95, 1.05,
                       "0.2V: A1=%.4f  A2=%.4f  s=%.3f  ");
    SetSensitivity2(0);
    SetGains2(0, 0, 1);
    ok &= Channel2Step("Sens Rf=10", 0, 2.0f, 100, 0.2, 0.65, 1.35,
                       "0.2V: A1=%.4f  A2=%.4f  s=%.3f  ");
    SetGains2(1, 0, 0);
    SetSensitivity2(2);
    ok &= Channel2Step("Gain 0", 0.001f, 0.501f, 100, 5, 0.99, 1.01,
                       "5V: A1=%.4f  A2=%.4f  g=%.4f  ");
    SetGains2(0, 1, 0);
    ok &= Channel2Step("Gain 1", 0.001f, 0.501f, 100, 5, 0.99, 1.01,
                       "5V: A1=%.4f  A2=%.4f  g=%.4f  ");
    SetGains2(0, 0, 1);
    ok &= Channel2Step("Gain 2", 0.001f, 0.501f, 100, 5, 0.99, 1.01,
                       "5V: A1=%.4f  A2=%.4f  g=%.4f  ");

    SetE2(0);
    SetGains2(0, 0, 0);
    vnk::Sleep(10);
    SendCommand(kCmdCellOff);
    vnk::Sleep(10);
    m_nAdcInput = 0;
    SendCommand(kCmdAdcChannel);
    // An instrument that stopped answering: "Link failed." once, no verdict.
    if (m_bBroken || m_bLost) {
        ReportBrokenLink();
        return;
    }
    if (ok)
        vnk::Prompt::MessageBox("Channel 2 sens and gain test successful.", "CH 2 Test",
                                vnk::MB_OK);
}
