#include "series/SeriesDialogMembers.h"

#include <cctype>
#include <cstdlib>
#include <map>
#include <sstream>
#include <stdexcept>

const VariantMember* VariantDialog::Find(const std::string& name) const
{
    for (const VariantMember& m : members)
        if (m.name == name) return &m;
    return nullptr;
}

std::string VariantDialog::ListFor(int32_t selector) const
{
    const VariantMember* sens = Find("m_nSensIndex");
    if (lists.empty()) return sens ? sens->list : std::string();
    for (const ListChoice& c : lists)
        if (c.selector == selector) return c.list;
    for (const ListChoice& c : lists)
        if (c.selector == -1) return c.list;
    return std::string();
}

namespace variantdlg {
namespace {

VariantMember ParseMember(const std::string& token)
{
    std::istringstream in(token);
    VariantMember m;
    std::string control, range;
    in >> m.name >> control >> range;
    if (m.name.size() < 3 || control.empty())
        throw std::logic_error("bad dialog member row: " + token);
    const char prefix = m.name[2];
    if (control == "-") {
        m.kind = MemberKind::Plain;
    } else if (control[0] == 'r') {
        m.kind = MemberKind::Radio;
        m.control = std::atoi(control.c_str() + 1);
    } else {
        m.control = std::atoi(control.c_str());
        m.kind = prefix == 'f'   ? MemberKind::Float
                 : prefix == 'b' ? MemberKind::Check
                                 : MemberKind::Int;
    }
    if (!range.empty() && std::isalpha(static_cast<unsigned char>(range[0]))) {
        m.list = range;
        if (m.kind == MemberKind::Int) m.kind = MemberKind::Combo;
    } else if (!range.empty()) {
        const size_t dots = range.find("..", 1);
        if (dots == std::string::npos)
            throw std::logic_error("bad range in dialog member row: " + token);
        m.min = std::strtod(range.substr(0, dots).c_str(), nullptr);
        m.max = std::strtod(range.substr(dots + 2).c_str(), nullptr);
        m.ranged = true;
    }
    return m;
}

struct Tables {
    std::vector<VariantDialog> dialogs;
    std::map<int32_t, size_t> byId;
    std::map<std::pair<int32_t, std::string>, std::string> renames;
};

const Tables& All()
{
    static const Tables tables = [] {
        Tables t;
        for (const auto& rows : {SweepRows(), StrippingAndProbeRows(), PulseRows(), StepRows()})
            for (const Row& row : rows) {
                t.byId[row.id] = t.dialogs.size();
                t.dialogs.push_back(Parse(row));
            }
        for (const Selector& sel : Selectors())
            for (int32_t id : sel.dialogs) {
                VariantDialog& d = t.dialogs[t.byId.at(id)];
                d.selectorDefault = sel.byDefault;
                d.lists = sel.lists;
            }
        for (const auto& renames :
             {SweepRenames(), StrippingAndProbeRenames(), PulseRenames(), StepRenames()})
            for (const Rename& r : renames)
                for (int32_t id : r.dialogs) t.renames[{id, r.binding}] = r.member;
        return t;
    }();
    return tables;
}

} // namespace

VariantDialog Parse(const Row& row)
{
    VariantDialog d;
    d.id = row.id;
    d.cls = row.cls;
    d.caption = row.caption;
    d.openers = row.openers;
    d.help = row.id != 666; // the sonication dialog has none
    std::string list = row.members;
    size_t start = 0;
    while (start < list.size()) {
        size_t end = list.find(';', start);
        if (end == std::string::npos) end = list.size();
        const std::string token = list.substr(start, end - start);
        if (token.find_first_not_of(' ') != std::string::npos)
            d.members.push_back(ParseMember(token));
        start = end + 1;
    }
    return d;
}

std::vector<Selector> Selectors()
{
    const std::vector<ListChoice> threeOrSeven = {{0, "S3"}, {-1, "S7"}};
    const std::vector<ListChoice> fiveOrThree = {{1, "S5"}, {2, "S3"}, {-1, ""}};
    return {
        {{173, 217, 250, 342, 386, 529, 536}, 0, threeOrSeven},
        {{207, 212, 213, 214}, 1, fiveOrThree},
        {{361}, 0, {{0, "S3"}, {1, "S5"}, {-1, ""}}},
        // Decades from 0.1, or from 0.2 and then 0.01 for any other selector.
        {{343}, 0, {{0, "S5"}, {-1, "S13"}}},
    };
}

std::vector<Rename> ElectrodeBlockRenames(std::vector<int32_t> dialogs, int potentialFirst)
{
    std::vector<Rename> out = {{dialogs, "m_nScanMode", "m_nMultiScanMode"}};
    for (int k = 2; k <= 8; ++k) {
        const std::string e = "m_bE" + std::to_string(k);
        const std::string i = "[" + std::to_string(k - 2) + "]";
        out.push_back({dialogs, "m_bElectrodeOn" + i, e + "On"});
        out.push_back({dialogs, "m_bElectrodeScan" + i, e + "Scan"});
        out.push_back({dialogs, "m_fStepE[" + std::to_string(potentialFirst + k - 2) + "]",
                       "m_fE" + std::to_string(k) + "Potential"});
    }
    for (int k = 5; k <= 8; ++k) {
        const std::string i = "[" + std::to_string(k - 5) + "]";
        out.push_back({dialogs, "m_bAcCoupling" + i, "m_bE" + std::to_string(k) + "AcCoupling"});
        out.push_back({dialogs, "m_bGain10" + i, "m_bE" + std::to_string(k) + "Gain10"});
    }
    return out;
}

const std::vector<VariantDialog>& Dialogs() { return All().dialogs; }

const VariantDialog* Find(int32_t id)
{
    const Tables& t = All();
    const auto it = t.byId.find(id);
    return it == t.byId.end() ? nullptr : &t.dialogs[it->second];
}

std::string MemberFor(int32_t id, const std::string& bindingMember)
{
    const Tables& t = All();
    const auto it = t.renames.find({id, bindingMember});
    return it == t.renames.end() ? bindingMember : it->second;
}

std::vector<std::pair<std::string, std::string>> RenamesOf(int32_t id)
{
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& [key, member] : All().renames)
        if (key.first == id) out.emplace_back(key.second, member);
    return out;
}

} // namespace variantdlg
