// The emulated instrument's command line: each cell model is chosen by its own options, and
// two of them at once are refused with a word rather than one quietly dropped.
#include "InstrumentOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Takes the arguments by value because the parser wants writable char pointers; argv has no
// closing null, so the count alone bounds it.
InstrumentOptions Parse(std::vector<std::string> args)
{
    // Inserted before any pointer is taken: growing the vector can move the strings and leave
    // earlier data() pointers dangling.
    args.insert(args.begin(), "vnk-instrument");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    return ParseInstrumentOptions(int(argv.size()), argv.data());
}

TEST(InstrumentOptions, AProbeAndTheRedoxCoupleAreTwoCellsAndRefused)
{
    // Both orders are tried, and the last row has no --redox: --conc alone already asks for the
    // couple, so it clashes with a probe too.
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
    // Either option alone must still give a cell, so the refusals above come from the pairing.
    for (const auto& one :
         std::vector<std::vector<std::string>>{{"--redox"}, {"--probe", "conductor"}}) {
        const InstrumentOptions o = Parse(one);
        EXPECT_TRUE(o.error.empty()) << o.error;
        EXPECT_TRUE(o.state.cell) << one[0];
    }
}

// Giving --e0 at its default value selects the couple by itself, so one set of expectations serves
// both rows.
TEST(InstrumentOptions, TheCoupleAloneHoldsAQuarterMillimolarAndHelpGivesTheDefaults)
{
    // The README's cell: 0.25 mM of the reduced form, E0 0.2 V, D 1e-5 cm2/s, 0.0707 cm2.
    for (const auto& args : std::vector<std::vector<std::string>>{{"--redox"}, {"--e0", "0.2"}}) {
        SCOPED_TRACE(args[0]);
        const InstrumentOptions o = Parse(args);
        ASSERT_TRUE(o.error.empty()) << o.error;
        // Stops the test here, since the next line dereferences both pointers.
        ASSERT_TRUE(o.state.cell && o.state.cell->Couple());
        const RedoxOptions& c = o.state.cell->Couple()->Options();
        // In mol/cm3: 0.25 mM is 0.25e-3 mol/L, and divided by 1000 cm3/L gives 2.5e-7.
        EXPECT_DOUBLE_EQ(c.conc, 2.5e-7);
        EXPECT_DOUBLE_EQ(c.e0, 0.2);
        EXPECT_DOUBLE_EQ(c.diff, 1e-5);
        EXPECT_DOUBLE_EQ(c.area, 0.0707);
    }
    EXPECT_DOUBLE_EQ(Parse({"--redox", "--conc", "1e-6"}).state.cell->Couple()->Options().conc,
                     1e-6);

    const InstrumentOptions help = Parse({"--speed", "4", "--help"});
    EXPECT_TRUE(help.help);
    EXPECT_TRUE(help.error.empty()) << help.error;
    // Defaults are matched as printed text, so a changed number format fails too; the space after
    // "0.2" keeps 0.25 from matching.
    const std::string usage = InstrumentUsage();
    for (const char* shown : {"--help", "defaults:", "--baud 19200", "--speed 1",
                              "--conc 2.5e-07 (0.25 mM)", "--e0 0.2 ", "--diff 1e-05",
                              "--area 0.0707", "--cdl 1e-06", "--k0 10000", "--resistor 10000"})
        EXPECT_NE(usage.find(shown), std::string::npos) << shown << "\n" << usage;
}

} // namespace
