// The probe control panel's piezo calibration: an axis measured against its boundary
// contact with the stepper (sensor readings with the piezo pushed out and drawn in, the
// stepper travel between the two contacts as the full range) and stored in the instrument;
// the calibrations kept in ".pz" files; and the drive-voltage scan of all three axes.
#include "stage/ui/CProbeControlDlg730.h"

#include "datafile/DataFileDialogs.h"
#include "link/InstrumentProtocol.h"
#include "link/LinkFrame.h"
#include "platform/LittleEndian.h"
#include "platform/Prompt.h"
#include "platform/Ticks.h"
#include "platform/ui/CursorService.h"
#include "settings/ProcessGlobals.h"
#include "settings/SettingsGlobals.h"
#include "stage/PiezoFile.h"
#include "stage/StageCounts.h"
#include "stage/StageGlobals.h"
#include "stage/StageMessages.h"
#include "stage/StageProtocol.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cmath>
#include <sys/stat.h>

using namespace vnk::stage;

namespace {

constexpr float kDriveLow = 0.5f, kDriveHigh = 9.5f; // V: the piezo drawn in and pushed out
constexpr uint32_t kFirstApproachMs = 60000;
constexpr unsigned kCmdCurrentRange = kCmdSensitivity, kCmdBias = kCmdBiasDac;
constexpr int kScanSteps = 500;

bool IsPz(const std::string& path)
{
    std::string ext = PathExtension(path);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext == "pz";
}

bool FileExists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

} // namespace

bool CProbeControlDlg730::SetDrive(int a, float volts)
{
    if (!SendPiezoDrive(m_sender, m_driver.m_nModel, a, volts)) return false;
    vnk::Sleep(5);
    return true;
}

bool CProbeControlDlg730::Approach(int axis, float distance, float speed, uint32_t firstMs, int noContactError)
{
    const int64_t dc = PlainCount(distance, g_nStepperType), sc = PlainCount(speed, g_nStepperType);
    const SplitCount d = Split(dc), v = Split(sc);
    if (!m_sender.Send(m_driver.m_nModel, kCmdBoundaryApproach, {axis, d.low, d.high, v.low, v.high, 15})) {
        ShowStageError(1);
        return false;
    }
    // The later approaches are short: they may take their own time and some more.
    const int status = m_sender.ReadStatus(firstMs ? firstMs : MoveWaitLimitMs(double(dc), double(sc)));
    if (status < 0) ShowStageError(firstMs ? 15 : 1);
    else if (status == kApproachNoContact) ShowStageError(noContactError);
    else if (status == kApproachNoMotor) ShowStageError(4);
    else return true;
    return false;
}

void CProbeControlDlg730::OnCalibrate(int a)
{
    const int axis = a + 1;
    m_driver.m_fSpeed = m_driver.m_fMaxSpeed;
    m_driver.m_bMaxSpeed = m_v.maxSpeed;
    m_driver.m_bBusy = 1;
    m_driver.MoveStepper(axis, -300);
    if (m_driver.m_bLinked && m_driver.m_bMotorOk) {
        vnk::ScopedWaitCursor wait;
        m_driver.m_bPumpMessages = 0;
        RunCalibration(a);
        CloseCalibration(a);
        m_driver.m_bPumpMessages = 1;
    }
    UpdatePositionDisplay();
    vnk::Prompt::Beep();
    m_driver.m_fSpeed = m_v.speed;
    m_driver.m_bMaxSpeed = m_v.maxSpeed;
    m_driver.m_bBusy = 0;
    m_driver.m_bStopRequest = 0;
}

