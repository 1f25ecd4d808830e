#include "series/SeriesDialogHandlers.h"

namespace variantdlg {
namespace {

struct Radio {
    int32_t dialog;
    int32_t control;
    const char* member;
    int32_t value;
};

// The radios whose group index is a plain member, set by its buttons.
// clang-format off
const Radio kRadios[] = {
    {303, 201, "m_nStopMode", 0},       {303, 202, "m_nStopMode", 1},
    {327, 201, "m_nScanDirection", 0},  {327, 202, "m_nScanDirection", 1}, {327, 203, "m_nScanDirection", 2},
    {327, 204, "m_nStopMode", 0},       {327, 205, "m_nStopMode", 1},
    {298, 201, "m_nLongDirection", 0},  {298, 202, "m_nLongDirection", 1},
    {298, 205, "m_nSamplingScheme", 0}, {298, 206, "m_nSamplingScheme", 1},
    {298, 207, "m_nRepositionMode", 0}, {298, 208, "m_nRepositionMode", 1},
    {298, 1106, "m_nProbeMode", 0},     {298, 1107, "m_nProbeMode", 1},    {298, 1108, "m_nProbeMode", 2},
};
// clang-format on

int32_t ControlOf(const VariantDialog& d, const std::string& name)
{
    const VariantMember* m = d.Find(name);
    return m && m->kind != MemberKind::Plain ? m->control : 0;
}

} // namespace

std::vector<VariantHandler> Handlers(const VariantDialog& d)
{
    std::vector<VariantHandler> out;
    for (int k = 2; k <= 8; ++k) {
        const std::string flag = "m_bE" + std::to_string(k) + "Scan";
        const int32_t box = ControlOf(d, flag);
        const int32_t edit = ControlOf(d, "m_fE" + std::to_string(k) + "Potential");
        if (box && edit) out.push_back({HandlerKind::Toggle, box, flag, 0, {edit}});
    }
    if (const int32_t box = ControlOf(d, "m_bOpenCircuit")) {
        for (const char* first : {"m_fStepE1", "m_fCleaningE"})
            if (const int32_t edit = ControlOf(d, first))
                out.push_back({HandlerKind::Toggle, box, "m_bOpenCircuit", 0, {edit}});
    }
    if (const VariantMember* mode = d.Find("m_nE2Mode"); mode && mode->kind == MemberKind::Radio)
        for (int32_t i = 0; i < 4; ++i)
            out.push_back({HandlerKind::ModeGroup,
                           mode->control + i,
                           "m_nE2Mode",
                           i,
                           {ControlOf(d, "m_fE2Potential"), ControlOf(d, "m_fDiffE")}});
    for (const Radio& r : kRadios)
        if (r.dialog == d.id)
            out.push_back({HandlerKind::RadioSetter, r.control, r.member, r.value, {}});
    if (d.Find("m_bCreateNewPattern"))
        out.push_back({HandlerKind::AcceptWithFlag, 1335, "m_bCreateNewPattern", 1, {}});
    return out;
}

} // namespace variantdlg
