// The technique chooser without its window: rows, categories, help topics, profile keys.
#include "document/TechniqueId.h"
#include "document/ui/CTechniqueDlg.h"
#include "platform/Profile.h"
#include "settings/SettingsGlobals.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

namespace {

// Restores the chooser's process-wide settings after a test.
class ChooserSettings : public ::testing::Test {
protected:
    // The saved values are positional: TearDown reads them back by index, 0 for
    // g_bAlwaysShowParams up to 6 for g_bOrientalWindows. A setting added here needs its matching
    // line there, in the same place.
    void SetUp() override
    {
        saved = {g_bAlwaysShowParams, g_nDefaultTechnique, g_bRunNow,         g_bShowOnNewDocument,
                 g_bShowOnStartup,    g_bViewAsTree,       g_bOrientalWindows};
        savedMap = g_mapCategoryExpanded;
        // The map is emptied after it is saved, so a test starts with no remembered category
        // states, whatever an earlier test or a loaded profile left. The plain flags are not
        // reset, so a test that depends on one sets it itself.
        g_mapCategoryExpanded.clear();
    }
    void TearDown() override
    {
        g_bAlwaysShowParams = saved[0];
        g_nDefaultTechnique = saved[1];
        g_bRunNow = saved[2];
        g_bShowOnNewDocument = saved[3];
        g_bShowOnStartup = saved[4];
        g_bViewAsTree = saved[5];
        g_bOrientalWindows = saved[6];
        g_mapCategoryExpanded = savedMap;
    }
    std::vector<int32_t> saved;
    std::map<std::string, int32_t> savedMap;
};

TEST_F(ChooserSettings, ListRowsAreTheOfferedTechniquesButLvdtAndSamplingScheme)
{
    // The row count depends on this flag, so it is fixed before anything is counted. The 37 rows
    // are the 39 techniques that IsTechniqueAvailable accepts, less LVDT and Sampling Scheme.
    g_bOrientalWindows = 0;
    ASSERT_EQ(CTechniqueDlg::RowCount(), 37);
    std::set<int32_t> listed;
    for (int r = 0; r < 37; ++r) {
        const int32_t t = CTechniqueDlg::RowTechnique(r);
        EXPECT_EQ(CTechniqueDlg::IsTechniqueAvailable(t), 1) << r;
        // Rows and ids must be exact inverses for listed techniques. The row is not the id: row 8
        // is DNPV, whose id is 22, and row 36 is ZCCC, whose id is 42.
        EXPECT_EQ(CTechniqueDlg::RowOfTechnique(t), r);
        listed.insert(t);
    }
    // A set drops repeats, so 37 entries from 37 rows means that no technique is listed twice.
    EXPECT_EQ(listed.size(), 37u);
    EXPECT_EQ(listed.count(TECH_LVDT) + listed.count(TECH_SMPL), 0u);
    EXPECT_EQ(CTechniqueDlg::RowText(0, 0, 0), "CV - Cyclic Voltammetry");
    // The second argument selects the polarographic wording, so the DNPV row reads DNPP here.
    EXPECT_EQ(CTechniqueDlg::RowText(8, 1, 0), "DNPP - Differential Normal Pulse Polarography");
    EXPECT_EQ(CTechniqueDlg::RowText(12, 0, 0), "FTACV - FT A.C. Voltammetry");
    EXPECT_EQ(CTechniqueDlg::RowText(36, 0, 0), "ZCCC - Z Probe Constant Current Control");
    // One past the last row gives the no-technique value, not a neighbouring technique. The same
    // row number becomes valid once the option below is on.
    EXPECT_EQ(CTechniqueDlg::RowTechnique(37), CTechniqueDlg::kNoTechnique);

    // With the Oriental windows option a 38th row without text selects Sampling Scheme.
    g_bOrientalWindows = 1;
    EXPECT_EQ(CTechniqueDlg::RowCount(), 38);
    EXPECT_EQ(CTechniqueDlg::RowTechnique(37), TECH_SMPL);
    EXPECT_EQ(CTechniqueDlg::RowOfTechnique(TECH_SMPL), 37);
    EXPECT_EQ(CTechniqueDlg::RowText(37, 0, 0), "");
}

TEST_F(ChooserSettings, IdsWithoutARowFallBackToTheRowOfTheSameNumber)
{
    // With 37 rows, an id from 0 to 36 that has no row of its own is returned unchanged as a row
    // number. SONIC, id 36, gives row 36 although that row lists ZCCC, so RowTechnique does not
    // lead back to SONIC. Ids 38, 40 and 43 lie beyond the last row and give kNoTechnique, as does
    // -1.
    g_bOrientalWindows = 0;
    const struct {
        int32_t technique;
        int32_t row;
    } cases[] = {{TECH_QCM, 30},
                 {TECH_SSTEP, 31},
                 {TECH_SWG, 35},
                 {TECH_SONIC, 36},
                 {TECH_LVDT, CTechniqueDlg::kNoTechnique},
                 {TECH_SMPL, CTechniqueDlg::kNoTechnique},
                 {TECH_ICHRG, CTechniqueDlg::kNoTechnique},
                 {-1, CTechniqueDlg::kNoTechnique}};
    for (const auto& c : cases)
        EXPECT_EQ(CTechniqueDlg::RowOfTechnique(c.technique), c.row) << c.technique;
}

TEST_F(ChooserSettings, PolarographicRowsCategoriesAndHelpTopics)
{
    std::set<int> polRows;
    for (int r = 0; r < 38; ++r)
        if (CTechniqueDlg::IsPolarographicRow(r)) polRows.insert(r);
    // These six rows match the six techniques whose registry code changes under the polarographic
    // flag: SCV, DPV, NPV, DNPV, ACV and SHACV. DNPV sits at row 8, not at its id.
    EXPECT_EQ(polRows, (std::set<int>{2, 6, 7, 8, 10, 11}));

    // Unoffered ids such as QCM and ICHRG still have a category of their own, while an id outside
    // the registry, 99, falls into Other.
    const struct {
        int32_t technique;
        const char* category;
    } filed[] = {{TECH_SECM, "Scanning Probe"},
                 {TECH_QCM, "Scanning Probe"},
                 {TECH_TAFEL, "Voltage Sweep"},
                 {TECH_STEP, "Voltage Step/Pulse"},
                 {TECH_ICHRG, "Galvanostatic (controlled current)"},
                 {TECH_IPAD, "Time-Based"},
                 {TECH_FTACV, "Alternating Current (AC)"},
                 {TECH_HMV, "Other"},
                 {TECH_ECN, "Other"},
                 {TECH_SMPL, "Other"},
                 {99, "Other"}};
    for (const auto& f : filed)
        EXPECT_STREQ(CTechniqueDlg::CategoryText(CTechniqueDlg::CategoryOfTechnique(f.technique)),
                     f.category)
            << f.technique;
    // The key is the category text with its spaces removed; the slash and the parentheses stay. It
    // is used inside profile key names, so changing a category text would orphan the expanded
    // state stored under the old key.
    EXPECT_EQ(CTechniqueDlg::CategoryKey(2), "VoltageStep/Pulse");
    EXPECT_EQ(CTechniqueDlg::CategoryKey(3), "Galvanostatic(controlledcurrent)");

    // A help context is 0x20000 plus a topic number, so technique 0 gives 131072 + 144 = 131216.
    // Ids 31, 40 and 43 and the invalid -5 have no topic and give the bare base, but kNoTechnique
    // has a topic of its own.
    const struct {
        int32_t technique;
        uint32_t context;
    } help[] = {{0, 0x20000 + 144},  {13, 0x20000 + 155},
                {28, 0x20000 + 352}, {42, 0x20000 + 796},
                {38, 0x20000 + 728}, {31, 0x20000},
                {40, 0x20000},       {43, 0x20000},
                {-5, 0x20000},       {CTechniqueDlg::kNoTechnique, 0x20000 + 263}};
    for (const auto& h : help)
        EXPECT_EQ(CTechniqueDlg::HelpContext(h.technique), h.context) << h.technique;
}

TEST_F(ChooserSettings, ProfileKeysRoundTrip)
{
    // The folder object comes before the first profile call and lives until the test ends. The
    // fixture restores only the globals, not what is written to the profile.
    vnk::test::TempFolder folder;
    g_bAlwaysShowParams = 1;
    g_nDefaultTechnique = TECH_DPV;
    g_bRunNow = 0;
    g_bShowOnNewDocument = 1;
    g_bShowOnStartup = 1;
    g_bViewAsTree = 1;
    g_mapCategoryExpanded = {{"VoltageSweep", 1}, {"Other", 0}};
    CTechniqueDlg::SaveSettings();

    std::ifstream in(vnk::Profile::Path());
    std::stringstream text;
    text << in.rdbuf();
    // Each text is searched for anywhere in the file, so the order of the keys is free. The
    // Categories value is fixed, though: std::map iterates in key order, which puts Other before
    // VoltageSweep, and each name is followed by a separator, the last one too.
    for (const char* line :
         {"[TkSel]", "AlwaysShowParams=1", "DefaultTechnique=6", "RunNow=0", "ShowOnNewDocument=1",
          "ShowOnStartup=1", "ViewAsTree=1", "ExpandCategoryVoltageSweep=1",
          "ExpandCategoryOther=0", "Categories=Other|VoltageSweep|"})
        EXPECT_NE(text.str().find(line), std::string::npos) << line;

    // The globals are moved away from the saved values first, so that the values checked below can
    // only have come from the load.
    g_bAlwaysShowParams = g_bShowOnNewDocument = g_bShowOnStartup = g_bViewAsTree = 0;
    g_nDefaultTechnique = TECH_SECM;
    g_mapCategoryExpanded.clear();
    CTechniqueDlg::LoadSettings();
    EXPECT_EQ(g_bAlwaysShowParams, 1);
    EXPECT_EQ(g_nDefaultTechnique, TECH_DPV);
    EXPECT_EQ(g_bShowOnNewDocument + g_bShowOnStartup + g_bViewAsTree, 3);
    // Other comes back with the value 0, so a collapsed category is stored and restored as an
    // entry and not dropped.
    EXPECT_EQ(g_mapCategoryExpanded,
              (std::map<std::string, int32_t>{{"VoltageSweep", 1}, {"Other", 0}}));
}

TEST_F(ChooserSettings, CategoryListNeedsItsSeparators)
{
    vnk::test::TempFolder folder;
    vnk::Profile::WriteInt("TkSel", "ExpandCategoryVoltageSweep", 1);
    vnk::Profile::WriteInt("TkSel", "ExpandCategoryOther", 1);
    // This list decides which ExpandCategory keys are read, and its order does not matter for the
    // result.
    vnk::Profile::WriteString("TkSel", "Categories", "VoltageSweep|Other|");
    CTechniqueDlg::LoadSettings();
    EXPECT_EQ(g_mapCategoryExpanded,
              (std::map<std::string, int32_t>{{"VoltageSweep", 1}, {"Other", 1}}));

    g_mapCategoryExpanded.clear();
    // A name counts only when a separator follows it. Without the trailing bar nothing is read,
    // although ExpandCategoryVoltageSweep=1 is still in the profile from above.
    vnk::Profile::WriteString("TkSel", "Categories", "VoltageSweep");
    CTechniqueDlg::LoadSettings();
    EXPECT_TRUE(g_mapCategoryExpanded.empty());
}

TEST_F(ChooserSettings, MissingKeysKeepTheCurrentValuesAndAStoredUnofferedDefaultGivesCv)
{
    vnk::test::TempFolder folder;
    g_bRunNow = 1;
    g_nDefaultTechnique = TECH_SECM;
    // Nothing has been written yet, so the load finds no keys and must leave the globals as they
    // are, not set them to zero.
    CTechniqueDlg::LoadSettings();
    EXPECT_EQ(g_bRunNow, 1);
    EXPECT_EQ(CTechniqueDlg::GetDefaultTechnique(), TECH_SECM);

    vnk::Profile::WriteInt("TkSel", "DefaultTechnique", TECH_QCM);
    CTechniqueDlg::LoadSettings();
    // The load stores the unoffered id as it is; only GetDefaultTechnique replaces it with CV.
    // Code that reads the global directly therefore has to expect an id that the chooser does not
    // offer.
    EXPECT_EQ(g_nDefaultTechnique, TECH_QCM);
    EXPECT_EQ(CTechniqueDlg::GetDefaultTechnique(), TECH_CV);
}

} // namespace
