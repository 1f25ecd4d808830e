// The technique registry and the set of offered techniques.
#include "document/CTechniqueInfo.h"
#include "document/ui/CTechniqueDlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>

namespace {

// Checks the two directions of the technique registry against a full table of ids: LookupById
// turns an id and two flags into a code and a name, and LookupByCode turns a code back into an id
// and flags. CodeOf wraps the first direction so that the result of the second can be fed through
// it and compared. The remaining tests cover ids and codes that are refused, and how the set of
// offered techniques limits the default kept in g_nDefaultTechnique. That global is shared by the
// process, so the tests that change it save it and put it back.
struct IdCase {
    int id;
    const char* code;
    const char* name;
    const char* polCode;   // code with the polarographic flag alone
    const char* stripCode; // code with the stripping flag alone
    int available;
};

// The whole registry: every id with its plain, polarographic and stripping lookups.
const IdCase kIds[] = {
    {0, "CV", "Cyclic Voltammetry", "CV", "CSV", 1},
    {1, "LSV", "Linear Sweep Voltammetry", "LSV", "LSSV", 1},
    {2, "SCV", "Staircase Voltammetry", "SCP", "SCSV", 1},
    {3, "TAFEL", "Tafel Plot", "TAFEL", "TAFEL", 1},
    {4, "CA", "Chronoamperometry", "CA", "CA", 1},
    {5, "CC", "Chronocoulometry", "CC", "CC", 1},
    {6, "DPV", "Differential Pulse Voltammetry", "DPP", "DPSV", 1},
    {7, "NPV", "Normal Pulse Voltammetry", "NPP", "NPSV", 1},
    {8, "SWV", "Square Wave Voltammetry", "SWV", "SWSV", 1},
    {9, "ACV", "A.C. Voltammetry", "ACP", "ACSV", 1},
    {10, "SHACV", "2nd Harmonic A.C. Voltammetry", "SHACP", "SHACSV", 1},
    {11, "i-t", "Amperometric i-t Curve", "i-t", "i-t", 1},
    {12, "BE", "Bulk Electrolysis with Coulometry", "BE", "BE", 1},
    {13, "HMV", "Hydrodynamic Modulation Voltammetry", "HMV", "HMV", 1},
    {14, "IMP", "A.C. Impedance", "IMP", "IMP", 1},
    {15, "CP", "Chronopotentiometry", "CP", "CP", 1},
    {16, "PSA", "Potentiometric Stripping Analysis", "PSA", "PSA", 1},
    {17, "IMPT", "Impedance - Time", "IMPT", "IMPT", 1},
    {18, "DPA", "Differential Pulse Amperometry", "DPA", "DPA", 1},
    {19, "TPA", "Triple Pulse Amperometry", "TPA", "TPA", 1},
    {20, "DDPA", "Double Differential Pulse Amperometry", "DDPA", "DDPA", 1},
    {21, "CPCR", "Chronopotentiometry with Current Ramp", "CPCR", "CPCR", 1},
    {22, "DNPV", "Differential Normal Pulse Voltammetry", "DNPP", "DNPSV", 1},
    {23, "SECM", "Scanning Electrochemical Microscope", "SECM", "SECM", 1},
    {24, "PAC", "Probe Approach Curve", "PAC", "PAC", 1},
    {25, "PSC", "Probe Scan Curve", "PSC", "PSC", 1},
    {26, "OCPT", "Open Circuit Potential - Time", "OCPT", "OCPT", 1},
    {27, "SSF", "Sweep-Step Functions", "SSF", "SSF", 1},
    {28, "IMPE", "Impedance - Potential", "IMPE", "IMPE", 1},
    {29, "STEP", "Multi-Potential Steps", "STEP", "STEP", 1},
    {30, "QCM", "Quartz Crystal Microbalance", "QCM", "QCM", 0},
    {31, "SSTEP", "Special Step Functions", "SSTEP", "SSTEP", 0},
    {32, "ISTEP", "Multi-Current Steps", "ISTEP", "ISTEP", 1},
    {33, "IPAD", "Integrated Pulse Amperometric Detection", "IPAD", "IPAD", 1},
    {34, "SPC", "Surface Patterned Conditioning", "SPC", "SPC", 1},
    {35, "SWG", "Square Wave Generator", "SWG", "SWG", 0},
    {36, "SONIC", "CP with Sonic", "SONIC", "SONIC", 0},
    {37, "ECN", "Electrochemical Noise Measurement", "ECN", "ECN", 1},
    {38, "SMPL", "Sampling Scheme", "SMPL", "SMPL", 1},
    {39, "SISECM", "Surface Interrogration SECM", "SISECM", "SISECM", 1},
    {40, "LVDT", "Linear Variable Differential Transformer", "LVDT", "LVDT", 1},
    {41, "FTACV", "FT A.C. Voltammetry", "FTACV", "FTACV", 1},
    {42, "ZCCC", "Z Probe Constant Current Control", "ZCCC", "ZCCC", 1},
    {43, "ICHRG", "Galvanostatic Charge-Discharge", "ICHRG", "ICHRG", 0},
};

// A new CTechniqueInfo is used for each call because LookupById leaves the code untouched for an
// id outside the table. With a reused object, an old code could pass for a result; here such an id
// gives an empty string.
std::string CodeOf(int id, int pol, int strip)
{
    CTechniqueInfo info;
    info.m_nTechnique = id;
    info.m_bPolarographic = pol;
    info.m_bStripping = strip;
    info.LookupById();
    return info.m_strCode;
}

std::string Lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

TEST(TechniqueRegistry, LookupByIdGivesCodeNameAndVariantsForAll44)
{
    int offered = 0;
    for (const IdCase& c : kIds) {
        SCOPED_TRACE(c.id);
        CTechniqueInfo info;
        info.m_nTechnique = c.id;
        // Neither flag is set on the new object, so this gives the plain form.
        info.LookupById();
        EXPECT_EQ(info.m_strCode, c.code);
        EXPECT_EQ(info.m_strName, c.name);
        // A technique without the variant returns its plain code under the flag, which is why many
        // table rows repeat the same code three times.
        EXPECT_EQ(CodeOf(c.id, 1, 0), c.polCode);
        EXPECT_EQ(CodeOf(c.id, 0, 1), c.stripCode);
        EXPECT_EQ(CTechniqueDlg::IsTechniqueAvailable(c.id), c.available);
        offered += c.available;
    }
    // 39 is the 44 ids less the five that are not offered: QCM, SSTEP, SWG, SONIC and ICHRG.
    EXPECT_EQ(offered, 39);
}

TEST(TechniqueRegistry, PolarographicFlagWinsAndIsIgnoredWithoutAPolarographicForm)
{
    CTechniqueInfo info;
    info.m_nTechnique = TECH_SCV;
    info.m_bPolarographic = 1;
    // With both flags set, SCV gives SCP and not SCSV. The name changes with the code.
    info.m_bStripping = 1;
    info.LookupById();
    EXPECT_EQ(info.m_strCode, "SCP");
    EXPECT_EQ(info.m_strName, "Sampled Current Polarography");
    EXPECT_EQ(CodeOf(TECH_CV, 1, 0), "CV");
    // CV has no polarographic form, so that flag drops out and the stripping flag still takes
    // effect.
    EXPECT_EQ(CodeOf(TECH_CV, 1, 1), "CSV");
    EXPECT_EQ(CodeOf(TECH_DNPV, 0, 1), "DNPSV");
}

TEST(TechniqueRegistry, IdOutsideTheTableLeavesCodeAndName)
{
    // 65537 is 0x10001: cut to 16 bits it would become 1 and find LSV. 44 is one past the last id.
    for (int id : {44, -1, 65537}) {
        CTechniqueInfo info;
        info.m_nTechnique = id;
        info.LookupById();
        EXPECT_EQ(info.m_strCode, "");
        EXPECT_EQ(info.m_strName, "");
        // The second lookup starts from non-empty texts, which separates leaving the strings alone
        // from clearing them. A caller that reuses an object gets the old texts back for a bad id.
        info.m_strCode = "keep";
        info.m_strName = "kept";
        info.LookupById();
        EXPECT_EQ(info.m_strCode, "keep");
        EXPECT_EQ(info.m_strName, "kept");
        EXPECT_EQ(CTechniqueDlg::IsTechniqueAvailable(id), 0);
    }
}

TEST(TechniqueRegistry, EveryAcceptedCodeRoundTripsInAnyCase)
{
    // clang-format off
    const char* const accepted[] = {
        "cv",    "lsv",   "lssv", "scv",  "scp",   "scsv",   "tafel", "ca",   "cc",   "dpv",
        "dpp",   "dpsv",  "npv",  "npp",  "npsv",  "dnpv",   "dnpp",  "dnpsv", "swv", "swsv",
        "acv",   "acp",   "acsv", "shacv", "shacp", "shacsv", "i-t",  "be",   "hmv",  "imp",
        "impt",  "impe",  "cp",   "istep", "cpcr", "psa",    "ssf",   "step", "sstep", "sonic",
        "swg",   "ecn",   "ocpt", "dpa",  "ddpa",  "tpa",    "ipad",  "psc",  "pac",  "sisecm",
        "secm",  "qcm",   "smpl", "zccc", "ichrg", "spc",  "lvdt",   "ftacv"};
    // clang-format on
    EXPECT_EQ(sizeof(accepted) / sizeof(accepted[0]), 58u);
    // The 58 codes are the 44 plain ones, six polarographic and nine stripping forms, less CSV,
    // which LookupByCode refuses.
    std::set<std::string> seen;
    for (const char* code : accepted) {
        SCOPED_TRACE(code);
        CTechniqueInfo info;
        info.m_strCode = code;
        // Name, id and flags start with values that are wrong for the result. The lookup must
        // replace the id and both flags but leave the name alone, so a caller that wants the name
        // has to call LookupById afterwards.
        info.m_strName = "untouched";
        info.m_nTechnique = 99;
        info.m_bPolarographic = info.m_bStripping = 1;
        ASSERT_EQ(info.LookupByCode(), 1);
        EXPECT_EQ(info.m_strCode, code); // not rewritten
        EXPECT_EQ(info.m_strName, "untouched");
        const int id = info.m_nTechnique;
        const int pol = info.m_bPolarographic, strip = info.m_bStripping;
        // The registry writes most codes in capitals, so the result is lowered before it is
        // compared. For example, dpsv gives id 6 with the stripping flag, and that pair gives
        // DPSV.
        EXPECT_EQ(Lower(CodeOf(id, pol, strip)), code);
        seen.insert(Lower(CodeOf(id, pol, strip)));

        std::string upper = code;
        std::transform(upper.begin(), upper.end(), upper.begin(),
                       [](unsigned char ch) { return static_cast<char>(std::toupper(ch)); });
        CTechniqueInfo again;
        again.m_strCode = upper;
        ASSERT_EQ(again.LookupByCode(), 1);
        EXPECT_EQ(again.m_nTechnique, id);
        EXPECT_EQ(again.m_bPolarographic, pol);
        EXPECT_EQ(again.m_bStripping, strip);
    }
    // Since each regenerated code equals its input, a full set means that no code is listed twice
    // and no two codes share an id and flags.
    EXPECT_EQ(seen.size(), 58u);
}

TEST(TechniqueRegistry, EchrgSelectsAmperometricItWithoutFlags)
{
    CTechniqueInfo info;
    // This code is an alias: it selects i-t, and LookupById then writes i-t in its place. It
    // cannot make the round trip, so it is not in the list of the test above.
    info.m_strCode = "ECHRG";
    ASSERT_EQ(info.LookupByCode(), 1);
    EXPECT_EQ(info.m_nTechnique, TECH_IT);
    EXPECT_EQ(info.m_bPolarographic + info.m_bStripping, 0);
    info.LookupById();
    EXPECT_EQ(info.m_strCode, "i-t");
}

TEST(TechniqueRegistry, RefusedAndUnknownCodesKeepTheIdAndClearTheFlags)
{
    // CSV is refused although LookupById produces it for CV with stripping, so that pair cannot be
    // recovered from its code. A trailing space is not trimmed, and i_t does not stand for i-t.
    for (const char* code : {"csv", "CSV", "", "cv ", "xyz", "i_t"}) {
        SCOPED_TRACE(code);
        CTechniqueInfo info;
        info.m_nTechnique = TECH_HMV;
        info.m_bPolarographic = 1;
        info.m_bStripping = 1;
        info.m_strCode = code;
        EXPECT_EQ(info.LookupByCode(), 0);
        EXPECT_EQ(info.m_nTechnique, TECH_HMV);
        // The flags are cleared even though the lookup fails, while the id stays. After a 0 result
        // the object holds the old technique in its plain form, so a caller that needs the old
        // flags must keep them itself.
        EXPECT_EQ(info.m_bPolarographic, 0);
        EXPECT_EQ(info.m_bStripping, 0);
    }
}

TEST(TechniqueRegistry, AcceptedCodeMayNameATechniqueThatIsNotOffered)
{
    CTechniqueInfo info;
    info.m_strCode = "qcm";
    ASSERT_EQ(info.LookupByCode(), 1);
    EXPECT_EQ(info.m_nTechnique, TECH_QCM);
    // A recognised code says nothing about whether the technique is offered; that takes a separate
    // call.
    EXPECT_EQ(CTechniqueDlg::IsTechniqueAvailable(info.m_nTechnique), 0);
}

TEST(TechniqueRegistry, DefaultTechniqueFallsBackToCvWhenNotOffered)
{
    const int32_t saved = g_nDefaultTechnique;
    // This expects the initial value of the global, so it holds only while other tests in the same
    // process put back what they change.
    EXPECT_EQ(saved, TECH_SECM);
    g_nDefaultTechnique = TECH_QCM;
    EXPECT_EQ(CTechniqueDlg::GetDefaultTechnique(), TECH_CV);
    // LVDT has no row in the chooser's list but counts as offered, so it is accepted as the
    // default.
    g_nDefaultTechnique = TECH_LVDT;
    EXPECT_EQ(CTechniqueDlg::GetDefaultTechnique(), TECH_LVDT);
    g_nDefaultTechnique = saved;
}

TEST(TechniqueRegistry, UseAsDefaultStoresOnlyAnOfferedTechnique)
{
    const int32_t saved = g_nDefaultTechnique;
    {
        // The block matters: no method is called on the dialog, and the default is stored when the
        // object is destroyed at the closing brace. The check must therefore come after the block.
        CTechniqueDlg dlg;
        dlg.m_nTechnique = TECH_DPV;
        dlg.m_bUseAsDefault = 1;
    }
    EXPECT_EQ(g_nDefaultTechnique, TECH_DPV);
    {
        CTechniqueDlg dlg;
        dlg.m_nTechnique = TECH_SWG;
        dlg.m_bUseAsDefault = 1;
    }
    // SWG is not offered, so the second dialog leaves the DPV stored by the first one. The request
    // is dropped and does not fall back to CV.
    EXPECT_EQ(g_nDefaultTechnique, TECH_DPV);
    g_nDefaultTechnique = saved;
}

} // namespace
