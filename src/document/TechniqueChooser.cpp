// The technique chooser's rows, categories, help topics and profile settings.
#include "document/CTechniqueInfo.h"
#include "document/TechniqueId.h"
#include "document/ui/CTechniqueDlg.h"
#include "platform/Profile.h"
#include "settings/SettingsGlobals.h"

#include <algorithm>

namespace {

// clang-format off
const int32_t kRows[] = {
    TECH_CV,    TECH_LSV,   TECH_SCV,  TECH_TAFEL, TECH_CA,    TECH_CC,    TECH_DPV,  TECH_NPV,
    TECH_DNPV,  TECH_SWV,   TECH_ACV,  TECH_SHACV, TECH_FTACV, TECH_IT,    TECH_DPA,  TECH_DDPA,
    TECH_TPA,   TECH_IPAD,  TECH_BE,   TECH_HMV,   TECH_SSF,   TECH_STEP,  TECH_IMP,  TECH_IMPT,
    TECH_IMPE,  TECH_CP,    TECH_CPCR, TECH_ISTEP, TECH_PSA,   TECH_ECN,   TECH_OCPT, TECH_SPC,
    TECH_PSC,   TECH_PAC,   TECH_SISECM, TECH_SECM, TECH_ZCCC, TECH_SMPL,
};
// clang-format on
constexpr int kPlainRows = 37;
// Ties kPlainRows to the table, so adding a technique without raising the count stops the build.
// TECH_SMPL has to stay last, because RowCount hides it simply by leaving off the final entry.
static_assert(sizeof(kRows) / sizeof(kRows[0]) == kPlainRows + 1, "37 rows and the extra one");

// These are row numbers, not technique ids: 2 is TECH_SCV, 6 TECH_DPV, 7 TECH_NPV, 8 TECH_DNPV, 10
// TECH_ACV and 11 TECH_SHACV. Reordering kRows means changing them too.
const int kPolarographicRows[] = {2, 6, 7, 8, 10, 11};

struct SCategory {
    const char* pszText;
    std::initializer_list<int32_t> techniques;
};
// The numbers here are technique ids, not rows. The empty category has to stay last, since
// CategoryOfTechnique returns the last index for an id found in no list, such as 13.
const SCategory kCategories[CTechniqueDlg::kCategoryCount] = {
    {"Scanning Probe", {23, 24, 25, 30, 34, 39, 42}},
    {"Voltage Sweep", {0, 1, 3}},
    {"Voltage Step/Pulse", {2, 4, 5, 6, 7, 8, 22, 29}},
    {"Galvanostatic (controlled current)", {15, 16, 21, 32, 43}},
    {"Time-Based", {11, 12, 18, 19, 20, 26, 27, 33}},
    {"Alternating Current (AC)", {9, 10, 14, 17, 28, 41}},
    {"Other", {}},
};

constexpr uint32_t kHelpBase = 0x20000;
constexpr uint32_t kChooserTopic = 263;
// Indexed by technique id, so the order must follow the ids and not the rows. Id 0 gives 0x20000 +
// 144 = 131216; an entry of 0 leaves just the base.
const uint32_t kHelpTopics[kTechniqueCount] = {
    144, 163, 234, 252, 138, 139, 148, 173, 250, 134, 237, 253, 136, 155, 156,
    150, 225, 133, 194, 217, 191, 186, 193, 298, 303, 327, 341, 343, 352, 361,
    376, 0,   512, 515, 542, 0,   0,   667, 728, 761, 0,   784, 796, 0,
};

const char kSection[] = "TkSel";

CTechniqueDlg::HelpHandler& HelpHandlerSlot()
{
    // Being local to the function, the handler is constructed at first use, so it can be set even
    // during the static initialisation of another source file.
    static CTechniqueDlg::HelpHandler handler;
    return handler;
}

} // namespace

int CTechniqueDlg::RowCount() { return g_bOrientalWindows == 1 ? kPlainRows + 1 : kPlainRows; }

int32_t CTechniqueDlg::RowTechnique(int nRow)
{
    // The limit follows the current window setting: row 37 yields TECH_SMPL while the extra row is
    // shown and kNoTechnique otherwise.
    return nRow >= 0 && nRow < RowCount() ? kRows[nRow] : kNoTechnique;
}

int32_t CTechniqueDlg::RowOfTechnique(int32_t nTechnique)
{
    const int rows = RowCount();
    for (int r = 0; r < rows; ++r)
        if (kRows[r] == nTechnique) return r;
    // An id without a visible row is used as a row number itself when it is small enough; a
    // negative or larger one gives kNoTechnique.
    return nTechnique >= 0 && nTechnique < rows ? nTechnique : kNoTechnique;
}

bool CTechniqueDlg::IsPolarographicRow(int32_t nRow)
{
    return std::find(std::begin(kPolarographicRows), std::end(kPolarographicRows), nRow) !=
           std::end(kPolarographicRows);
}

