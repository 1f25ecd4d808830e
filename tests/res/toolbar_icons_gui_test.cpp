// The toolbar's pictures: each button of the main toolbar has its own drawing from the
// program's resources, in the order of the toolbar table, with the command's tool tip; the
// drawing reader draws what the files are written in.
#include "app/CMainFrame.h"
#include "document/CommandIds.h"
#include "res/ResourceTables.h"
#include "res/SvgDrawing.h"
#include "res/ToolbarIcons.h"
#include "support/FreshSettings.h"
#include "support/TempFolder.h"

#include <QAction>
#include <QImage>
#include <QToolBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace {

int Opaque(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += qAlpha(image.pixel(x, y)) > 128;
    return n;
}

// Both toolbars: the main one and the circuit editor's, whose ten element buttons show the
// elements' symbols and whose tools have drawings of their own, each with its tool tip and
// status-bar prompt (for the circuit commands both are the button's label).
TEST(ToolbarIcons, EveryToolbarButtonHasItsOwnDrawingAndTip)
{
    vnk::test::TempFolder folder;
    vnk::test::FreshSettings();
    CMainFrame frame;
    ASSERT_TRUE(frame.LoadFrame());
    const struct {
        const std::vector<unsigned>& table;
        unsigned bar;
        bool tipIsPrompt;
    } toolbars[] = {{res::MainToolbar(), AFX_IDW_TOOLBAR, false},
                    {res::CircuitToolbar(), IDR_SIM_TOOLBAR, true}};
    for (const auto& t : toolbars) {
        SCOPED_TRACE(t.bar);
        std::set<QString> drawings;
        std::set<QByteArray> pictures;
        for (unsigned id : t.table) {
            if (id == 0) continue;
            SCOPED_TRACE(id);
            const QString path = res::ToolbarDrawing(id);
            ASSERT_FALSE(path.isEmpty());
            EXPECT_TRUE(drawings.insert(path).second) << "shared drawing " << path.toStdString();
            const QImage image = res::ToolbarIcon(id).pixmap(QSize(16, 15)).toImage();
            EXPECT_GT(Opaque(image), 12) << "the drawing is (nearly) empty";
            const QByteArray bits(reinterpret_cast<const char*>(image.constBits()),
                                  int(image.sizeInBytes()));
            EXPECT_TRUE(pictures.insert(bits).second) << "looks like another button";
        }
        // The toolbar shows them in the table's order with the commands' tool tips.
        QToolBar* bar = frame.findChild<QToolBar*>(QString::number(t.bar));
        ASSERT_NE(bar, nullptr);
        std::vector<unsigned> shown;
        for (QAction* a : bar->actions()) {
            if (a->isSeparator()) continue;
            const unsigned id = a->data().toUInt();
            shown.push_back(id);
            EXPECT_FALSE(a->icon().isNull()) << id;
            const std::string tip = res::CommandToolTip(id);
            if (!tip.empty()) {
                EXPECT_EQ(a->toolTip().toStdString(), tip) << id;
            }
            if (t.tipIsPrompt && id != ID_SWITCH_TOOLBARS && id != ID_CONTEXT_HELP) {
                EXPECT_FALSE(tip.empty()) << id;
                EXPECT_EQ(a->statusTip().toStdString(), tip) << id;
            }
        }
        std::vector<unsigned> table;
        for (unsigned id : t.table)
            if (id && std::find(shown.begin(), shown.end(), id) != shown.end()) table.push_back(id);
        EXPECT_EQ(shown, table);
    }
    // The element buttons' labels, as the circuit toolbar's table gives them.
    EXPECT_EQ(res::CommandToolTip(32948), "Resistance");
    EXPECT_EQ(res::CommandToolTip(33040), "Open Finite Length Diffusion");
    EXPECT_EQ(res::CommandToolTip(32958), "Fitting Stop");
}

TEST(SvgDrawing, DrawsTheShapesAndPathCommandsTheDrawingsUse)
{
    struct Case {
        const char* name;
        const char* body;
        QPoint inked, clear;
    };
    // clang-format off
    const Case cases[] = {
        {"rect", "<rect x='2' y='2' width='6' height='6' fill='#000000'/>", {4, 4}, {12, 12}},
        {"circle", "<circle cx='12' cy='12' r='3' fill='#ff0000'/>", {12, 12}, {3, 3}},
        {"polygon", "<polygon points='0,0 8,0 0,8' fill='#00ff00'/>", {2, 2}, {14, 14}},
        {"relative path",
         "<path d='M10 2 h4 v4 h-4 z' fill='#0000ff'/>", {12, 4}, {4, 12}},
        {"smooth curve stroke",
         "<path d='M0 8 C4 8 4 8 8 8 S12 8 16 8' fill='none' stroke='#000000' "
         "stroke-width='2'/>",
         {12, 8}, {8, 2}},
        {"group style", "<g fill='#000000'><rect x='0' y='12' width='4' height='4'/></g>",
         {2, 14}, {14, 2}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray svg = QByteArray("<svg xmlns='http://www.w3.org/2000/svg' "
                                          "viewBox='0 0 16 16'>") +
                               c.body + "</svg>";
        const QImage image = res::RenderSvgDrawing(svg, QSize(16, 16));
        ASSERT_FALSE(image.isNull());
        EXPECT_GT(qAlpha(image.pixel(c.inked)), 128);
        EXPECT_EQ(qAlpha(image.pixel(c.clear)), 0);
    }
    EXPECT_TRUE(res::RenderSvgDrawing("<html/>", QSize(16, 16)).isNull());
    EXPECT_TRUE(res::RenderSvgDrawing("<svg viewBox='0 0 16 16'><rect", QSize(16, 16)).isNull());
}

} // namespace
