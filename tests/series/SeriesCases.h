#pragma once
// One table row per edge case of a series class: set the record, script the dialog, edit (or
// only validate), then check the fields, the dialog shown and the warning boxes.
#include "ScriptedRunner.h"
#include "series/CTechParamsSeries.h"
#include "support/PromptRecorder.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace vnk::test {

using SeriesSetter = std::function<void(CTechParamsSeries&)>;

// The warning a multichannel series gives when it readjusts the scan rate.
constexpr const char* kRate = "Scan rate readjusted for multichannal measurements.";

struct SeriesCase {
    const char* name;
    int technique;
    SeriesSetter set;
    // The dialog's edits and answer; none: OK without changes.
    std::function<void(ScriptedRunner::Turn&)> dialog;
    SeriesSetter check; // EXPECTs on the record afterwards
    std::vector<std::string> warnings = {};
    int dialogId = -1; // the dialog expected (0: none); -1: not checked
    bool validateOnly = false;
    int result = 1;
    // Members the dialog was handed, with their values.
    std::vector<std::pair<std::string, double>> shown = {};
};

template <class Series> void RunSeriesCases(const std::vector<SeriesCase>& cases)
{
    for (const SeriesCase& c : cases) {
        SCOPED_TRACE(c.name);
        PromptRecorder boxes;
        ScriptedRunner dialogs;
        Series p;
        p.m_nTechnique = c.technique;
        if (c.set) c.set(p);
        if (c.dialog) c.dialog(dialogs.Next());
        if (c.validateOnly) {
            p.ValidateParameters();
        } else {
            EXPECT_EQ(p.EditParameters(), c.result);
        }
        if (c.dialogId == 0) {
            EXPECT_TRUE(dialogs.Calls().empty());
        } else if (c.dialogId > 0) {
            EXPECT_EQ(dialogs.Calls().size(), 1u);
            EXPECT_EQ(dialogs.Calls().empty() ? 0 : dialogs.Calls()[0].dialogId, c.dialogId);
        }
        for (const auto& [member, value] : c.shown) {
            const bool shown = !dialogs.Calls().empty() && dialogs.Calls()[0].Has(member);
            EXPECT_TRUE(shown) << member;
            if (shown) {
                EXPECT_FLOAT_EQ(float(dialogs.Calls()[0].Get(member)), float(value)) << member;
            }
        }
        for (const std::string& member : dialogs.Unknown())
            ADD_FAILURE() << "the dialog has no member " << member;
        if (c.check) c.check(p);
        EXPECT_EQ(boxes.Texts(), c.warnings);
        for (const PromptRequest& r : boxes.Requests()) EXPECT_EQ(r.caption, "Warning");
    }
}

struct Snap {
    float value;
    float snapped;
    int index;
};

// Snaps each value on the channel of a fresh object whose index starts at 7 (a value that
// changes nothing keeps it).
template <class Series>
void ExpectSnaps(int channel, int technique, std::initializer_list<Snap> snaps)
{
    for (const Snap& s : snaps) {
        Series p;
        p.m_nTechnique = technique;
        p.m_fSensitivity[channel - 1] = s.value;
        p.m_nSensIndex[channel - 1] = 7;
        p.SnapChannel(channel);
        EXPECT_FLOAT_EQ(p.m_fSensitivity[channel - 1], s.snapped) << s.value;
        EXPECT_EQ(p.m_nSensIndex[channel - 1], s.index) << s.value;
    }
}

} // namespace vnk::test
