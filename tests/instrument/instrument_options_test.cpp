// The emulated instrument's command line: each cell model is chosen by its own options, and
// two of them at once are refused with a word rather than one quietly dropped.
#include "InstrumentOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

InstrumentOptions Parse(std::vector<std::string> args)
{
    args.insert(args.begin(), "vnk-instrument");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    return ParseInstrumentOptions(int(argv.size()), argv.data());
}

TEST(InstrumentOptions, AProbeAndTheRedoxCoupleAreTwoCellsAndRefused)
{
    const std::vector<std::vector<std::string>> both = {
        {"--redox", "--probe", "conductor"},
        {"--probe", "insulator", "--redox"},
        {"--probe", "disk", "--conc", "2.5e-7"},
    };
    for (const auto& args : both) {
        SCOPED_TRACE(args[0] + " " + args[1]);
        const InstrumentOptions o = Parse(args);
        EXPECT_NE(o.error.find("--probe"), std::string::npos) << o.error;
        EXPECT_NE(o.error.find("redox"), std::string::npos) << o.error;
    }
    for (const auto& one :
         std::vector<std::vector<std::string>>{{"--redox"}, {"--probe", "conductor"}}) {
        const InstrumentOptions o = Parse(one);
        EXPECT_TRUE(o.error.empty()) << o.error;
        EXPECT_TRUE(o.state.cell) << one[0];
    }
}

} // namespace
