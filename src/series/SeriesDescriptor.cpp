#include "series/SeriesDescriptor.h"

#include <utility>

Binding Binding::As(std::vector<std::string> names) const
{
    Binding b = *this;
    b.members = std::move(names);
    return b;
}

Binding Binding::Late() const
{
    Binding b = *this;
    b.late = true;
    return b;
}

std::string Binding::MemberName(int i) const
{
    if (size_t(i) < members.size()) return members[size_t(i)];
    return seriesfield::ElementName(range.field, range.first + i);
}

namespace bind {

Binding F(SeriesField field, int first, int count)
{
    Binding b;
    b.range = {field, first, count};
    return b;
}

Binding Int(SeriesField field, int first, int count)
{
    Binding b = F(field, first, count);
    b.conv = Conv::Whole;
    return b;
}

Binding IntBias(SeriesField field, float bias)
{
    Binding b = F(field);
    b.conv = Conv::WholeBias;
    b.param = bias;
    return b;
}

Binding Scales()
{
    Binding b = F(F_m_nScalesDuringRun);
    b.conv = Conv::MinusOne;
    return b;
}

Binding Sens(int channel)
{
    Binding b = F(F_m_nSensIndex, channel - 1);
    b.members = {channel == 1 ? std::string("m_nSensIndex")
                              : "m_nSensIndex" + std::to_string(channel)};
    return b;
}

Binding List(SeriesField field, std::vector<double> values)
{
    Binding b = F(field);
    b.conv = Conv::ValueList;
    b.list = std::move(values);
    return b;
}

Binding TechFlag(std::string member, int32_t technique)
{
    Binding b;
    b.conv = Conv::TechFlag;
    b.param = technique;
    b.members = {std::move(member)};
    return b;
}

Binding Constant(std::string member, double value)
{
    Binding b;
    b.conv = Conv::Constant;
    b.param = value;
    b.members = {std::move(member)};
    return b;
}

Binding In(SeriesField field)
{
    Binding b = F(field);
    b.conv = Conv::InOnly;
    return b;
}

Binding Out(SeriesField field)
{
    Binding b = F(field);
    b.conv = Conv::OutOnly;
    return b;
}

} // namespace bind

DialogCase DialogCase::WithSecond(int32_t id, std::vector<Binding> extra) const
{
    DialogCase c = *this;
    c.dialog2 = id;
    c.second = std::move(extra);
    return c;
}

DialogCase DialogCase::SecondWhen(std::function<bool(const SeriesParams&)> picks) const
{
    DialogCase c = *this;
    c.picksSecond = std::move(picks);
    return c;
}

DialogCase DialogCase::Before(RulePlan plan) const
{
    DialogCase c = *this;
    c.before = std::move(plan);
    return c;
}

DialogCase DialogCase::After(RulePlan plan) const
{
    DialogCase c = *this;
    c.after = std::move(plan);
    return c;
}

DialogCase Case(std::vector<int32_t> techniques, int32_t dialog, std::vector<Binding> bindings)
{
    DialogCase c;
    c.techniques = std::move(techniques);
    c.dialog = dialog;
    c.bindings = std::move(bindings);
    return c;
}

const DialogCase* SeriesDescriptor::Find(int32_t technique) const
{
    for (const DialogCase& c : cases)
        for (int32_t t : c.techniques)
            if (t == technique) return &c;
    return nullptr;
}

SeriesDescriptor SeriesHead(int32_t series, int32_t model, void (*defaults)(SeriesParams&),
                            int32_t channels)
{
    SeriesDescriptor d;
    d.series = series;
    d.model = model;
    d.defaults = defaults;
    d.channels = channels;
    return d;
}

void SharedDefaults(SeriesParams& p)
{
    p.m_nScalesDuringRun = 3;
    p.m_fScanRate = 0.1f;
    p.m_fIncrE = 0.004f;
    p.m_fCycles = 2;
    p.m_fSegments = 2;
    p.m_fSampleInterval = 0.001f;
    p.m_fStepSampleInterval = 0.001f;
    p.m_fQuietTime = 2;
    p.m_fPulseWidth = 0.25f;
    p.m_fPulseWidth2 = 0.25f;
    p.m_fSampleWidth = 0.0167f;
    p.m_fRunTime = 400;
    p.m_fPulsePeriod = 0.2f;
    p.m_fAmplitude = 0.025f;
    p.m_fFrequency = 100;
    p.m_fLowFreq = 1;
    p.m_fHighFreq = 10000;
    p.m_fCyclesBelow10Hz = 10;
    for (float& t : p.m_fStepTime) t = 100;
    for (int32_t ch = 0; ch < 8; ++ch) {
        p.m_nSensIndex[ch] = 4;
        p.m_fSensitivity[ch] = 1e-6f;
    }
}
