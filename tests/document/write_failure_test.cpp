// Every file the program writes over an older one on a full disk and in a folder of a
// read-only file system: the write fails, the older file stays byte for byte, nothing is left
// beside it, and the message (where the writer has one) names the reason. The new bytes are
// longer than a page of the disk, or of another length than the older file's, so a write in
// place would have cut the older file or kept part of the new one.
#include "analysis/TimeDependence.h"
#include "analysis/ui/ReportDialogs.h"
#include "analysis/ui/SettingsFileIo.h"
#include "analysis/ui/XyPlotDlg.h"
#include "datafile/DataFileDialogs.h"
#include "document/CRoDoc.h"
#include "document/ui/CMultiplexerGroupDlg574.h"
#include "macro/CMacro.h"
#include "platform/LittleEndian.h"
#include "platform/Profile.h"
#include "platform/SafeWrite.h"
#include "settings/SecmGlobals.h"
#include "sim/CImpSim.h"
#include "stage/StageMacro.h"
#include "support/CvFiles.h"
#include "support/FreshSettings.h"
#include "support/PrivateDisk.h"
#include "support/PromptRecorder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using vnk::test::FreshSettings;
using vnk::test::PrivateDisk;
using vnk::test::PromptRecorder;
using vnk::test::TempFolder;

// Long enough to need a second page where pages hold 4096 bytes, so a partly written file would
// differ from a failed one.
const std::string kLongText(6000, 'x');

// One way for the disk to refuse a write: the errno value a writer may hand back, and the sentence
// its message must end with.
struct Condition {
    const char* name;
    int error;
    const char* reason;
};

