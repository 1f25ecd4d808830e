#include "document/CellAtExit.h"

#include "link/CInstrumentCommand.h"
#include "link/HeldCell.h"
#include "link/InstrumentProtocol.h"
#include "link/LinkState.h"
#include "link/RdeCal.h"
#include "platform/Prompt.h"
#include "run/AdcCalibration.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace cellexit {

namespace {

bool CellOn() { return g_hComPort && HeldCellState().cell == HeldCell::Switch::On; }

// The potential the held words put on the working electrode: the scan converter's steps in
// its range plus the offset word; NaN when a word or the range is not known.
double HeldVolts()
{
    if (!HeldCellState().WordsKnown()) return std::numeric_limits<double>::quiet_NaN();
    return SettingVolts(HeldWords(), vnk::protocol::kDacOutputGain * g_fRdeCal, g_afRangeCal);
}

} // namespace

std::string Question()
{
    if (!CellOn()) return "";
    const double e = HeldVolts();
    char at[48] = "at a potential not known";
    if (std::isfinite(e)) std::snprintf(at, sizeof at, "at %.3f V", std::fabs(e) < 0.0005 ? 0 : e);
    return std::string("The cell is still on, held ") + at +
           ". Nothing controls it once the program has ended.\n\n"
           "Switch the cell off? (No leaves it on; Cancel keeps the program open.)";
}

void SwitchOff(int model)
{
    if (!CellOn()) return;
    CInstrumentCommand command;
    command.m_nModel = model;
    command.CellOffAndZero();
}

bool AskBeforeExit(bool* switchOff)
{
    *switchOff = false;
    const std::string question = Question();
    if (question.empty()) return true;
    const int answer = vnk::Prompt::MessageBox(
        question, "Cell On", vnk::MB_YESNOCANCEL | vnk::MB_ICONQUESTION | vnk::MB_DEFBUTTON1);
    // Only an explicit No keeps the cell on; Cancel, Escape and the box's close button answer
    // Cancel and keep the program open with the cell as it is.
    if (answer == vnk::IDYES) *switchOff = true;
    return answer == vnk::IDYES || answer == vnk::IDNO;
}

} // namespace cellexit
