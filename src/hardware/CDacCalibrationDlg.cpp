/*
 * Lets the user drive eight DAC outputs, enter the measured voltages and turn them into a gain and
 * an offset per DAC. Calibrate checks the readings, computes, shows and checks the results, and
 * Keep then copies them from m_values to the calibration state outside the dialog. Write goes
 * through Calibrate before it sends anything, while Read replaces m_values with the instrument's
 * data and keeps that. The raw outputs need no calibration; the calibrated ones are refused until
 * one is loaded.
 */
#include "hardware/CDacCalibrationDlg.h"

#include "platform/Prompt.h"

#include <QWidget>

#include <string>

namespace {

using R = vnk::ui::Control<SDacCalibration>;
using M = SDacCalibration;

vnk::ui::DialogTable<SDacCalibration> BuildTable()
{
    vnk::ui::DialogTable<SDacCalibration> t{765, "DAC Calibration", {}};
    // Adds the eight rows of one column, DAC 1 to DAC 8. The ids come from a function because they
    // need not be consecutive: Plus10Id gives 1555 and 1556 for the first two DACs, then 351 to
    // 356.
    auto column = [&t](const char* group, float(M::*p)[8], int (*id)(int), double lo, double hi) {
        for (int i = 0; i < 8; ++i)
            t.controls.push_back(
                R::Float(id(i), "DAC " + std::to_string(i + 1), vnk::ui::Elem(p, i), lo, hi)
                    .In(group));
    };
    column("+10V", &M::fPlus10, CDacCalibrationDlg::Plus10Id, -11, 11);
    column("-10V", &M::fMinus10, CDacCalibrationDlg::Minus10Id, -11, 11);
    // Readings at 0 V may be off by at most 0.1, far tighter than the limits of the two 10 V
    // columns.
    column("0V", &M::fZero, CDacCalibrationDlg::ZeroId, -0.1, 0.1);
    column("Gain", &M::fGain, CDacCalibrationDlg::GainId, -1e9, 1e9);
    column("Offset", &M::fOffset, CDacCalibrationDlg::OffsetId, -1e9, 1e9);
    const char* const uncal = "Set DACs";
    t.controls.push_back(R::Button(CDacCalibrationDlg::kPlus10, "+10V").In(uncal));
    t.controls.push_back(R::Button(CDacCalibrationDlg::kZero, "0V").In(uncal));
    t.controls.push_back(R::Button(CDacCalibrationDlg::kMinus10, "-10V").In(uncal));
    t.controls.push_back(R::Button(CDacCalibrationDlg::kCalibrate, "Calibrate"));
    t.controls.push_back(R::Button(CDacCalibrationDlg::kWrite, "&Write"));
    t.controls.push_back(R::Button(CDacCalibrationDlg::kRead, "&Read"));
    const char* const test = "Calibrated Output";
    t.controls.push_back(R::Button(CDacCalibrationDlg::kPlus9, "+9V").In(test));
    t.controls.push_back(R::Button(CDacCalibrationDlg::kZeroCalibrated, "0V").In(test));
    t.controls.push_back(R::Button(CDacCalibrationDlg::kMinus9, "-9V").In(test));
    return t;
}

const vnk::ui::DialogTable<SDacCalibration>& Table765()
{
    static const vnk::ui::DialogTable<SDacCalibration> table = BuildTable();
    return table;
}

} // namespace

CDacCalibrationDlg::CDacCalibrationDlg(int32_t model, QWidget* parent)
    : CTableDialog(Table765(), m_values, parent), m_link(model)
{
}

// Gains and offsets are results, never typed, so their boxes are disabled. Item may return null,
// in which case the box is passed over.
void CDacCalibrationDlg::OnInitDialog()
{
    for (int i = 0; i < 8; ++i) {
        if (QWidget* w = Item(GainId(i))) w->setEnabled(false);
        if (QWidget* w = Item(OffsetId(i))) w->setEnabled(false);
    }
}

void CDacCalibrationDlg::OnControlChanged(int id)
{
    switch (id) {
    case kPlus10: SetAll(10); break;
    case kZero: SetAll(0); break;
    case kMinus10: SetAll(-10); break;
    case kCalibrate: Calibrate(); break;
    case kWrite: Write(); break;
    case kRead: Read(); break;
    case kPlus9: SetCalibrated(9); break;
    case kZeroCalibrated: SetCalibrated(0); break;
    case kMinus9: SetCalibrated(-9); break;
    default: break;
    }
}

void CDacCalibrationDlg::SetAll(double volts)
{
    int32_t words[8];
    // All eight DACs get the same word, made without gain or offset, so the voltmeter shows each
    // output's own error.
    for (int32_t& w : words) w = UncalibratedDacWord(volts);
    if (!m_link.SetDacs(words)) ShowDacError(1);
}

void CDacCalibrationDlg::SetCalibrated(double target)
{
    // Without a loaded calibration nothing is sent and error 7 is shown.
    if (!DacCalibrationLoaded()) {
        ShowDacError(7);
        return;
    }
    int32_t words[8];
    // The words differ from DAC to DAC here, as each one is corrected for its own channel.
    for (int i = 0; i < 8; ++i) words[i] = CalibratedDacWord(i, target);
    m_link.SetDacs(words); // a failed handshake is not reported here
}

void CDacCalibrationDlg::Keep()
{
    // Gains go through SetDacGain while offsets are stored directly in a global array, so both
    // must be updated together for a DAC's pair to match.
    for (int i = 0; i < 8; ++i) {
        SetDacGain(i, m_values.fGain[i]);
        g_fDacOffset[i] = m_values.fOffset[i];
    }
}

bool CDacCalibrationDlg::Calibrate()
{
    if (!UpdateData(true)) return false;
    if (const int kind = CheckDacReadings(m_values)) {
        ShowDacError(kind);
        return false;
    }
    // Overwrites the gains and offsets in m_values. They are shown before they are checked, so a
    // refused result stays visible, but only a result that passes reaches Keep.
    ComputeDacCalibration(m_values);
    UpdateData(false);
    if (const int kind = CheckDacResults(m_values)) {
        ShowDacError(kind);
        return false;
    }
    Keep();
    return true;
}

void CDacCalibrationDlg::Write()
{
    // Recalculating first makes the data sent agree with the readings now in the boxes; refused
    // readings stop the write.
    if (!Calibrate()) return;
    const int result = m_link.Write(m_values);
    if (result < 0) ShowDacError(1);
    else if (result == 0)
        vnk::Prompt::MessageBox("DAC gain and offset coefficients saved successfully.",
                                "Information", vnk::MB_OK);
}

void CDacCalibrationDlg::Read()
{
    // Reading into a copy leaves m_values and the boxes untouched when the transfer fails.
    SDacCalibration read = m_values;
    const int result = m_link.Read(read);
    if (result != 0) {
        ShowDacError(result);
        return;
    }
    m_values = read;
    UpdateData(false);
    // The gains and offsets now in m_values take effect without a press of Calibrate.
    Keep();
}