std::string CTechniqueDlg::TechniqueText(int32_t nTechnique, int32_t bPolarographic,
                                         int32_t bStripping)
{
    CTechniqueInfo info;
    info.m_nTechnique = nTechnique;
    info.m_bPolarographic = bPolarographic;
    info.m_bStripping = bStripping;
    // The id and both flags must be set before the lookup, which works from them. An empty code
    // afterwards means no text for this technique.
    info.LookupById();
    return info.m_strCode.empty() ? std::string() : info.m_strCode + " - " + info.m_strName;
}

std::string CTechniqueDlg::RowText(int nRow, int32_t bPolarographic, int32_t bStripping)
{
    if (nRow >= kPlainRows) return std::string(); // the extra Sampling Scheme row
    return TechniqueText(RowTechnique(nRow), bPolarographic, bStripping);
}

const char* CTechniqueDlg::CategoryText(int nCategory)
{
    return nCategory >= 0 && nCategory < kCategoryCount ? kCategories[nCategory].pszText : "";
}

int CTechniqueDlg::CategoryOfTechnique(int32_t nTechnique)
{
    for (int c = 0; c < kCategoryCount; ++c)
        for (int32_t t : kCategories[c].techniques)
            if (t == nTechnique) return c;
    return kCategoryCount - 1;
}

std::string CTechniqueDlg::CategoryKey(int nCategory)
{
    // Spaces are dropped so that the text can form part of a profile entry name: "Voltage Sweep"
    // becomes "VoltageSweep". A category text must not contain a bar, because the saved list uses
    // it as separator.
    std::string key = CategoryText(nCategory);
    key.erase(std::remove(key.begin(), key.end(), ' '), key.end());
    return key;
}

uint32_t CTechniqueDlg::HelpContext(int32_t nTechnique)
{
    // With no technique chosen, the help opens at the chooser's own topic, 0x20000 + 263 = 131335.
    if (nTechnique == kNoTechnique) return kHelpBase + kChooserTopic;
    if (nTechnique < 0 || nTechnique >= kTechniqueCount) return kHelpBase;
    return kHelpBase + kHelpTopics[nTechnique];
}

CTechniqueDlg::HelpHandler CTechniqueDlg::SetHelpHandler(HelpHandler handler)
{
    // The old handler is moved out before the new one goes in, and is returned so that the caller
    // can put it back later. The slot has to be assigned after the move, which leaves it in an
    // unspecified state.
    HelpHandler old = std::move(HelpHandlerSlot());
    HelpHandlerSlot() = std::move(handler);
    return old;
}

void CTechniqueDlg::ShowHelpTopic(uint32_t nContext)
{
    if (HelpHandlerSlot()) HelpHandlerSlot()(nContext);
}

void CTechniqueDlg::LoadSettings()
{
    using vnk::Profile;
    // The present value of each global serves as the fallback, so an entry absent from the profile
    // changes nothing.
    g_bAlwaysShowParams = Profile::GetInt(kSection, "AlwaysShowParams", g_bAlwaysShowParams);
    g_nDefaultTechnique = Profile::GetInt(kSection, "DefaultTechnique", g_nDefaultTechnique);
    g_bRunNow = Profile::GetInt(kSection, "RunNow", g_bRunNow);
    g_bShowOnNewDocument = Profile::GetInt(kSection, "ShowOnNewDocument", g_bShowOnNewDocument);
    g_bShowOnStartup = Profile::GetInt(kSection, "ShowOnStartup", g_bShowOnStartup);
    g_bViewAsTree = Profile::GetInt(kSection, "ViewAsTree", g_bViewAsTree);

    // "Categories" lists the keys, each followed by a bar; text after the last bar is not a key.
    const std::string list = Profile::GetString(kSection, "Categories", "");
    size_t start = 0;
    // For "Other|Time-Based|" the loop takes "Other", then "Time-Based", and ends when no bar is
    // left. An empty list leaves the map as it was, and a listed key without its own entry reads
    // as 0, collapsed.
    for (size_t bar = list.find('|'); bar != std::string::npos; bar = list.find('|', start)) {
        const std::string key = list.substr(start, bar - start);
        g_mapCategoryExpanded[key] = Profile::GetInt(kSection, "ExpandCategory" + key, 0);
        start = bar + 1;
    }
}

void CTechniqueDlg::SaveSettings()
{
    using vnk::Profile;
    Profile::WriteInt(kSection, "AlwaysShowParams", g_bAlwaysShowParams);
    Profile::WriteInt(kSection, "DefaultTechnique", g_nDefaultTechnique);
    Profile::WriteInt(kSection, "RunNow", g_bRunNow);
    Profile::WriteInt(kSection, "ShowOnNewDocument", g_bShowOnNewDocument);
    Profile::WriteInt(kSection, "ShowOnStartup", g_bShowOnStartup);
    Profile::WriteInt(kSection, "ViewAsTree", g_bViewAsTree);
    std::string list;
    // Each key gets a bar after it, the last one included, because LoadSettings ignores text that
    // no bar follows. The map yields its keys sorted, so the saved list does not depend on the
    // order in which they were added.
    for (const auto& [key, expanded] : g_mapCategoryExpanded) {
        Profile::WriteInt(kSection, "ExpandCategory" + key, expanded);
        list += key + "|";
    }
    Profile::WriteString(kSection, "Categories", list);
}
