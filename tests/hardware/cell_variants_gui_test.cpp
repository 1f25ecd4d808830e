// The panel forms of the other instrument configurations share the live tables: the
// preconditioning form without stir and purge and with +-2.4 V, and the two halves of Other
// Controls.
#include "hardware/CellDialogs.h"
#include "platform/ui/CTableDialog.h"
#include "support/PromptRecorder.h"

#include <QCheckBox>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

QWidget* Find(QWidget& w, int id) { return w.findChild<QWidget*>(QStringLiteral("ctl_%1").arg(id)); }

} // namespace

TEST(CellDialogVariants, PreconditioningWithoutStirAndPurge)
{
    vnk::test::PromptRecorder boxes;
    SPrecondValues v;
    v.electrode2Allowed = 1;
    vnk::ui::CTableDialog dlg(celldlg::PreconditioningTable(819), v);
    dlg.InitDialog();
    EXPECT_EQ(dlg.windowTitle().toStdString(), "Preconditioning before Run");
    EXPECT_EQ(Find(dlg, 453), nullptr);
    EXPECT_EQ(Find(dlg, 454), nullptr);
    qobject_cast<QLineEdit*>(Find(dlg, 485))->setText("2.5");
    EXPECT_FALSE(dlg.OnOK());
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Please enter a number between -2.4 and 2.4."});
    qobject_cast<QLineEdit*>(Find(dlg, 485))->setText("2.4");
    EXPECT_TRUE(dlg.OnOK());
    EXPECT_EQ(v.e[0], 2.4f);
}

TEST(CellDialogVariants, OtherControlHalves)
{
    SOtherValues v;
    vnk::ui::CTableDialog staticOnly(celldlg::OtherControlsTable(854), v);
    EXPECT_NE(Find(staticOnly, 201), nullptr);
    EXPECT_NE(Find(staticOnly, 202), nullptr);
    EXPECT_EQ(Find(staticOnly, 450), nullptr);
    vnk::ui::CTableDialog fanOnly(celldlg::OtherControlsTable(779), v);
    EXPECT_NE(Find(fanOnly, 450), nullptr);
    EXPECT_NE(Find(fanOnly, 452), nullptr);
    EXPECT_EQ(Find(fanOnly, 201), nullptr);
    EXPECT_EQ(staticOnly.windowTitle().toStdString(), "Other Control");
}
