#include "link/CCellPanelEncoder.h"

#include "link/HeldCell.h"
#include "link/InstrumentCommand.h"
#include "link/InstrumentProtocol.h"
#include "link/LinkFrame.h"
#include "platform/Ticks.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
// The ranged form's potential step: the single-precision value just above 10 V / 32768.
constexpr float kRangedStep = 3.0517581e-4f;
constexpr double kPlainFullScale = 3.2768; // V at 32768 steps of 0.1 mV

// What a panel asks the cell to carry: the potentials of the electrodes it switches on.
void AskPanelPotentials(bool e1On, float e1, bool e2On, float e2, bool ownLayout)
{
    std::vector<double> asked;
    if (e1On) asked.push_back(e1);
    if (e2On) asked.push_back(e2);
    AskCellPotentials(asked, ownLayout);
}
} // namespace

CCellPanelEncoder::CCellPanelEncoder(Form form) : m_form(form) {}

int32_t& CCellPanelEncoder::SwitchWord(unsigned code)
{
    return m_wSwitch[(code - kCmdSwitch91) & 3];
}

int32_t CCellPanelEncoder::WordOf(unsigned code)
{
    switch (code) {
    case kCmdSensitivity: return m_wSensitivity;
    case kCmdScanDac: return m_wE1;
    case kCmdBiasDac: return m_wE2;
    case kCmdAdcRanges: return m_wAdcRange;
    case kCmdStirOn:
    case kCmdStirOff: return m_bStirActiveHigh ? 1 : 0;
    case kCmdCellOnAtPotential: return m_form == Form::Ranged ? m_wE1 : m_wE2;
    case kCmdPotentialRange: return m_wRange;
    case kCmdSwitch91:
    case kCmdSwitch92:
    case kCmdSwitch93:
    case kCmdSwitch94: return SwitchWord(code);
    default: return 0;
    }
}

void CCellPanelEncoder::SendCommand(unsigned code)
{
    m_link.m_nModel = m_nModel;
    m_bLinked = m_link.SingleHandshake();
    if (!m_bLinked) return;
    const uint16_t c = uint16_t(code);
    // Every code of these panels carries one parameter word at most.
    const CommandSender table =
        m_form == Form::Ranged ? CommandSender::CellPanelRanged : CommandSender::CellPanel;
    const int count = std::min(1, CommandWordCount(c, table));
    const int32_t word = WordOf(c);
    SendFrameBody(m_link, c, &word, count);
}

void CCellPanelEncoder::SleepMs(float ms)
{
    if (ms > 0) vnk::Sleep(uint32_t(std::ceil(double(ms))));
}

void CCellPanelEncoder::SetSwitch(unsigned code, int32_t on)
{
    SwitchWord(code) = on;
    SendCommand(code);
    SleepMs(3);
}

void CCellPanelEncoder::SetRangeWord(int32_t word)
{
    m_wRange = word;
    SendCommand(kCmdPotentialRange);
    SleepMs(3);
}

int32_t CCellPanelEncoder::PlainPotentialWord(float volts)
{
    return int32_t(double(volts) / kPlainFullScale * 32768.0 + 32768.0 + 0.01);
}

int32_t CCellPanelEncoder::RangedPotentialWord(float volts, bool opposite)
{
    const double steps = double(volts) / double(kRangedStep);
    const double word = (opposite ? 32768.0 - steps : steps + 32768.0) + 0.1;
    return word > 65535.0 ? 65535 : int32_t(word);
}

bool CCellPanelEncoder::CellOnPlain(bool e1On, float e1, bool e2On, float e2)
{
    // The model of this form has no potential range (its scan converter steps 0.1 mV), and
    // its second potential drives electrode 2.
    AskPanelPotentials(e1On, e1, e2On, e2, true);
    SwitchWord(kCmdSwitch93) = SwitchWord(kCmdSwitch94) = 1;
    SendCommand(kCmdSwitch94);
    if (!m_bLinked) return false;
    SendCommand(kCmdSwitch93);
    if (e1On) {
        m_wE1 = PlainPotentialWord(e1);
        SendCommand(kCmdScanDac);
        SwitchWord(kCmdSwitch91) = 1;
        SendCommand(kCmdSwitch91);
    }
    if (e2On) {
        SwitchWord(kCmdSwitch92) = 1;
        m_wE2 = PlainPotentialWord(e2);
        SendCommand(kCmdBiasDac);
        SendCommand(kCmdSwitch92);
    }
    return true;
}

bool CCellPanelEncoder::CellOnRanged(bool e1On, float e1, bool e2On, float e2)
{
    // The models of these panels step their scan converter 0.305 mV on a +-10 V scale, and
    // their second potential drives electrode 2: a layout of their own.
    AskPanelPotentials(e1On, e1, e2On, e2, true);
    SetSwitch(kCmdSwitch93, 1);
    if (!m_bLinked) return false;
    m_wSensitivity = 0;
    SendCommand(kCmdSensitivity);
    SleepMs(2);
    m_wAdcRange = 0;
    SendCommand(kCmdAdcRanges);
    SleepMs(2);
    SetSwitch(kCmdSwitch92, 1);
    SetRangeWord(1);
    if (e1On) {
        m_wE1 = RangedPotentialWord(e1, false);
        SendCommand(kCmdScanDac);
        SleepMs(3);
        SetSwitch(kCmdSwitch91, 1);
    }
    if (e2On) {
        SwitchWord(kCmdSwitch94) = 1;
        m_wE2 = RangedPotentialWord(e2, true);
        SendCommand(kCmdBiasDac);
        SleepMs(3);
        SetSwitch(kCmdSwitch94, 1);
    }
    return true;
}

void CCellPanelEncoder::CellOffRanged()
{
    SendCommand(kCmdCellOff);
    SleepMs(5);
    SetRangeWord(0);
}

void CCellPanelEncoder::ClearSwitches()
{
    for (int32_t& w : m_wSwitch) w = 0;
}
