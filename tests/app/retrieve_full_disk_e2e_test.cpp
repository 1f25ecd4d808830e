// A CV run through the menus with "Save retrieve data during run" on, on a disk with no room
// left for the retrieve file's header at the run's first value: the run goes on to its end
// and is kept in the window, and a box that does not hold it up says that crash recovery
// stopped. The file-size limit stands for the full disk.
#include "GuiSession.h"

#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "app/CommandRouter.h"
#include "document/CRoDoc.h"
#include "document/TechniqueId.h"
#include "platform/LittleEndian.h"
#include "platform/Paths.h"
#include "run/RetrieveFile.h"
#include "settings/SettingsGlobals.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/resource.h>

TEST(RetrieveFullDisk, ARunWhoseHeaderFindsNoRoomGoesToItsEndAndIsKept)
{
    vnk::test::GuiSession s({"--redox", "--speed", "20"});
    ASSERT_TRUE(s.Started()) << s.Error();
    ASSERT_EQ(s.ChooseCv({}), ""); // 0 -> 0.5 -> -0.5 V at 1 mV a point
    g_bRetrieveEnabled = 1;
    // The last run's file in place: the run takes it at its first value.
    RetrieveHeader older;
    older.Technique() = TECH_CV;
    older.date[0] = 2020;
    vnk::LeWriter w;
    vnk::WriteFields(w, RetrieveHeaderFields(older));
    ASSERT_TRUE(vnk::WriteFileBytes(vnk::SettingsFile(".tmp"), w.Data()));

    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = old;
    limited.rlim_cur = 100; // less than the header
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const bool ended = s.RunExperiment([] {}, 60000);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldSignal);

    ASSERT_TRUE(ended) << "the run did not end";
    CRoDoc& doc = s.Doc();
    EXPECT_EQ(doc.m_nPoints, 1500);
    EXPECT_EQ(doc.m_bRunFailed, 0);
    EXPECT_EQ(doc.m_strDataTitle, "Run Unsaved");
    s.Frame().Router().UpdateAll();
    EXPECT_EQ(s.DocumentWindow()->windowTitle().toStdString(), "Run Unsaved");
    s.Boxes().Forget("The settings file "); // nor could they keep the run's mark
    const auto said = s.Boxes().Texts();
    ASSERT_EQ(said.size(), 1u) << testing::PrintToString(said);
    EXPECT_TRUE(s.Boxes().Requests()[0].modeless);
    EXPECT_EQ(said[0].rfind("Crash recovery stopped at point 0: the retrieve file ", 0), 0u)
        << said[0];
}
