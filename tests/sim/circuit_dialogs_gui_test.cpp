// The fitting-bound dialogs: captions, the initial value and its bounds in their exchange
// order, each refused outside its range with the standard text.
#include "platform/ui/CTableDialog.h"
#include "sim/ui/CircuitDialogsUi.h"
#include "support/PromptRecorder.h"

#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

QLineEdit* Edit(QWidget& d, int id)
{
    return d.findChild<QLineEdit*>(QStringLiteral("ctl_%1").arg(id));
}

TEST(CircuitFitBoundDialogs, CaptionsRangesAndExchangeOrder)
{
    const struct {
        int id;
        const char* caption;
        int order[3];         // edit ids in exchange order
        const char* tooLarge; // a value above every range of the dialog
        const char* message;  // the text for the first edit in exchange order
    } cases[] = {
        {399,
         "Resistor Fitting",
         {350, 353, 354},
         "2e12",
         "Please enter a number between 0.001 and 1e+12."},
        {400,
         "Capacitor Fitting",
         {353, 354, 350},
         "2",
         "Please enter a number between 1e-12 and 1."},
        {401,
         "Inductor Fitting",
         {353, 354, 350},
         "2000",
         "Please enter a number between 1e-12 and 1000."},
        {402,
         "Conatant Phase Element Fitting",
         {350, 353, 354},
         "2000",
         "Please enter a number between 1e-12 and 1000."},
        {404,
         "Thin Layer Cell Parameter Fitting",
         {350, 353, 354},
         "2000",
         "Please enter a number between 1e-12 and 1000."},
        {405,
         "Constant Thickness Diffusion Layer Fitting",
         {350, 353, 354},
         "2000",
         "Please enter a number between 1e-12 and 1000."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        vnk::ui::DialogTable<SElementEdit> table{0, "", {}};
        ASSERT_TRUE(FitBoundDialogTable(c.id, table));
        SElementEdit m;
        vnk::ui::CTableDialog d(table, m);
        d.InitDialog();
        EXPECT_EQ(d.windowTitle().toStdString(), c.caption);
        ASSERT_NE(Edit(d, 349), nullptr);
        Edit(d, 349)->setText("Rct");
        // Every value out of range: the first in exchange order is the one refused.
        for (int id : c.order) {
            ASSERT_NE(Edit(d, id), nullptr);
            Edit(d, id)->setText(c.tooLarge);
        }
        {
            vnk::test::PromptRecorder boxes;
            EXPECT_FALSE(d.OnOK());
            EXPECT_EQ(boxes.Texts(), std::vector<std::string>{c.message});
            EXPECT_EQ(d.focusWidget(), Edit(d, c.order[0]));
        }
        // Within range, 350 is the initial value, 353 the minimum and 354 the maximum.
        Edit(d, 350)->setText("0.5");
        Edit(d, 353)->setText("0.25");
        Edit(d, 354)->setText("0.75");
        vnk::test::PromptRecorder boxes;
        EXPECT_TRUE(d.OnOK());
        EXPECT_TRUE(boxes.Texts().empty());
        EXPECT_EQ(m.name, "Rct");
        EXPECT_EQ(m.value[0], 0.5f);
        EXPECT_EQ(m.value[1], 0.25f);
        EXPECT_EQ(m.value[2], 0.75f);
    }
    // The resistor's minimum alone may be negative.
    vnk::ui::DialogTable<SElementEdit> table{0, "", {}};
    ASSERT_TRUE(FitBoundDialogTable(399, table));
    SElementEdit m;
    vnk::ui::CTableDialog d(table, m);
    d.InitDialog();
    Edit(d, 349)->setText("R");
    Edit(d, 350)->setText("10");
    Edit(d, 353)->setText("-5");
    Edit(d, 354)->setText("-5");
    vnk::test::PromptRecorder boxes;
    EXPECT_FALSE(d.OnOK());
    EXPECT_EQ(boxes.Texts(),
              std::vector<std::string>{"Please enter a number between 0.001 and 1e+12."});
    EXPECT_EQ(d.focusWidget(), Edit(d, 354));
    EXPECT_EQ(m.value[1], -5.0f);
    EXPECT_FALSE(FitBoundDialogTable(392, table));
}

} // namespace