// Runs the same table of writers under one condition. It returns void because the skip and the
// fatal assertions inside it return from the function at once.
void EveryWriterKeepsTheOlderFile(const Condition& condition)
{
    SCOPED_TRACE(condition.name);
    TempFolder folder;
    PrivateDisk disk(folder.File("disk"), 64);
    if (!disk.Mounted()) GTEST_SKIP() << "needs a file system of its own (root)";
    FreshSettings();
    // Declared outside the block below so that the document outlives the recorder that swallows
    // its start-up message; two writers in the table use it.
    std::unique_ptr<CRoDoc> doc;
    {
        PromptRecorder startUp; // the missing instrument
        doc = std::make_unique<CRoDoc>();
    }
    const std::string reason = condition.reason;
    // The common message form: a fixed first line and the reason on the second. Writers with
    // another wording or with no message say so in their own row.
    const std::string cannot = "Can not open file for write.\n" + reason;
    const std::string replace = "Report name exists, Do you want to override?";
    // A peak of the emulated couple for the reports, beside the disk.
    const std::string data = folder.File("cv.bin");
    ASSERT_TRUE(vnk::test::WriteDataFile(data, vnk::test::CoupleCv(0.05)));
    // The numbered files "Combine" joins, on the disk beside its output.
    for (int k = 1; k <= 4; ++k)
        ASSERT_TRUE(vnk::test::WriteDataFile(disk.File("run" + std::to_string(k) + ".bin"),
                                             vnk::test::FlatIt(float(k), 100, k)));
    // One writer: the file it writes over, the call itself, and the exact messages expected in
    // order. An empty list means that the writer must fail without a message.
    struct Case {
        const char* name;
        const char* file;
        // Writes over `path`; false when the writer itself said it failed.
        std::function<bool(const std::string& path)> write;
        std::vector<std::string> boxes;
    };
    // Shared with the responder by reference, so a row sets it just before its dialog is asked
    // for. It is the output path for the settings and the table, and the input data file for the
    // two reports.
    std::string answer;
    const DataFileDialogs::Responder oldDialogs =
        DataFileDialogs::SetResponder([&answer](const SFileDialogRequest&) {
            SFileDialogResult a;
            a.bOk = true;
            a.paths = {answer};
            return a;
        });
    const std::vector<Case> cases = {
        {"macro",
         "m.mcr",
         [](const std::string& path) {
             CMacro macro;
             return macro.SaveMacro(path, 0, "run\r\n" + kLongText);
         },
         {cannot}},
        {"stage macro",
         "s.mcr",
         [&condition](const std::string& path) {
             int error = 0;
             // This writer shows no message; it hands the errno value back through the last
             // argument, and 0 as its result means success.
             const int r = SaveStageMacroFile(path, kLongText, &error);
             EXPECT_EQ(error, condition.error);
             return r == 0;
         },
         {}},
        {"analysis settings",
         "a.cal",
         [&answer](const std::string& path) {
             answer = path;
             // The callback is for other errors, so any call of it is a failure here; the refused
             // write has to arrive as a message box.
             analysis_ui::SaveSettingsFile("cal", "", std::vector<uint8_t>(6000, 1),
                                           [](int code) { ADD_FAILURE() << "code " << code; });
             // No result is available to pass on, so the row reports failure itself, and the
             // message and the older file's bytes carry the proof. Other rows ending this way do
             // the same.
             return false;
         },
         {cannot}},
        {"x-y table",
         "t.xy",
         [&answer](const std::string& path) {
             CXYPlotDlg dlg;
             // 600 rows make 1690 digits and 600 times four further characters, 4090 bytes in all,
             // against the four of the older file.
             for (int k = 0; k < 600; ++k) dlg.m_values.text += std::to_string(k) + " 1\r\n";
             dlg.InitDialog();
             answer = path;
             dlg.OnSave();
             return false;
         },
         {cannot}},
        {"circuit",
         "c.imp",
         [](const std::string& path) {
             CImpSim sim;
             sim.m_strFileName = path;
             // The circuit writer words its message differently and includes the path, hence the
             // separate expected text.
             return sim.WriteFile();
         },
         {"Cannot write the file " + disk.File("c.imp") + ".\n" + reason}},
        {"settings file",
         "vnk.cfg",
         [&doc](const std::string& path) {
             // Redirects the document's settings to the private disk; the failure is expected to
             // pass without a message.
             doc->m_szConfigPath = path;
             doc->WriteConfig(false);
             return false;
         },
         {}},
        {"scanning-probe settings",
         "secm.cfg",
         [&doc](const std::string& path) {
             g_strSecmFilePath = path;
             doc->WriteSecmConfig(false);
             return false;
         },
         {}},
        {"profile",
         "vnk.ini",
         [](const std::string& path) {
             vnk::Profile::SetPath(path);
             const bool written = vnk::Profile::WriteString("CMacro", "Text", kLongText);
             // The profile path is static state, so it must not stay pointed at the private disk
             // once this row is done.
             vnk::Profile::SetPath("");
             return written;
         },
         {}},
        {"multiplexer set",
         "set.mpl",
         [](const std::string& path) {
             CMultiplexerGroupDlg574 dlg;
             dlg.InitDialog();
             dlg.SaveSetAs(path);
             return false;
         },
         {cannot}},
        {"time dependence report",
         "td.txt",
         [&answer, &data](const std::string& path) {
             CTimeDependenceDlg dlg;
             // Strips the four characters of ".txt", since this report takes its name without the
             // extension; the data file report further down is given the full name.
             dlg.m_values.reportName = path.substr(0, path.size() - 4);
             dlg.m_values.yTitle = kLongText;
             dlg.m_values.reportType = 1; // current
             dlg.m_values.epFrom = 0.1f, dlg.m_values.epTo = 0.4f;
             dlg.InitDialog();
             answer = data;
             dlg.OnReport();
             // Two messages are expected: the question about replacing the report, answered with
             // Yes, and then the failed write.
             return false;
         },
         {replace, cannot}},
        {"combined time dependence",
         "run.bin",
         [](const std::string& path) {
             CTimeDependenceDlg dlg;
             // Joins run1.bin to run4.bin, made above, into run.bin, so the inputs and the output
             // share one folder.
             dlg.m_values.baseName = path;
             dlg.m_values.nFiles = 4;
             dlg.m_values.bOnePointPerFile = 0;
             dlg.InitDialog();
             dlg.OnCombine();
             return false;
         },
         {cannot}},
        {"data file report",
         "dfr.txt",
         [&answer, &data](const std::string& path) {
             SReportValues v;
             v.reportName = path;
             v.header = kLongText;
             v.reportType = 1; // current
             v.windows[0] = 0.1f, v.windows[1] = 0.4f;
             answer = data;
             return RunDataFileReport(v, 4096, nullptr) == 0;
         },
         {replace, cannot}},
    };
    const std::vector<uint8_t> old{'o', 'l', 'd', '\n'};
    // All the older files must be in place before the disk is filled or made read-only, because
    // afterwards they could not be written.
    for (const Case& c : cases) ASSERT_TRUE(vnk::WriteFileBytes(disk.File(c.file), old));
    if (condition.error == ENOSPC) disk.Fill();
    else ASSERT_TRUE(disk.MakeReadOnly());
    // Taken after the disk was prepared, so anything the filling leaves there is counted. A later
    // difference means that a writer left a temporary file behind or removed one.
    const std::vector<std::string> names = disk.Names();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PromptRecorder boxes;
        boxes.Answer(vnk::IDYES); // a report of that name is replaced
        EXPECT_FALSE(c.write(disk.File(c.file)));
        // Compares the whole list, so an extra message fails a row just as a missing one does.
        EXPECT_EQ(boxes.Texts(), c.boxes);
        std::vector<uint8_t> now;
        EXPECT_TRUE(vnk::ReadFileBytes(disk.File(c.file), now));
        EXPECT_EQ(now, old);
        EXPECT_EQ(disk.Names(), names);
    }
    DataFileDialogs::SetResponder(oldDialogs);
}

TEST(WriteFailure, EveryWriterKeepsTheOlderFileOnAFullDiskAndSaysWhy)
{
    EveryWriterKeepsTheOlderFile({"full disk", ENOSPC, "The disk is full."});
}

TEST(WriteFailure, EveryWriterKeepsTheOlderFileInAReadOnlyFolderAndSaysWhy)
{
    EveryWriterKeepsTheOlderFile({"read-only", EROFS, "The file system is read-only."});
}

} // namespace
