/*
 * Translates between technique ids and their short codes and full names, in both directions, from
 * constant tables. A registry row holds up to three forms of a technique, and the number in each
 * form leads into the name table. From id to text, LookupById picks one form by the two flags;
 * from text to id, LookupByCode scans the rows and reports the form it hit through the same flags.
 * The directions are not exact inverses: CSV can come out but is refused as input, and echrg goes
 * in but comes back as i-t.
 */
#include "document/CTechniqueInfo.h"

#include <cctype>
#include <cstring>

namespace {

// Marks a form the technique does not have. The null code is the test: LookupById and Matches both
// check it before they use a form, so the name id 0 is not looked up.
constexpr STechniqueForm kNone{nullptr, 0};

// TechniqueEntry indexes this table with the id itself, so a row's position must equal the value
// of its TECH_ enumerator; a row out of place would give another technique's code and name. The
// three brace pairs are the plain, polarographic and stripping forms, as in SCV, SCP, SCSV. Each
// row needs a plain code, because LookupById falls back to it without a null check.
const STechniqueEntry kRegistry[kTechniqueCount] = {
    {TECH_CV, "TECH_CV", {"CV", 34000}, kNone, {"CSV", 34002}},
    {TECH_LSV, "TECH_LSV", {"LSV", 34001}, kNone, {"LSSV", 34003}},
    {TECH_SCV, "TECH_SCV", {"SCV", 34006}, {"SCP", 34004}, {"SCSV", 34005}},
    {TECH_TAFEL, "TECH_TAFEL", {"TAFEL", 34007}, kNone, kNone},
    {TECH_CA, "TECH_CA", {"CA", 34008}, kNone, kNone},
    {TECH_CC, "TECH_CC", {"CC", 34009}, kNone, kNone},
    {TECH_DPV, "TECH_DPV", {"DPV", 34012}, {"DPP", 34010}, {"DPSV", 34011}},
    {TECH_NPV, "TECH_NPV", {"NPV", 34015}, {"NPP", 34013}, {"NPSV", 34014}},
    {TECH_SWV, "TECH_SWV", {"SWV", 34020}, kNone, {"SWSV", 34019}},
    {TECH_ACV, "TECH_ACV", {"ACV", 34023}, {"ACP", 34021}, {"ACSV", 34022}},
    {TECH_SHACV, "TECH_SHACV", {"SHACV", 34026}, {"SHACP", 34024}, {"SHACSV", 34025}},
    {TECH_IT, "TECH_IT", {"i-t", 34027}, kNone, kNone},
    {TECH_BE, "TECH_BE", {"BE", 34029}, kNone, kNone},
    {TECH_HMV, "TECH_HMV", {"HMV", 34030}, kNone, kNone},
    {TECH_IMP, "TECH_IMP", {"IMP", 34036}, kNone, kNone},
    {TECH_CP, "TECH_CP", {"CP", 34039}, kNone, kNone},
    {TECH_PSA, "TECH_PSA", {"PSA", 34042}, kNone, kNone},
    {TECH_IMPT, "TECH_IMPT", {"IMPT", 34037}, kNone, kNone},
    {TECH_DPA, "TECH_DPA", {"DPA", 34045}, kNone, kNone},
    {TECH_TPA, "TECH_TPA", {"TPA", 34047}, kNone, kNone},
    {TECH_DDPA, "TECH_DDPA", {"DDPA", 34046}, kNone, kNone},
    {TECH_CPCR, "TECH_CPCR", {"CPCR", 34041}, kNone, kNone},
    {TECH_DNPV, "TECH_DNPV", {"DNPV", 34018}, {"DNPP", 34016}, {"DNPSV", 34017}},
    {TECH_SECM, "TECH_SECM", {"SECM", 34051}, kNone, kNone},
    {TECH_PAC, "TECH_PAC", {"PAC", 34050}, kNone, kNone},
    {TECH_PSC, "TECH_PSC", {"PSC", 34049}, kNone, kNone},
    {TECH_OCPT, "TECH_OCPT", {"OCPT", 34044}, kNone, kNone},
    {TECH_SSF, "TECH_SSF", {"SSF", 34031}, kNone, kNone},
    {TECH_IMPE, "TECH_IMPE", {"IMPE", 34038}, kNone, kNone},
    {TECH_STEP, "TECH_STEP", {"STEP", 34032}, kNone, kNone},
    {TECH_QCM, "TECH_QCM", {"QCM", 34028}, kNone, kNone},
    {TECH_SSTEP, "TECH_SSTEP", {"SSTEP", 34033}, kNone, kNone},
    {TECH_ISTEP, "TECH_ISTEP", {"ISTEP", 34040}, kNone, kNone},
    {TECH_IPAD, "TECH_IPAD", {"IPAD", 34048}, kNone, kNone},
    {TECH_SPC, "TECH_SPC", {"SPC", 34052}, kNone, kNone},
    {TECH_SWG, "TECH_SWG", {"SWG", 34035}, kNone, kNone},
    {TECH_SONIC, "TECH_SONIC", {"SONIC", 34034}, kNone, kNone},
    {TECH_ECN, "TECH_ECN", {"ECN", 34043}, kNone, kNone},
    {TECH_SMPL, "TECH_SMPL", {"SMPL", 34053}, kNone, kNone},
    {TECH_SISECM, "TECH_SISECM", {"SISECM", 34054}, kNone, kNone},
    {TECH_LVDT, "TECH_LVDT", {"LVDT", 34055}, kNone, kNone},
    {TECH_FTACV, "TECH_FTACV", {"FTACV", 34056}, kNone, kNone},
    {TECH_ZCCC, "TECH_ZCCC", {"ZCCC", 34057}, kNone, kNone},
    {TECH_ICHRG, "TECH_ICHRG", {"ICHRG", 34058}, kNone, kNone},
};

// String table ids 34000 to 34058, in id order.
// clang-format off
const char* const kNames[] = {
    "Cyclic Voltammetry",                               // 34000
    "Linear Sweep Voltammetry",                         // 34001
    "Cyclic Stripping Voltammetry",                     // 34002
    "Linear Sweep Stripping Voltammetry",               // 34003
    "Sampled Current Polarography",                     // 34004
    "Staircase Stripping Voltammetry",                  // 34005
    "Staircase Voltammetry",                            // 34006
    "Tafel Plot",                                       // 34007
    "Chronoamperometry",                                // 34008
    "Chronocoulometry",                                 // 34009
    "Differential Pulse Polarography",                  // 34010
    "Differential Pulse Stripping Voltammetry",         // 34011
    "Differential Pulse Voltammetry",                   // 34012
    "Normal Pulse Polarography",                        // 34013
    "Normal Pulse Stripping Voltammetry",               // 34014
    "Normal Pulse Voltammetry",                         // 34015
    "Differential Normal Pulse Polarography",           // 34016
    "Differential Normal Pulse Stripping Voltammetry",  // 34017
    "Differential Normal Pulse Voltammetry",            // 34018
    "Square Wave Stripping Voltammetry",                // 34019
    "Square Wave Voltammetry",                          // 34020
    "A.C. Polarography",                                // 34021
    "A.C. Stripping Voltammetry",                       // 34022
    "A.C. Voltammetry",                                 // 34023
    "2nd Harmonic A.C. Polarography",                   // 34024
    "2nd Harmonic A.C. Stripping Voltammetry",          // 34025
    "2nd Harmonic A.C. Voltammetry",                    // 34026
    "Amperometric i-t Curve",                           // 34027
    "Quartz Crystal Microbalance",                      // 34028
    "Bulk Electrolysis with Coulometry",                // 34029
    "Hydrodynamic Modulation Voltammetry",              // 34030
    "Sweep-Step Functions",                             // 34031
    "Multi-Potential Steps",                            // 34032
    "Special Step Functions",                           // 34033
    "CP with Sonic",                                    // 34034
    "Square Wave Generator",                            // 34035
    "A.C. Impedance",                                   // 34036
    "Impedance - Time",                                 // 34037
    "Impedance - Potential",                            // 34038
    "Chronopotentiometry",                              // 34039
    "Multi-Current Steps",                              // 34040
    "Chronopotentiometry with Current Ramp",            // 34041
    "Potentiometric Stripping Analysis",                // 34042
    "Electrochemical Noise Measurement",                // 34043
    "Open Circuit Potential - Time",                    // 34044
    "Differential Pulse Amperometry",                   // 34045
    "Double Differential Pulse Amperometry",            // 34046
    "Triple Pulse Amperometry",                         // 34047
    "Integrated Pulse Amperometric Detection",          // 34048
    "Probe Scan Curve",                                 // 34049
    "Probe Approach Curve",                             // 34050
    "Scanning Electrochemical Microscope",              // 34051
    "Surface Patterned Conditioning",                   // 34052
    "Sampling Scheme",                                  // 34053
    "Surface Interrogration SECM",                      // 34054
    "Linear Variable Differential Transformer",         // 34055
    "FT A.C. Voltammetry",                              // 34056
    "Z Probe Constant Current Control",                 // 34057
    "Galvanostatic Charge-Discharge",                   // 34058
};
// clang-format on
constexpr int kFirstNameId = 34000;
constexpr int kNameCount = static_cast<int>(sizeof(kNames) / sizeof(kNames[0]));
// 34058 - 34000 + 1 = 59. This catches a missing or extra name but not two swapped ones; a name is
// found by position alone, so the order of the list matters as much as its length.
static_assert(kNameCount == 59, "string ids 34000 to 34058");

// Codes that name a technique but are not accepted as input: cyclic stripping voltammetry,
// which the technique chooser does not offer. Every technique it offers has its code here.
const char* const kRefusedCodes[] = {"CSV"};
// An accepted input code that is not a registry code.
constexpr const char* kChargeCode = "echrg";

// Compares without regard to case. b must not be null; Matches checks that before it calls.
bool SameText(const std::string& a, const char* b)
{
    const size_t n = std::strlen(b);
    // Equal length is required first, so "IMP" does not match "IMPT", and the loop below can index
    // both texts up to n.
    if (a.size() != n) return false;
    // The casts matter: tolower is undefined for a negative value other than EOF, which a plain
    // char above 127 can become.
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Takes the registry's own spelling, not the typed text, so an exact comparison is enough; entries
// of kRefusedCodes must be written in the same case as in the registry.
bool IsRefused(const char* code)
{
    for (const char* refused : kRefusedCodes)
        if (std::strcmp(code, refused) == 0) return true;
    return false;
}

// The order of the tests counts: the null check protects both comparisons after it. A refused form
// fails here however the user typed it, so "csv" and "CSV" are both turned down.
bool Matches(const std::string& text, const STechniqueForm& form)
{
    return form.pszCode && !IsRefused(form.pszCode) && SameText(text, form.pszCode);
}

} // namespace

const STechniqueEntry* TechniqueEntry(int32_t nTechnique)
{
    // The unsigned cast folds both range checks into one: -1 becomes 4294967295, which is above
    // the count, and gives nullptr just as an id that is too large does.
    if (static_cast<uint32_t>(nTechnique) >= static_cast<uint32_t>(kTechniqueCount)) return nullptr;
    return &kRegistry[nTechnique];
}

std::string TechniqueNameString(int nStringId)
{
    // The id becomes an index into kNames: 34012 gives 12, "Differential Pulse Voltammetry".
    const int i = nStringId - kFirstNameId;
    return (i >= 0 && i < kNameCount) ? kNames[i] : "";
}

void CTechniqueInfo::LookupById()
{
    const STechniqueEntry* entry = TechniqueEntry(m_nTechnique);
    if (!entry) return;
    const STechniqueForm* form = &entry->plain;
    // The polarographic flag is tested first and wins when both are set: SCV with both flags gives
    // SCP. A flag for a form the row lacks is passed over, so CV with both flags gives CSV, and
    // TAFEL stays TAFEL whatever the flags are.
    if (entry->polarographic.pszCode && m_bPolarographic) form = &entry->polarographic;
    else if (entry->stripping.pszCode && m_bStripping) form = &entry->stripping;
    m_strCode = form->pszCode;
    m_strName = TechniqueNameString(form->nNameId);
}

void LookupTechnique(int32_t technique, int32_t polarographic, int32_t stripping, std::string& code,
                     std::string& name)
{
    CTechniqueInfo info;
    info.m_nTechnique = technique;
    info.m_bPolarographic = polarographic;
    info.m_bStripping = stripping;
    // The caller's texts go in before the lookup because LookupById returns early on an unknown
    // id; the copy back then restores them instead of emptying them.
    info.m_strCode = code;
    info.m_strName = name;
    info.LookupById();
    code = info.m_strCode;
    name = info.m_strName;
}

// Tries the extra code first, then the forms of each registry row. For "dpp" the DPV row matches
// on its second form, so the result is TECH_DPV with m_bPolarographic 1 and m_bStripping 0;
// LookupById would turn that back into "DPP".
int CTechniqueInfo::LookupByCode()
{
    // Cleared before the search, so at most one flag is set afterwards and a failed lookup loses
    // the old ones: with TECH_DPV and the polarographic flag held, looking up "csv" returns 0 and
    // leaves TECH_DPV in its plain form.
    m_bPolarographic = 0;
    m_bStripping = 0;
    // This code shares the id of i-t, so the id alone no longer tells which was typed; a caller
    // that needs the difference must look at m_strCode, which stays as it was.
    if (SameText(m_strCode, kChargeCode)) {
        m_nTechnique = TECH_IT;
        return 1;
    }
    // The first match ends the search. No code occurs twice in the table, so row order does not
    // affect the result; a new code must stay unique in any case, or the later row could not be
    // reached.
    for (const STechniqueEntry& entry : kRegistry) {
        if (Matches(m_strCode, entry.plain)) {
            m_nTechnique = entry.id;
            return 1;
        }
        if (Matches(m_strCode, entry.polarographic)) {
            m_nTechnique = entry.id;
            m_bPolarographic = 1;
            return 1;
        }
        if (Matches(m_strCode, entry.stripping)) {
            m_nTechnique = entry.id;
            m_bStripping = 1;
            return 1;
        }
    }
    return 0;
}
