#pragma once
// What one instrument series is, as data: its defaults, channels and scales, the dialog of each
// technique with the fields it exchanges and the rules around it, the validation plan and the
// warning texts. The engine (CTechParamsSeries) runs every series from its descriptor.
#include "series/SensitivityScales.h"
#include "series/SeriesParams.h"
#include "series/SeriesRules.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

// How a field travels to its dialog member and back.
enum class Conv : uint8_t {
    Plain,     // unchanged (float to float, int to int)
    Whole,     // a float shown as an integer: truncated in, the integer back
    WholeBias, // truncated after adding the bias (a count shown rounded up by a hair)
    MinusOne,  // a one-based count shown as a zero-based combo index
    ValueList, // a value shown as its position in a list; no selection (-1) keeps the field
    TechFlag,  // in only: 1 when the technique is `param`, else 0
    Constant,  // in only: `param`
    InOnly,    // in only: the field unchanged
    OutOnly,   // back only: the dialog's member starts at 0 and its value comes back
};

struct Binding {
    FieldRange range{F_m_nTechnique, 0, 1};
    Conv conv = Conv::Plain;
    double param = 0;
    std::vector<double> list;
    std::vector<std::string> members; // one name per element; empty: the field's own names
    bool late = false;                // copied in after the rules before the dialog

    // Renames the members (one per element).
    Binding As(std::vector<std::string> names) const;
    Binding Late() const;
    std::string MemberName(int i) const; // i counts from 0 within the range
    bool ReadBack() const
    {
        return conv != Conv::TechFlag && conv != Conv::Constant && conv != Conv::InOnly;
    }
};

namespace bind {

Binding F(SeriesField field, int first = 0, int count = 1);   // Plain
Binding Int(SeriesField field, int first = 0, int count = 1); // Whole
Binding IntBias(SeriesField field, float bias);               // WholeBias
Binding Scales();                                             // m_nScalesDuringRun, MinusOne
Binding Sens(int channel);                                    // "m_nSensIndex", "m_nSensIndex2" ...
Binding List(SeriesField field, std::vector<double> values);  // ValueList
Binding TechFlag(std::string member, int32_t technique);
Binding Constant(std::string member, double value);
Binding In(SeriesField field);  // InOnly
Binding Out(SeriesField field); // OutOnly

} // namespace bind

// One case of the dialog dispatch: the techniques it serves, its dialog (and the second one
// that m_bElectrode2 picks), what it exchanges and the rules before and after the dialog.
struct DialogCase {
    std::vector<int32_t> techniques;
    int32_t dialog = 0;
    int32_t dialog2 = 0; // 0: one dialog only
    std::vector<Binding> bindings;
    // Exchanged by the second dialog besides the bindings; one for a field element the shared
    // list names too takes that binding's place (the second dialog calls the member otherwise).
    std::vector<Binding> second;
    RulePlan before; // on the record, between the copies in
    RulePlan after;  // after the copy back
    // Picks the second dialog; none: a nonzero m_bElectrode2 does.
    std::function<bool(const SeriesParams&)> picksSecond;

    DialogCase WithSecond(int32_t id, std::vector<Binding> extra) const;
    DialogCase SecondWhen(std::function<bool(const SeriesParams&)> picks) const;
    DialogCase Before(RulePlan plan) const;
    DialogCase After(RulePlan plan) const;
};

DialogCase Case(std::vector<int32_t> techniques, int32_t dialog, std::vector<Binding> bindings);

struct SeriesDescriptor {
    int32_t series = 0;
    int32_t model = 0;
    void (*defaults)(SeriesParams&) = nullptr;
    int32_t channels = 1;
    SensScale scale1;         // channel 1
    SensScale scale2;         // channels 2 and up
    bool indexToValue = true; // the sensitivity values follow their indexes after a dialog
    bool unknownTechniqueMessage = false;
    std::vector<DialogCase> cases;
    RulePlan validation;
    std::map<int, std::string> warnings;

    const DialogCase* Find(int32_t technique) const;
};

// A descriptor that names its series, its instrument model, its constructor and its channels;
// the rest the series file fills in.
SeriesDescriptor SeriesHead(int32_t series, int32_t model, void (*defaults)(SeriesParams&),
                            int32_t channels);

// Defaults most series share: the values the live parameter set starts with.
void SharedDefaults(SeriesParams& p);