bool CProbeControlDlg730::RunCalibration(int a)
{
    const int axis = a + 1;
    const int32_t model = m_driver.m_nModel;
    // A drive the instrument does not take ends the measurement: the rest would act blind.
    auto drive = [&](float volts) {
        if (SetDrive(a, volts)) return true;
        ShowStageError(1);
        return false;
    };
    for (int i = 0; i < 20; ++i)
        if (!drive(9.0f / 20 * float(i) + kDriveLow)) return false;
    if (!drive(kDriveHigh)) return false;
    m_sender.Send(model, kCmdBias, {int32_t(3.0 * 32767 / 10 + 32768)});
    vnk::Sleep(2);
    m_sender.Send(model, kCmdCurrentRange, {4});
    vnk::Sleep(18);
    m_sender.Send(model, kCmdCellOn, {});
    vnk::Sleep(100);
    if (!Approach(axis, 5000, 100, kFirstApproachMs, 8)) return false;
    vnk::Sleep(20);
    m_driver.m_fSpeed = 100;
    m_driver.MoveStepper(axis, -100);
    vnk::Sleep(10);
    if (!Approach(axis, 200, 20, 0, 16)) return false;
    vnk::Sleep(20);
    if (!ReadAxis(axis)) return false;
    const double pushedOut = m_driver.m_dPosition;
    double hi = 0, lo = 0;
    if (ReadClosedLoop(m_sender, model, kSubReadAfterMoveX + a, 3, hi) != StageRead::Ok) {
        ShowStageError(1);
        return false;
    }
    vnk::Sleep(2);
    for (int i = 0; i < 500; ++i)
        if (!drive(kDriveHigh - 9.0f / 500 * float(i))) return false;
    if (!drive(kDriveLow)) return false;
    vnk::Sleep(10);
    if (!Approach(axis, 200, 20, 0, 17)) return false;
    vnk::Sleep(20);
    if (!ReadAxis(axis)) return false;
    const float range = float(m_driver.m_dPosition - pushedOut);
    if (ReadClosedLoop(m_sender, model, kSubReadAfterMoveX + a, 3, lo) != StageRead::Ok) {
        ShowStageError(1);
        return false;
    }
    vnk::Sleep(2);
    // A range no piezo of this stage has, or a sensor that did not follow, is no calibration.
    if (!(range >= kMinMeasuredRangeUm && range <= kMaxMeasuredRangeUm)) {
        char text[160];
        std::snprintf(text, sizeof text,
                      "%c piezo calibration failed: the measured full range of %.1f um lies outside 50 to 200 um.",
                      "XYZ"[a], double(range));
        vnk::Prompt::BeepAndShow(text, vnk::MB_OK | vnk::MB_ICONEXCLAMATION, "Error");
        return false;
    }
    uint32_t gain = 0;
    if (!LoopGainWord(lo, hi, gain)) {
        ShowStageError(21);
        return false;
    }
    m_v.range[a] = range;
    uint8_t block[kCalibrationBlockBytes];
    EncodeBlock(uint32_t(lo), uint32_t(hi), range, block);
    if (m_sender.WriteMemory(model, kCalibrationAddress[a], std::vector<uint8_t>(block, block + kCalibrationBlockBytes)) != 0)
        return false;
    std::copy(block, block + kCalibrationBlockBytes, m_cal[a].bytes);
    ApplyBlock(m_cal[a], block);
    if (std::fabs(hi - lo) < kMinSensorSpan) ShowStageError(21);
    return true;
}

void CProbeControlDlg730::CloseCalibration(int a)
{
    const int32_t model = m_driver.m_nModel;
    vnk::Sleep(20);
    m_sender.Send(model, kCmdBias, {32768});
    vnk::Sleep(2);
    m_sender.Send(model, kCmdCurrentRange, {3});
    vnk::Sleep(18);
    m_sender.Send(model, kCmdCellOff, {});
    vnk::Sleep(100);
    m_driver.MoveStepper(a + 1, -200);
    SetDrive(a, kDriveLow);
}

void CProbeControlDlg730::OnScanPiezo()
{
    if (!HandshakeWithRetries(m_driver.m_link, m_driver.m_nModel, vnk::protocol::kHandshakeRetries)) {
        ShowStageError(1);
        return;
    }
    if (vnk::Prompt::MessageBox("The voltage scan for piezo devices will take 100 seconds, Please wait.", "Inform",
                                vnk::MB_OKCANCEL | vnk::MB_ICONQUESTION) != vnk::IDOK)
        return;
    {
        vnk::ScopedWaitCursor wait;
        auto step = [this](float volts) {
            for (int a = 0; a < 3; ++a) {
                if (!SetDrive(a, volts)) return false;
                vnk::Sleep(20);
            }
            return true;
        };
        bool linked = true;
        for (int i = 0; i < kScanSteps && linked; ++i) linked = step(float(i) * kDriveHigh / kScanSteps);
        for (int i = 0; i < kScanSteps && linked; ++i) linked = step(float(kScanSteps - i) * kDriveHigh / kScanSteps);
        // A drive the instrument stopped taking ends the scan instead of a long silence.
        if (!linked) ShowStageError(1);
    }
    UpdatePositionDisplay();
    vnk::Prompt::Beep();
    vnk::Prompt::MessageBox("Scan Done.", "Inform", vnk::MB_OK);
}

