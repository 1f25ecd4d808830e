// The dialogs the series classes share with the live editor: every dialog a series opens is on
// the frame, a shared dialog shows the live editor's controls, and a series edit through one
// of them reaches the class.
#include "VariantHarness.h"

#include "params/ui/ParamDialogRegistry.h"
#include "variants/ui/LiveVariants.h"
#include "support/PromptRecorder.h"

#include <gtest/gtest.h>

#include <set>

using namespace vnk::test;

namespace {

TEST(LiveVariants, EveryDialogASeriesOpensIsOnTheFrame)
{
    std::set<int> missing;
    for (const SeriesOpening& o : AllOpenings())
        if (!variants::Find(o.call.dialogId)) missing.insert(o.call.dialogId);
    EXPECT_EQ(missing, std::set<int>{});
}

// A template the live editor has a table for is the same dialog on the frame: its controls in
// exchange order with their kinds, labels, ranges, lists and groups, and its Help button.
TEST(LiveVariants, ASharedTemplateShowsTheLiveEditorsControls)
{
    const std::vector<int> shared = variants::LiveVariantIds();
    for (int id : shared) {
        const paramrows::Table* live = paramdlg::FindTable(id);
        ASSERT_TRUE(live);
        SCOPED_TRACE(id);
        const variants::Variant& v = *variants::Find(id);
        EXPECT_EQ(v.table.caption, live->caption);
        EXPECT_EQ(v.table.hasHelp, live->hasHelp);
        ASSERT_EQ(v.table.controls.size(), live->controls.size());
        for (std::size_t i = 0; i < live->controls.size(); ++i) {
            const auto& a = v.table.controls[i];
            const auto& b = live->controls[i];
            SCOPED_TRACE(b.id);
            EXPECT_EQ(a.id, b.id);
            EXPECT_EQ(a.kind, b.kind);
            EXPECT_EQ(a.label, b.label);
            EXPECT_EQ(a.entries, b.entries);
            EXPECT_EQ(a.group, b.group);
            EXPECT_EQ(a.lo, b.lo);
            EXPECT_EQ(a.hi, b.hi);
            EXPECT_EQ(a.enableIf, b.enableIf);
        }
    }
    EXPECT_FALSE(shared.empty());
}

} // namespace
