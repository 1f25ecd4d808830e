// Runs that would take no reading or never end, started the three ways a person starts a run,
// against vnk-instrument: parameters from the technique dialog's OK and Control > Run
// Experiment, a macro's lines, and Control > Repetitive Runs. Each is refused with its
// message before anything at all goes to the instrument. A run the program does start is
// stopped by the test after a while, so a fault shows as a failure, not a hung suite.
#include "DialogInput.h"
#include "GuiSession.h"
#include "MenuPath.h"
#include "ModalScript.h"

#include "app/CMainFrame.h"
#include "control/RunRequests.h"
#include "document/CRoDoc.h"
#include "document/CommandIds.h"
#include "document/SeriesServices.h"
#include "platform/Paths.h"
#include "support/TempFolder.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using vnk::test::Control;
using vnk::test::GuiSession;
using vnk::test::ModalScript;

const char kPulseT1[] = "Pulse T1 (sec)\n\nPlease enter a number between 0.01 and 32.";
const char kStepsEmpty[] = "All steps are empty (contain no sampling points). Please reduce the "
                           "sampling interval or number of cycles.";

// Stops whatever run the program starts once `ms` have passed.
struct StopAfter {
    explicit StopAfter(int ms)
    {
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, [] { g_bStopRequest = 1; });
        timer.start(ms);
    }
    QTimer timer;
};

// The frames and handshakes the instrument saw after `mark` entries of its trace.
size_t SentSince(GuiSession& s, size_t mark)
{
    const auto trace = s.Instrument().Trace();
    size_t n = 0;
    for (size_t i = mark; i < trace.size(); ++i)
        n += trace[i].kind == "CMD" || trace[i].kind == "HANDSHAKE";
    return n;
}

class EndlessRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(s.Started()) << s.Error();
        g_bStopRequest = 0;
    }
    void TearDown() override { g_bStopRequest = 0; }
    size_t Mark() { return s.Instrument().Trace().size(); }

    GuiSession s{{"--resistor", "10000", "--speed", "20"}};
};

TEST_F(EndlessRun, StepsWithoutAReadingFromTheDialogAreRefusedUnsent)
{
    // Step 1 as short as the dialog lets it be, the others of no time, ten times shorter than
    // the sample interval.
    std::vector<std::pair<int, std::string>> typed = {{1072, "0.001"}, {1095, "0.01"}};
    for (int id : {1075, 1081, 1085, 1089, 1093, 1096, 1098, 1100, 1102, 1104, 1106})
        typed.push_back({id, "0"});
    ASSERT_EQ(s.ChooseTechniqueTyping("STEP - ", typed), "");
    const size_t mark = Mark();
    s.Boxes().Clear();
    EXPECT_TRUE(s.RunExperiment([] {}, 20000));
    EXPECT_EQ(s.Boxes().Texts(), std::vector<std::string>{kStepsEmpty});
    EXPECT_EQ(SentSince(s, mark), 0u);
}

TEST_F(EndlessRun, PulsesOfNoTimeFromAMacroAreRefusedUnsent)
{
    const std::string text = "tech: dpa\r\nst1: 0\r\nst2: 0\r\nst3: 0\r\nqt: 0\r\nrun\r\n";
    ModalScript script;
    script.Expect("macro command", ModalScript::TitleIs("Macro Command"), [&](QWidget& w) {
        auto* editor = Control<QPlainTextEdit>(w, 308);
        ASSERT_NE(editor, nullptr);
        editor->setPlainText(QString::fromStdString(text).replace("\r\n", "\n"));
        Control<QPushButton>(w, 312)->click(); // Run Macro
    });
    QAction* item = vnk::test::MenuAction(s.Frame(), "&Control", "&Macro Command...");
    ASSERT_TRUE(item && item->isEnabled());
    const size_t mark = Mark();
    s.Boxes().Clear();
    StopAfter stop(20000);
    item->trigger();
    EXPECT_TRUE(script.Done()) << script.Report();
    EXPECT_EQ(s.Boxes().Texts(), std::vector<std::string>{kPulseT1});
    EXPECT_EQ(SentSince(s, mark), 0u);
}

// Dialog 172 closed with "Repetitive Run" and the given values; the prompts go on at once.
struct RepetitiveRunsClosedWith : CSeriesServices {
    explicit RepetitiveRunsClosedWith(const SRepetitiveRunsValues& v)
        : values(v), old(CSeriesServices::Install(this))
    {
    }
    ~RepetitiveRunsClosedWith() override { CSeriesServices::Install(old); }
    int RunRepetitiveRunsDialog(SRepetitiveRunsValues& v) override
    {
        v = values;
        v.m_bRunNow = 1;
        return 1;
    }
    SRepetitiveRunsValues values;
    CSeriesServices* old;
};

TEST_F(EndlessRun, PulsesOfNoTimeInARepetitiveSeriesAreRefusedUnsent)
{
    ASSERT_TRUE(s.ChooseTechnique("DPA - "));
    // The pulse times as a data file or a macro can leave them.
    for (float& t : s.Doc().m_afStepTime) t = 0;
    s.Doc().m_fQuietTime = 0;
    vnk::test::TempFolder folder;
    SRepetitiveRunsValues v;
    v.m_nRepRuns = 2;
    v.m_strBaseFileName = folder.File("dpa");
    RepetitiveRunsClosedWith dialog(v);
    const size_t mark = Mark();
    s.Boxes().Clear();
    StopAfter stop(20000);
    s.Command(ID_REPETITIVE_RUNS);
    EXPECT_EQ(s.Boxes().Texts(), std::vector<std::string>{kPulseT1});
    EXPECT_EQ(SentSince(s, mark), 0u);
    EXPECT_FALSE(vnk::FileExists(folder.File("dpa1.bin")));
    EXPECT_EQ(s.Doc().m_bSeriesRunning, 0);
}

} // namespace