void CProbeControlDlg730::OnSaveToDisk()
{
    if (!UpdateData(true)) return;
    for (int a = 0; a < 3; ++a) {
        vnk::Sleep(10);
        if (!ReadStoredCalibration(a)) return;
    }
    if (!m_cal[0].calibrated || !m_cal[1].calibrated || !m_cal[2].calibrated) return;
    SFileDialogRequest req;
    req.bSave = true;
    req.filter = "Piezo Files (*.pz) |*.pz||";
    req.initialFolder = g_strDataFolder;
    const SFileDialogResult res = DataFileDialogs::Show(req);
    if (!res.bOk || res.paths.empty()) return;
    std::string path = res.paths.front();
    if (PathExtension(path).empty()) {
        path += ".pz";
        if (FileExists(path)) {
            ShowStageError(18);
            return;
        }
    } else if (!IsPz(path)) {
        ShowStageError(19);
        return;
    }
    uint8_t blocks[3][8];
    for (int a = 0; a < 3; ++a) {
        std::copy(m_cal[a].bytes, m_cal[a].bytes + 8, blocks[a]);
        const uint32_t range = RangeHundredths(m_v.range[a]);
        blocks[a][6] = uint8_t(range % 256);
        blocks[a][7] = uint8_t(range / 256);
    }
    if (!vnk::WriteFileBytes(path, EncodePiezoFile(blocks)))
        vnk::Prompt::MessageBox("Can not open file for write.", "Error", vnk::MB_OK);
}

void CProbeControlDlg730::OnLoadFromDisk()
{
    SFileDialogRequest req;
    req.filter = "Piezso Files (*.pz) |*.pz||";
    req.bMustExist = true;
    const SFileDialogResult res = DataFileDialogs::Show(req);
    if (!res.bOk || res.paths.empty()) return;
    const std::string& path = res.paths.front();
    if (!IsPz(path)) {
        ShowStageError(20);
        return;
    }
    std::vector<uint8_t> bytes;
    if (!vnk::ReadFileBytes(path, bytes)) {
        vnk::Prompt::MessageBox("Can not open file for read.", "Error", vnk::MB_OK);
        return;
    }
    // Every block is checked before anything goes to the instrument.
    uint8_t blocks[3][8];
    if (!DecodePiezoFile(bytes, blocks)) {
        ShowStageError(20);
        return;
    }
    if (!LoadBlocks(blocks)) return;
    UpdatePositionDisplay();
    vnk::Prompt::MessageBox("Load from disk and save to FLASH successful.", "Info", vnk::MB_OK);
}

bool CProbeControlDlg730::LoadBlocks(const uint8_t (&blocks)[3][8])
{
    for (int a = 0; a < 3; ++a) {
        PiezoAxisCal cal;
        ApplyBlock(cal, blocks[a]);
        std::copy(blocks[a], blocks[a] + 8, cal.bytes);
        const float range = float(BlockRange(blocks[a])) / 100.0f;
        vnk::Sleep(50);
        double v = 0;
        if (ReadClosedLoop(m_sender, m_driver.m_nModel, kSubReadPositionX + a, 4, v) != StageRead::Ok) {
            ShowStageError(1);
            return false;
        }
        m_v.range[a] = range;
        PiezoPosition(a) = SensorPosition(cal, range, v);
        cal.calibrated = 0;
        m_cal[a] = cal;
        if (m_sender.WriteMemory(m_driver.m_nModel, kCalibrationAddress[a],
                                 std::vector<uint8_t>(blocks[a], blocks[a] + 8)) != 0)
            return false;
        m_cal[a].calibrated = 1;
    }
    return true;
}
