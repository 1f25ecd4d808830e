/*
 * Turns the member names in macro entries into pointers to live values, so that macros can write
 * them by name. StoreMacroTargets and ApplyMacroSets split their blank-separated lists and pass
 * each name to FindMacroTarget, which looks first in the parameter set's field table and then in
 * kExtras. The result holds an int or a float pointer, or neither when the name is unknown, and
 * its Set does the conversion. The pointers refer into the document or to globals, so a target
 * must not outlive the document.
 */
#include "document/MacroTargets.h"

#include "document/CRoDoc.h"
#include "document/DocParamSets.h"
#include "macro/MacroLine.h"
#include "settings/SettingsGlobals.h"

#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <sstream>

namespace {

// Members outside the parameter set, as a base address and an element count.
struct SExtra {
    // One of pInt and pFloat is set in each entry and the other is null, which is how the element
    // type is told.
    const char* name;
    int32_t* (*pInt)(CRoDoc&);
    float* (*pFloat)(CRoDoc&);
    int count;
};

// The stringized member name is the text a macro must use, so renaming a member also changes the
// name that macros find. The captureless lambda converts to the plain function pointer that SExtra
// holds.
#define VNK_DOC_INT(m)                                                                             \
    {                                                                                              \
#m, [](CRoDoc & d) -> int32_t* { return &d.m; }, nullptr, 1                                \
    }
#define VNK_DOC_INTS(m, n)                                                                         \
    {                                                                                              \
#m, [](CRoDoc & d) -> int32_t* { return d.m; }, nullptr, n                                 \
    }
#define VNK_DOC_FLOAT(m)                                                                           \
    {                                                                                              \
#m, nullptr, [](CRoDoc & d) -> float* { return &d.m; }, 1                                  \
    }
#define VNK_DOC_FLOATS(m, n)                                                                       \
    {                                                                                              \
#m, nullptr, [](CRoDoc & d) -> float* { return d.m; }, n                                   \
    }
// The document argument is ignored: these settings belong to the process, so a macro run on one
// document changes them for every other.
#define VNK_GLOBAL_INT(g)                                                                          \
    {                                                                                              \
#g, [](CRoDoc&) -> int32_t* { return &g; }, nullptr, 1                                     \
    }

// An array's count must not exceed its real length, because it is the only bound FindMacroTarget
// checks before adding the index.
const SExtra kExtras[] = {
    VNK_DOC_INT(m_bOcpAsInitE),
    VNK_DOC_INT(m_bOcpPlusOffsetAsInitE),
    VNK_DOC_INT(m_bOcpPlusOffsetAsFinalE),
    VNK_DOC_INT(m_bOcpAsHighE),
    VNK_DOC_INT(m_bOcpAsLowE),
    VNK_DOC_INT(m_bOcpAsFinalE),
    VNK_DOC_INT(m_bSampleInitE),
    VNK_DOC_INT(m_bSequential),
    VNK_DOC_INT(m_bIrCompKeep),
    VNK_DOC_INT(m_bIrCompNextRun),
    VNK_DOC_INT(m_nAbortMode),
    VNK_DOC_INT(m_nDropsBeforeRun),
    VNK_DOC_INT(m_bInternalDummyCell),
    VNK_DOC_INT(m_nOutputPulse),
    VNK_DOC_INT(m_nBaselineOrder),
    VNK_DOC_INT(m_nBaselineAlgorithm),
    VNK_DOC_INT(m_bAutoFilter),
    VNK_DOC_INTS(m_anBandSensIndex, 11),
    VNK_DOC_FLOAT(m_fIrCompManualOhm),
    VNK_DOC_FLOAT(m_fAbortCurrentAbove),
    VNK_DOC_FLOAT(m_fAbortCurrentBelow),
    VNK_DOC_FLOAT(m_fAbortChargeAbove),
    VNK_DOC_FLOAT(m_fAbortChangeBelow),
    VNK_DOC_FLOAT(m_fAbortChangeWindow),
    VNK_DOC_FLOAT(m_fOcpInitOffset),
    VNK_DOC_FLOAT(m_fOcpFinalOffset),
    VNK_DOC_FLOAT(m_fInitEIncr),
    VNK_DOC_FLOAT(m_fFinalEIncr),
    VNK_DOC_FLOAT(m_fHighEIncr),
    VNK_DOC_FLOAT(m_fLowEIncr),
    VNK_DOC_FLOAT(m_fStageSpeed),
    VNK_DOC_FLOATS(m_afStepEIncr, 7),
    VNK_DOC_FLOATS(m_afBaselineE, 10),
    VNK_GLOBAL_INT(g_bRdeDuringDeposition),
    VNK_GLOBAL_INT(g_bRdeDuringQuiet),
    VNK_GLOBAL_INT(g_bRdeDuringRun),
    VNK_GLOBAL_INT(g_bRdeBetweenRuns),
    VNK_GLOBAL_INT(g_bCellOnBetweenRuns),
    VNK_GLOBAL_INT(g_bExtTriggerRun),
    VNK_GLOBAL_INT(g_nTriggerMode),
    VNK_GLOBAL_INT(g_bReturnToInitE),
    VNK_GLOBAL_INT(g_bReturnToOrigin),
};

#undef VNK_DOC_INT
#undef VNK_DOC_INTS
#undef VNK_DOC_FLOAT
#undef VNK_DOC_FLOATS
#undef VNK_GLOBAL_INT

// "m_afStepE[3]" into "m_afStepE" and 3; -1 for a malformed index.
std::string SplitIndex(const std::string& name, int& index)
{
    // A plain name means element 0, so "m_afStepEIncr" and "m_afStepEIncr[0]" reach the same
    // value.
    index = 0;
    const std::size_t open = name.find('[');
    if (open == std::string::npos) return name;
    if (name.back() != ']') {
        index = -1;
        return name;
    }
    // atoi stops at the closing bracket. A negative number comes back as it is and is refused by
    // the same test as a malformed index.
    index = std::atoi(name.substr(open + 1).c_str());
    return name.substr(0, open);
}

} // namespace

