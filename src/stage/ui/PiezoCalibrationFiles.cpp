/*
 * Moves a piezo stage's three calibration blocks between the controller and a file, and ramps the
 * drive voltage of the three axes. Saving reads the controller first and asks for a file name only
 * once the blocks are known to be complete; loading checks the file's name and content before the
 * controller is touched. The scan knows nothing of the panel: it drives through one callback and
 * updates the display through another.
 */
#include "stage/ui/PiezoCalibrationFiles.h"

#include "datafile/DataFileDialogs.h"
#include "link/InstrumentProtocol.h"
#include "link/LinkFrame.h"
#include "platform/LittleEndian.h"
#include "platform/Prompt.h"
#include "platform/SafeWrite.h"
#include "platform/Ticks.h"
#include "platform/ui/CursorService.h"
#include "settings/SettingsGlobals.h"
#include "stage/PiezoFile.h"
#include "stage/StageMessages.h"

#include <algorithm>
#include <cctype>
#include <sys/stat.h>

namespace vnk::stage {

namespace {

// One step is 9.5 / 500 = 0.019 V.
constexpr int kScanSteps = 500;
constexpr float kScanTop = 9.5f;

// The extension is compared in lower case, so "A.PZ" passes. The lambda takes unsigned char
// because tolower is undefined for negative char values.
bool IsPz(const std::string& path)
{
    std::string ext = PathExtension(path);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return ext == "pz";
}

bool FileExists(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

} // namespace

void SavePiezoCalibrationFile(CClosedLoopPiezo& piezo, const float* range, bool closedLoop)
{
    for (int a = 0; a < 3; ++a) {
        vnk::Sleep(10);
        if (!piezo.ReadStoredCalibration(a, closedLoop)) return;
    }
    if (!piezo.AllCalibrated()) return;
    SFileDialogRequest req;
    req.bSave = true;
    req.filter = "Piezo Files (*.pz) |*.pz||";
    req.initialFolder = g_strDataFolder;
    const SFileDialogResult res = DataFileDialogs::Show(req);
    if (!res.bOk || res.paths.empty()) return;
    std::string path = res.paths.front();
    // A bare name such as "probe" becomes "probe.pz", which is not the name picked in the dialog,
    // so an existing file of that name is refused instead of overwritten.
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
        // The first six bytes stay as the controller gave them; the last two are replaced by the
        // panel's range in hundredths, low byte first. 4000 hundredths become 160 and 15, since 15
        // x 256 + 160 = 4000.
        std::copy(piezo.cal[a].bytes, piezo.cal[a].bytes + 8, blocks[a]);
        const uint32_t hundredths = RangeHundredths(range[a]);
        blocks[a][6] = uint8_t(hundredths % 256);
        blocks[a][7] = uint8_t(hundredths / 256);
    }
    vnk::WriteFileOrTell(path, EncodePiezoFile(blocks));
}

void LoadPiezoCalibrationFile(CClosedLoopPiezo& piezo, uint32_t waitMs,
                              const std::function<void()>& refresh)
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
    // A failed load returns here, with neither the refresh nor the success box.
    if (!piezo.LoadBlocks(blocks, waitMs)) return;
    refresh();
    vnk::Prompt::MessageBox("Load from disk and save to FLASH successful.", "Info", vnk::MB_OK);
}

void ScanPiezoVoltage(CSerialLink& link, int32_t model,
                      const std::function<bool(int, float)>& drive,
                      const std::function<void()>& refresh)
{
    if (!HandshakeWithRetries(link, model, vnk::protocol::kHandshakeRetries)) {
        ShowStageError(1);
        return;
    }
    if (vnk::Prompt::MessageBox(
            "The voltage scan for piezo devices will take 100 seconds, Please wait.", "Inform",
            vnk::MB_OKCANCEL | vnk::MB_ICONQUESTION) != vnk::IDOK)
        return;
    {
        vnk::ScopedWaitCursor wait;
        auto step = [&](float volts) {
            for (int a = 0; a < 3; ++a) {
                if (!drive(a, volts)) return false;
                // 1000 steps of three waits make 60 s; the time the drive calls take comes on top.
                vnk::Sleep(20);
            }
            return true;
        };
        bool linked = true;
        // Rises from 0 V to 499 x 0.019 = 9.481 V; the top of 9.5 V is the first point of the way
        // down, whose last point is 0.019 V. A refused drive clears linked, which also keeps the
        // second loop from starting.
        for (int i = 0; i < kScanSteps && linked; ++i)
            linked = step(float(i) * kScanTop / kScanSteps);
        for (int i = 0; i < kScanSteps && linked; ++i)
            linked = step(float(kScanSteps - i) * kScanTop / kScanSteps);
        // A drive the instrument stopped taking ends the scan instead of a long silence.
        if (!linked) ShowStageError(1);
    }
    // Also reached when the scan broke off, so the display is brought up to date in that case too.
    refresh();
    vnk::Prompt::Beep();
    vnk::Prompt::MessageBox("Scan Done.", "Inform", vnk::MB_OK);
}

} // namespace vnk::stage
