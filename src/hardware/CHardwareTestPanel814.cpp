/*
 * Shows the hardware-test object m_test as a table of controls and turns button presses into calls
 * on it. BuildTable ties the edits, lists and radios to members of that object, and Table814 keeps
 * the one finished table. A press goes through OnControlChanged: the busy check comes first, then
 * a few commands run at once, while the others first read the controls into m_test, run under a
 * CellGateOperation and in most cases write the members back to the controls. The panel owns
 * m_test, so it must stay open while a CC test is using it.
 */
#include "hardware/CHardwareTestPanel814.h"

#include "hardware/CClosedLoopDlg.h"
#include "link/CellGate.h"
#include "platform/ui/CursorService.h"
#include "stage/ui/CStepperMotorDlg702.h"

#include <QWidget>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

namespace {

using M = CHardwareTestDlg;
using R = vnk::ui::Control<M>;
using vnk::ui::Elem;

const std::vector<std::string> kSignalFilters{"None",   "1.5M Hz", "150K Hz", "15K Hz", "1.5K Hz",
                                              "150 Hz", "15 Hz",   "1.5 Hz",  "0.15 Hz"};
// Built from kSignalFilters, so it has to stay below it. Without "None" each entry sits one
// position lower: "150 Hz" is 5 in the first list and 4 here.
const std::vector<std::string> kSecondSignalFilters(kSignalFilters.begin() + 1,
                                                    kSignalFilters.end());
const std::vector<std::string> kConverterRc{"0",        "4.7pF",   "47pF",  "470p",
                                            "0.0047uF", "0.047uF", "0.47uF"};
const std::vector<std::string> kGainStage{"1", "10"};

// Both ends are included: "COM %d" with 1 and 12 gives twelve entries, "COM 1" at position 0. The
// format must take exactly one int, and text beyond 31 characters is cut.
std::vector<std::string> Numbered(const char* format, int first, int last)
{
    std::vector<std::string> v;
    for (int n = first; n <= last; ++n) {
        char text[32];
        std::snprintf(text, sizeof text, format, n);
        v.push_back(text);
    }
    return v;
}

// A read-out: shown from the object, never read back.
R Readout(int id, const char* label, int k)
{
    vnk::ui::Member<M> m;
    // k is captured by value because the lambda stays in the table long after this function has
    // returned. It indexes m_asReadout, and the rows below use 0 to 3.
    m.getText = [k](const M& t) { return t.m_asReadout[k]; };
    return R::Text(id, label, m).In("ADCs");
}

vnk::ui::DialogTable<M> BuildTable()
{
    using P = CHardwareTestPanel814;
    vnk::ui::DialogTable<M> t{814, "Hardware Test", {}};
    auto add = [&t](R row) { t.controls.push_back(std::move(row)); };
    const char* const dacs = "DACs";
    add(R::Float(531, "E &1:", &M::m_fE1, -6.5535, 6.5535).In(dacs));
    add(R::Float(1395, "&E Bias", &M::m_fEBias, -10, 10).In(dacs));
    add(R::Float(522, "E &2", &M::m_fE2, -10, 10).In(dacs));
    add(R::Float(1394, "i &Bias :", &M::m_fIBias, -10, 10).In(dacs));
    add(R::Float(1396, "&iR C:", &M::m_fIrComp, 0, 10).In(dacs));
    add(R::Float(1397, "&RDE", &M::m_fRde, 0, 10).In(dacs));
    const char* const piezo = "Piezo DACs";
    static const char* const kAxes[4] = {"X:", "Y:", "Z:", "U:"};
    // The ids run on from 362 with the index, so "Z:" is control 364 and edits m_afPiezo[2].
    for (int i = 0; i < 4; ++i)
        add(R::Float(362 + i, kAxes[i], Elem(&M::m_afPiezo, i), 0, 10).In(piezo));
    add(R::Int(P::kModel, "Model:", &M::m_nModel, std::numeric_limits<int32_t>::min(),
               std::numeric_limits<int32_t>::max()));
    add(R::Radio(201, "", &M::m_nCellMode, {"&Potentiostat", "&Bipotentiostat", "G&alvanostat"})
            .In("Cell"));
    add(R::Check(1322, "Offset", &M::m_bReadCalibrationFirst).In("ADCs"));
    add(R::Check(1323, "Volt", &M::m_bShowVolts).In("ADCs"));
    const char* const cc = "CC Test";
    add(R::Float(1366, "E1:", &M::m_fCcE1, -3.276, 3.276).In(cc));
    add(R::Float(1367, "Time:", &M::m_fCcTime, 0.001, 1000).In(cc));
    add(R::Check(1513, "External Cell", &M::m_bExternalCell).In(cc));
    add(R::Check(1408, "Diagnose", &M::m_bDiagnose));
    const char* const filters = "Filter Setting";
    add(R::List(1522, "E:", &M::m_nEFilterSel, kSignalFilters).In(filters));
    add(R::List(1425, "1st RC:", Elem(&M::m_anFilterSel, 0), kConverterRc).In(filters));
    add(R::List(1426, "1st Sig:", Elem(&M::m_anFilterSel, 1), kSignalFilters).In(filters));
    add(R::List(1427, "2nd RC:", Elem(&M::m_anFilterSel, 2), kConverterRc).In(filters));
    add(R::List(1428, "2nd Sig:", Elem(&M::m_anFilterSel, 3), kSecondSignalFilters).In(filters));
    // The two sensitivity lists start at different exponents, so equal positions differ: position
    // 3 is "1.e-003" in Sens 1 but "1.0e-4" in Sens 2.
    add(R::List(321, "&Sens:", &M::m_nSens1Sel, Numbered("1.e-%03d", 0, 9)).In("Sens 1"));
    add(R::List(510, "&Sens:", &M::m_nSens2Sel, Numbered("1.0e-%d", 1, 9)).In("Sens 2"));
    static const char* const kGain1[3] = {"&Gain:", "G&ain 1:", "Gai&n 2:"};
    static const int kGain1Ids[3] = {1378, 1524, 1525};
    // These ids are not consecutive, hence the array; the gain rows of Sens 2 and E Sens count up
    // from 1527 and 1530.
    for (int i = 0; i < 3; ++i)
        add(R::List(kGain1Ids[i], kGain1[i], Elem(&M::m_anGain1Sel, i), kGainStage).In("Sens 1"));
    for (int i = 0; i < 3; ++i)
        add(R::List(1527 + i, "&Gain:", Elem(&M::m_anGain2Sel, i), kGainStage).In("Sens 2"));
    add(R::List(1523, "E1 Range:", &M::m_nPotRangeSel,
                {"6.5535V", "3.2767V", "655 mV", "100 mV", "50 mV", "10 mV"})
            .In(dacs));
    const char* const sine = "Sine Wave";
    add(R::Float(154, "Amp:", &M::m_fSineAmp, 0, 1).In(sine));
    add(R::Float(157, "Freq:", &M::m_fSineFreq, 0.00001, 10000000).In(sine));
    add(R::List(1526, "", &M::m_nComPortSel, Numbered("COM %d", 1, 12)));
    const char* const trim = "DAC Offset and Gain Adjust";
    add(R::Float(1676, "FS:", &M::m_fDacFsReading, 9.9906, 10.0094).In(trim));
    add(R::Float(1670, "Offset:", &M::m_fDacOffsetReading, -0.00488, 0.00488).In(trim));
    add(R::Radio(204, "", &M::m_nDacSel, {"i Bias", "E2", "E Bias", "RDE"}).In(trim));
    add(R::Float(P::kRefReading, "Ref: ", &M::m_fRefReading, 4.99, 5.01).In(trim));
    for (int i = 0; i < 3; ++i)
        add(R::List(1530 + i, "&Gain:", Elem(&M::m_anEGainSel, i), kGainStage).In("E Sens"));
    add(R::Check(1694, "Scan Model", &M::m_bScanModel));

    // Read-outs, buttons and the check box without a member.
    add(Readout(P::kI1, "i1:", 0));
    add(Readout(P::kI2, "i2:", 1));
    add(Readout(P::kRef, "REF:", 2));
    add(Readout(P::kExt, "EXT:", 3));
    add(R::Check(1370, "HV Filter On", nullptr).In(filters));
    add(R::Button(P::kSetDacs, "Se&t").In(dacs));
    add(R::Button(P::kSetPiezo, "Se&t").In(piezo));
    add(R::Button(P::kReadAdcs, "&Read").In("ADCs"));
    add(R::Button(P::kSetFilters, "Set").In(filters));
    add(R::Button(P::kSetCellMode, "Set").In("Cell"));
    add(R::Button(P::kCellOn, "O&n").In("Cell"));
    add(R::Button(P::kCellOff, "O&ff").In("Cell"));
    add(R::Button(P::kSetSens1, "S&et").In("Sens 1"));
    add(R::Button(P::kSetSens2, "S&et").In("Sens 2"));
    add(R::Button(P::kSetESens, "S&et").In("E Sens"));
    add(R::Button(P::kReadDacOffset, "Read Offset").In(trim));
    add(R::Button(P::kAdjustDacOffset, "Adjust Offset").In(trim));
    add(R::Button(P::kReadDacFs, "Read FS").In(trim));
    add(R::Button(P::kAdjustDacFs, "Adjust FS").In(trim));
    add(R::Button(P::kCcTest, "Test").In(cc));
    add(R::Button(P::kStop, "Stop").In(cc));
    add(R::Button(P::kSetSine, "Set").In(sine));
    add(R::Button(P::kSetComPort, "Set ComPort"));
    add(R::Button(P::kMonostable, "Monostable"));
    add(R::Button(P::kAdcOffset, "ADC Offset"));
    add(R::Button(P::kSelfTest, "Se&lf Test"));
    add(R::Button(P::kTestChannel2, "Test CH 2"));
    add(R::Button(P::kFindModel, "Find &Model"));
    add(R::Button(P::kClosedLoop, "Closed Loop"));
    add(R::Button(P::kMotor85V, "Motor 8.5V"));
    add(R::Button(P::kMotor56V, "Motor 5.6V"));
    return t;
}

// The local static is built on the first call and then shared by each panel that opens. Its rows
// hold no panel's data, only how to reach a member of whichever object the dialog is given.
const vnk::ui::DialogTable<M>& Table814()
{
    static const vnk::ui::DialogTable<M> table = BuildTable();
    return table;
}

// Controls that act while a CC test runs.
bool WorksWhileBusy(int id)
{
    using P = CHardwareTestPanel814;
    // An id missing here is ignored during the test. kCcTest is left out, so a second press cannot
    // start another test on top of the first, and so are the direct output settings such as
    // kSetDacs and kCellOff. A new button is blocked during a test until it is added.
    static const int kIds[] = {P::kStop,       P::kReadDacOffset, P::kAdjustDacOffset,
                               P::kReadDacFs,  P::kAdjustDacFs,   P::kSetComPort,
                               P::kMonostable, P::kAdcOffset,     P::kTestChannel2,
                               P::kMotor85V,   P::kMotor56V,      P::kModel};
    return std::find(std::begin(kIds), std::end(kIds), id) != std::end(kIds);
}

} // namespace