void SMacroTarget::Set(double v) const
{
    if (pFloat) *pFloat = static_cast<float>(v);
    if (pInt) *pInt = macro::TruncToInt(v);
}

double SMacroTarget::Get() const
{
    if (pFloat) return *pFloat;
    // An empty target reads as 0.
    return pInt ? *pInt : 0;
}

SMacroTarget FindMacroTarget(CRoDoc& doc, const std::string& spec)
{
    SMacroTarget t;
    int index = 0;
    const std::string name = SplitIndex(spec, index);
    if (index < 0) return t;
    EParamBlock block;
    // The parameter set comes first. A name found there never falls through to kExtras, even when
    // its index is out of range.
    if (const SParamField* f = FindParamField(name.c_str(), &block)) {
        // The exact comparison refuses a field whose spelling differs from the requested name.
        if (index >= f->nCount || std::strcmp(f->pszName, name.c_str()) != 0) return t;
        // The field offset counts bytes from the start of the block, hence the char pointer. The
        // index is added only after the cast and so steps by whole elements.
        char* base = static_cast<char*>(doc.SetupBlock(block)) + f->nOffset;
        if (f->type == EParamType::Float) t.pFloat = reinterpret_cast<float*>(base) + index;
        else t.pInt = reinterpret_cast<int32_t*>(base) + index;
        return t;
    }
    for (const SExtra& e : kExtras) {
        if (name != e.name || index >= e.count) continue;
        if (e.pInt) t.pInt = e.pInt(doc) + index;
        if (e.pFloat) t.pFloat = e.pFloat(doc) + index;
        return t;
    }
    return t;
}

void StoreMacroTargets(CRoDoc& doc, const char* targets, double value, bool add)
{
    if (!targets) return;
    std::istringstream names(targets);
    std::string name;
    // Unknown names are skipped and the rest of the list still applies. A sum is rounded to float
    // before it is stored, and an int target then drops the fraction: 3 plus 0.9 stays 3.
    while (names >> name)
        if (const SMacroTarget t = FindMacroTarget(doc, name))
            t.Set(add ? static_cast<double>(static_cast<float>(t.Get() + value)) : value);
}

void ApplyMacroSets(CRoDoc& doc, const char* sets)
{
    if (!sets) return;
    std::istringstream items(sets);
    std::string item;
    while (items >> item) {
        const std::size_t eq = item.find('=');
        // An item without "=" is passed over and the later ones still apply.
        if (eq == std::string::npos) continue;
        if (const SMacroTarget t = FindMacroTarget(doc, item.substr(0, eq)))
            t.Set(std::atoi(item.substr(eq + 1).c_str())); // the constants are integers
    }
}
