// A macro named on the command line of a fresh installation (the unsaved-data warning on, as a
// new settings file has it), run by the program in a process of its own against
// vnk-instrument: a macro that saves each run goes from run to run without a question, and
// "forcequit" with its word ends the program at once with status 0, over unsaved data too; a
// save with no points to keep does not hold the macro.
// A box would leave the program waiting for a click, so a program still running after a
// minute counts as stopped at one.
#include "link/HeldCell.h"
#include "platform/Paths.h"
#include "support/InstrumentProcess.h"
#include "support/TempFolder.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A CV from 0 V up to 0.5 V and back to 0.2 V at 0.5 V/s, a point each 2 mV.
const char* const kCv = "tech: cv\r\nei: 0\r\neh: 0.5\r\nel: 0.2\r\nef: 0\r\nv: 0.5\r\n"
                        "si: 0.002\r\ncl: 2\r\npn: p\r\nsens: 1e-5\r\nqt: 0\r\n";

TEST(UnattendedMacro, RunsSavesAndQuitsWithoutAQuestion)
{
    const struct {
        const char* name;
        std::string lines;
        std::vector<std::string> files;
    } cases[] = {
        {"three runs, each saved",
         "run\r\ntsave: a\r\nrun\r\ntsave: b\r\nrun\r\nsave: c\r\nforcequit: ldxuzobgcu\r\n",
         {"a.txt", "b.txt", "c.bin"}},
        {"quit over an unsaved run", "run\r\nforcequit: LDXUZOBGCU\r\nmbox: not shown\r\n", {}},
        // A save with no points to keep says so in a notice that holds nobody, and the runs
        // after it go on and are kept.
        {"a save with nothing to keep",
         "save: none\r\nrun\r\ntsave: a\r\nforcequit: ldxuzobgcu\r\n",
         {"a.txt"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        vnk::test::InstrumentProcess instrument({"--redox", "--cdl", "0", "--speed", "25"}, 1);
        ASSERT_TRUE(instrument.Started()) << instrument.Error();
        vnk::test::TempFolder program, home, data;
        const std::string macro = data.File("m.txt");
        std::ofstream(macro, std::ios::binary) << kCv << "folder: " << data.Path() << "\r\n"
                                               << c.lines;

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("VNK_PROGRAM_DIR", QString::fromStdString(program.Path()));
        env.insert("HOME", QString::fromStdString(home.Path()));
        env.insert("XDG_CONFIG_HOME", QString::fromStdString(home.File("config")));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        QProcess vnk;
        vnk.setProcessEnvironment(env);
        vnk.setProcessChannelMode(QProcess::ForwardedChannels);
        vnk.start(QStringLiteral(VNK_PROGRAM_PATH), {QString::fromStdString("/runmacro:" + macro)});
        ASSERT_TRUE(vnk.waitForStarted(30000));
        const bool ended = vnk.waitForFinished(60000);
        if (!ended) {
            vnk.kill();
            vnk.waitForFinished(30000);
        }
        EXPECT_TRUE(ended) << "the program still waits after a minute";
        EXPECT_EQ(vnk.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(vnk.exitCode(), 0);
        for (const std::string& name : c.files)
            EXPECT_TRUE(vnk::FileExists(data.File(name))) << name;
        EXPECT_FALSE(vnk::FileExists(data.File("none.bin")));
    }
}

// A macro that kept the cell on between runs and quits leaves no cell on that nobody controls:
// forcequit switches it off before the program ends.
TEST(UnattendedMacro, QuittingSwitchesOffACellKeptOn)
{
    vnk::test::InstrumentProcess instrument({"--resistor", "10000", "--speed", "25"}, 1);
    ASSERT_TRUE(instrument.Started()) << instrument.Error();
    // The program of its own process sweeps the cell from 0.2 V to 0.5 V and back; the cell
    // check of this process reads that ask here.
    AskCellPotentials({0.2, 0.5});
    vnk::test::TempFolder program, home, data;
    const std::string macro = data.File("m.txt");
    std::ofstream(macro, std::ios::binary) << "cellon\r\n"
                                           << kCv << "ei: 0.2\r\nef: 0.2\r\nrun\r\n"
                                           << "forcequit: ldxuzobgcu\r\n";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VNK_PROGRAM_DIR", QString::fromStdString(program.Path()));
    env.insert("HOME", QString::fromStdString(home.Path()));
    env.insert("XDG_CONFIG_HOME", QString::fromStdString(home.File("config")));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess vnk;
    vnk.setProcessEnvironment(env);
    vnk.setProcessChannelMode(QProcess::ForwardedChannels);
    vnk.start(QStringLiteral(VNK_PROGRAM_PATH), {QString::fromStdString("/runmacro:" + macro)});
    ASSERT_TRUE(vnk.waitForStarted(30000));
    if (!vnk.waitForFinished(60000)) {
        vnk.kill();
        vnk.waitForFinished(30000);
        FAIL() << "the program still waits after a minute";
    }
    EXPECT_EQ(vnk.exitCode(), 0);
    // The run ended with the cell kept on at 0.2 V; the last word on it is off.
    const std::vector<vnk::test::CellPoint> cell = vnk::test::CellPoints(instrument.Trace());
    const auto kept = std::find_if(cell.rbegin(), cell.rend(),
                                   [](const vnk::test::CellPoint& p) { return p.on; });
    ASSERT_NE(kept, cell.rend()) << "the run did not keep the cell on";
    EXPECT_NEAR(kept->e, 0.2, 0.002);
    EXPECT_FALSE(cell.back().on);
}

} // namespace