CHardwareTestPanel814::CHardwareTestPanel814(int32_t model, QWidget* parent)
    : CTableDialog(Table814(), m_test, parent)
{
    // The base class is constructed before m_test, so the model can only be set here in the body,
    // once the object exists.
    m_test.m_nModel = model;
}

void CHardwareTestPanel814::OnInitDialog()
{
    for (int id : {kI1, kI2, kRef, kExt})
        if (QWidget* w = Item(id)) w->setEnabled(false);
    // InitPanel comes before UpdateData(false), so that the controls show the values it leaves in
    // m_test. The model was already set by the constructor.
    m_test.InitPanel();
    UpdateData(false);
}

bool CHardwareTestPanel814::OnOK()
{
    if (m_test.m_bBusy) return false; // the CC test is still waiting for its readings
    return CTableDialog::OnOK();
}

void CHardwareTestPanel814::OnCancel()
{
    // Closing would let DoModal return and destroy the panel together with m_test, while the test
    // still needs that object. The request is dropped, not remembered, so the user has to cancel
    // again afterwards.
    if (!m_test.m_bBusy) CTableDialog::OnCancel();
}

void CHardwareTestPanel814::OnControlChanged(int id)
{
    if (m_test.m_bBusy && !WorksWhileBusy(id)) return;
    switch (id) {
    // The commands in this first switch skip UpdateData(true), so an invalid or half-typed number
    // in some edit cannot keep Stop from working.
    case kStop: m_test.OnStop(); return;
    case kMonostable: m_test.OnMonostable(); return;
    case kTestChannel2: {
        const CellGateOperation operation("channel 2 test");
        m_test.OnTestChannel2();
        return;
    }
    // The flag tells the two supplies apart: false for 8.5 V, true for 5.6 V. The model is the one
    // last read into m_test, since the controls are not read on this path.
    case kMotor85V: OpenStepperMotorPanel(this, false, m_test.m_nModel); return;
    case kMotor56V: OpenStepperMotorPanel(this, true, m_test.m_nModel); return;
    default: break;
    }
    // Sorts out the ids that are commands before anything is read. Typing in an edit such as 531
    // also arrives here, and reading the whole panel at each keystroke would trip over unfinished
    // numbers. A new command has to be entered in both switches: if it is only in the one below,
    // it never gets there; if it is only in this one, the controls are read and rewritten but
    // nothing else happens.
    bool acts = true;
    // clang-format off
    switch (id) {
    case kSetDacs: case kSetPiezo: case kReadAdcs: case kSetFilters: case kSetCellMode: case kCellOn:
    case kCellOff: case kSetSens1: case kSetSens2: case kSetESens: case kReadDacOffset: case kAdjustDacOffset:
    case kReadDacFs: case kAdjustDacFs: case kCcTest: case kSetSine: case kSetComPort: case kAdcOffset:
    case kSelfTest: case kFindModel: case kClosedLoop: case kModel: break;
    default: acts = false; break;
    }
    // clang-format on
    if (!acts || !UpdateData(true)) return;
    // A setting the cell's gate refused ends the panel's command there; its box says so.
    const CellGateOperation operation("Hardware Test panel's command");
    switch (id) {
    case kSetDacs: m_test.OnSetDacs(); break;
    case kSetPiezo: m_test.OnSetPiezoDacs(); break;
    case kReadAdcs: {
        // The cursor object lives until the closing brace of this case, so it covers the whole
        // reading.
        vnk::ScopedWaitCursor wait;
        m_test.OnReadAdcs();
        break;
    }
    case kSetFilters: m_test.OnSetFilters(); break;
    case kSetCellMode: m_test.OnSetCellMode(); break;
    case kCellOn: m_test.OnCellOn(); break;
    case kCellOff: m_test.OnCellOff(); break;
    case kSetSens1: m_test.OnSetSens1(); break;
    case kSetSens2: m_test.OnSetSens2(); break;
    case kSetESens: m_test.OnSetESens(); break;
    case kReadDacOffset: m_test.OnReadDacOffset(); break;
    case kAdjustDacOffset: m_test.OnAdjustDacOffset(); break;
    case kReadDacFs: m_test.OnReadDacFullScale(); break;
    case kAdjustDacFs: m_test.OnAdjustDacFullScale(); break;
    case kCcTest: m_test.OnCcTest(); break;
    case kSetSine: m_test.OnSetSineWave(); break;
    case kSetComPort: m_test.OnSetComPort(); break;
    case kAdcOffset: m_test.OnAdcOffset(); break;
    case kSelfTest: m_test.OnSelfTest(); break;
    case kFindModel: m_test.OnFindModel(); break;
    case kClosedLoop: OpenClosedLoopPanel(this, m_test.m_nModel); return;
    case kModel: m_test.OnChangeModel(); return; // the edit keeps what is being typed
    default: break;
    }
    // Commands change members, not controls, so new readings and corrected settings become visible
    // only here.
    UpdateData(false);
}

void OpenHardwareTestPanel(QWidget* parent, int32_t model)
{
    // The panel and its hardware-test object live only for this call. OK and Cancel end alike, as
    // the result of DoModal is not used, and the next opening starts from a new object with the
    // given model.
    CHardwareTestPanel814 dlg(model, parent);
    dlg.DoModal();
}
