// Time Dependence's report and its combined file written over older ones on a full disk, the
// way a person meets it on the X server's screen: Analysis > Time Dependence..., the dialog
// filled by typing, "R&eport" with a data file chosen in Qt's file dialog, then "Combine".
// Each says why it could not write, the older files stay byte for byte and nothing is left
// beside them.
#include "FullDiskScreenTest.h"
#include "GuiSession.h"
#include "ModalScript.h"
#include "ScreenHelpers.h"

#include "analysis/ui/ReportDialogs.h"
#include "platform/LittleEndian.h"
#include "support/CvFiles.h"
#include "support/PrivateDisk.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using vnk::test::Control;
using vnk::test::GuiSession;
using vnk::test::ModalScript;

class TimeDependenceFullDisk : public vnk::test::FullDiskScreenTest {};

TEST_F(TimeDependenceFullDisk, ReportAndCombinedFileSayWhyAndKeepTheOlderFiles)
{
    GuiSession& s = *m_session;
    // A peak of the emulated couple beside the disk; the numbered files on it, beside the
    // combined file they make (four of 100 points: longer than a page of the disk).
    const std::string data = folder.File("cv.bin");
    ASSERT_TRUE(vnk::test::WriteDataFile(data, vnk::test::CoupleCv(0.05)));
    for (int k = 1; k <= 4; ++k)
        ASSERT_TRUE(vnk::test::WriteDataFile(disk->File("run" + std::to_string(k) + ".bin"),
                                             vnk::test::FlatIt(float(k), 100, k)));
    const std::vector<uint8_t> old{'o', 'l', 'd', '\n'};
    ASSERT_TRUE(vnk::WriteFileBytes(disk->File("td.txt"), old));
    ASSERT_TRUE(vnk::WriteFileBytes(disk->File("run.bin"), old));
    disk->Fill();
    const std::vector<std::string> names = disk->Names();

    s.Boxes().Clear();
    s.Boxes().Answer(vnk::IDYES); // the report of that name is replaced
    ModalScript script;
    script.Expect("td", ModalScript::TitleIs("Time Dependence"), [&](QWidget& w) {
        Control<QLineEdit>(w, IDC_TD_EP_FROM)->setText("0.1");
        Control<QLineEdit>(w, IDC_TD_EP_TO)->setText("0.4");
        Control<QAbstractButton>(w, IDC_TD_CONC + 1)->click(); // "Current"
        Control<QLineEdit>(w, IDC_TD_NAME)->setText(QString::fromStdString(disk->File("td")));
        Control<QLineEdit>(w, IDC_TD_YTITLE)->setText(QString(6000, 'y')); // a long report
        ModalScript inner;
        inner.Ignore(&w);
        inner.Expect("files", vnk::test::IsFileDialog,
                     vnk::test::TypeFileName(QString::fromStdString(data)));
        Control<QAbstractButton>(w, IDC_TD_REPORT)->click();
        EXPECT_TRUE(inner.Done()) << inner.Report();

        Control<QLineEdit>(w, IDC_TD_BASE)->setText(QString::fromStdString(disk->File("run")));
        Control<QLineEdit>(w, IDC_TD_FILES)->setText("4");
        Control<QAbstractButton>(w, IDC_TD_ONE_POINT)->click(); // every point, not one a file
        Control<QAbstractButton>(w, IDC_TD_COMBINE)->click();
        static_cast<QDialog&>(w).reject();
    });
    ASSERT_TRUE(s.ChooseMenu("Analysis", "Time Dependence..."));
    EXPECT_TRUE(script.Done()) << script.Report();

    const std::string full = "Can not open file for write.\nThe disk is full.";
    EXPECT_EQ(s.Boxes().Texts(), (std::vector<std::string>{
                                     "Report name exists, Do you want to override?", full, full}));
    for (const char* name : {"td.txt", "run.bin"}) {
        std::vector<uint8_t> now;
        EXPECT_TRUE(vnk::ReadFileBytes(disk->File(name), now));
        EXPECT_EQ(now, old) << name;
    }
    EXPECT_EQ(disk->Names(), names);
}

} // namespace
