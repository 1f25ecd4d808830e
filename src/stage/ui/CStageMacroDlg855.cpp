/*
 * Edits, loads and saves macro text and acts as the host that carries out a running macro's
 * commands. OnRunMacro hands the text and this dialog to m_macro, which gets its moves, homing,
 * resets, status texts and message handling through the methods at the end of the class. Each
 * stage command builds a fresh driver with the dialog's model, so speed settings do not carry over
 * from one command to the next; positions pass through the shared stepper values. The macro's
 * running flag guards closing, saving and a second run.
 */
#include "stage/ui/CStageMacroDlg855.h"

#include "datafile/DataFileDialogs.h"
#include "link/InstrumentProtocol.h"
#include "platform/Prompt.h"
#include "platform/SafeWrite.h"
#include "platform/Ticks.h"
#include "stage/CStageDriverDlg703.h"
#include "stage/StageGlobals.h"

#include <QWidget>

namespace {

using M = SStageMacroValues;
using R = vnk::ui::Control<M>;

const vnk::ui::DialogTable<M>& Table()
{
    // clang-format off
    static const vnk::ui::DialogTable<M> table{855, "Macro Command", {
        R::Lines(CStageMacroDlg855::kEditor, "Macro Command &Editor:", &M::m_strMacro, 4096),
        R::Text(CStageMacroDlg855::kStatus, "Execution Status: ", nullptr),
        R::Text(CStageMacroDlg855::kLoopLeft, "For...Next:  Loop Left:", nullptr),
        R::Button(CStageMacroDlg855::kRead, "&Read"),
        R::Button(CStageMacroDlg855::kSave, "&Save"),
        R::Button(CStageMacroDlg855::kRun, "Run &Macro"),
        R::Button(CStageMacroDlg855::kStop, "S&top Macro"),
    }};
    // clang-format on
    return table;
}

// Both flags must hold after an operation: the link is there and the motor answered.
bool DriverOk(const CStageDriverDlg703& d) { return d.m_bLinked && d.m_bMotorOk; }

} // namespace

CStageMacroDlg855::CStageMacroDlg855(QWidget* parent)
    : CTableDialog(Table(), m_v, parent), m_nModel(vnk::protocol::kModelStepperProbe)
{
}

void CStageMacroDlg855::OnControlChanged(int id)
{
    switch (id) {
    case kRead: OnRead(); break;
    case kSave: OnSave(); break;
    case kRun: OnRunMacro(); break;
    case kStop: m_macro.Stop(); break;
    default: break;
    }
}

bool CStageMacroDlg855::OnOK()
{
    // The running macro uses this dialog as its host, so the dialog has to outlive the run.
    if (m_macro.m_bRunning) {
        m_macro.ShowMacroError(25);
        return false;
    }
    return CTableDialog::OnOK();
}

void CStageMacroDlg855::OnCancel()
{
    if (m_macro.m_bRunning) {
        m_macro.ShowMacroError(25);
        return;
    }
    CTableDialog::OnCancel();
}

void CStageMacroDlg855::OnRead()
{
    SFileDialogRequest req;
    req.filter = "Macro Files (*.mcr) |*.mcr|Text Files (*.txt)|*.txt||";
    req.bMustExist = true;
    const SFileDialogResult res = DataFileDialogs::Show(req);
    if (!res.bOk || res.paths.empty()) return;
    std::string text;
    const int r = ReadStageMacroFile(res.paths.front(), text);
    // -1 means the file could not be opened and has its own message; other non-zero results are
    // macro error numbers. In either case the editor keeps its text, as m_strMacro is replaced
    // only after success.
    if (r == -1) {
        vnk::Prompt::MessageBox("Can not open file for read.", "Error", vnk::MB_OK);
        return;
    }
    if (r != 0) {
        m_macro.ShowMacroError(r);
        return;
    }
    m_v.m_strMacro = text;
    UpdateData(false);
    activateWindow();
}

void CStageMacroDlg855::OnSave()
{
    if (m_macro.m_bRunning) {
        m_macro.ShowMacroError(25);
        return;
    }
    // Fetches the editor's text first, so that the file gets what is on screen and not the text
    // last loaded.
    UpdateData(true);
    SFileDialogRequest req;
    req.bSave = true;
    req.filter = "Macro Files (*.mcr) |*.mcr||";
    const SFileDialogResult res = DataFileDialogs::Show(req);
    if (!res.bOk || res.paths.empty()) return;
    int error = 0;
    const int r = SaveStageMacroFile(res.paths.front(), m_v.m_strMacro, &error);
    if (r == -1) vnk::Prompt::MessageBox(vnk::CannotWriteText(error), "Error", vnk::MB_OK);
    else if (r != 0) m_macro.ShowMacroError(r);
    activateWindow();
}

void CStageMacroDlg855::OnRunMacro()
{
    if (m_macro.m_bRunning) {
        m_macro.ShowMacroError(25);
        return;
    }
    UpdateData(true);
    m_macro.RunMacro(m_v.m_strMacro, *this);
}

bool CStageMacroDlg855::MoveBy(int axis, float um, float speed)
{
    CStageDriverDlg703 driver;
    driver.m_nModel = m_nModel;
    driver.m_fSpeed = speed;
    // Switches full speed off so that the speed given by the macro applies; MoveTo does the same.
    driver.m_bMaxSpeed = 0;
    driver.MoveStepper(axis, double(um));
    return DriverOk(driver);
}

bool CStageMacroDlg855::MoveTo(int axis, float um, float speed)
{
    CStageDriverDlg703 driver;
    driver.m_nModel = m_nModel;
    // The position must be read first, because MoveStepper takes a distance: at 1200 a target of
    // 1000 becomes a travel of -200. Without a valid reading no move is tried.
    driver.ReadStepperPosition(axis);
    if (!DriverOk(driver)) return false;
    driver.m_fSpeed = speed;
    driver.m_bMaxSpeed = 0;
    vnk::Sleep(5);
    driver.MoveStepper(axis, double(um) - StepperPosition(axis));
    return true; // a failed move itself does not end the macro
}

bool CStageMacroDlg855::Home(int axis)
{
    CStageDriverDlg703 driver;
    driver.m_nModel = m_nModel;
    driver.HomeAxis(axis, 0);
    return DriverOk(driver);
}

bool CStageMacroDlg855::Reset(int axis)
{
    CStageDriverDlg703 driver;
    driver.m_nModel = m_nModel;
    // Macro axes count from 1 and the driver's reset choice from 0, so 1 becomes 0 for X, and 4
    // becomes 3, which is All.
    driver.m_nResetAxis = axis - 1;
    driver.ResetAxis();
    return DriverOk(driver);
}

void CStageMacroDlg855::Beep() { vnk::Prompt::Beep(); }
void CStageMacroDlg855::ShowStatus(const std::string& text) { SetItemText(kStatus, text); }
void CStageMacroDlg855::ShowLoopLeft(const std::string& text) { SetItemText(kLoopLeft, text); }
// Dispatches waiting window messages, so a click on Stop can get through when a running macro
// calls this.
void CStageMacroDlg855::PumpMessages() { vnk::PumpMessages(); }

void OpenStageMacroPanel(QWidget* parent, int32_t model)
{
    CStageMacroDlg855 dlg(parent);
    // The model is set before the dialog opens, since each driver built for a macro command copies
    // it.
    dlg.m_nModel = model;
    dlg.DoModal();
}
