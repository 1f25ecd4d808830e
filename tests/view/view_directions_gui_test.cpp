// Axis directions of the document view against the System Setup settings as stored
// (potential axis 1 "Positive Left", current axis 1 "Positive Up"), the X/Y Invert options
// and the plot kinds that are never turned; the view and the live display of a run agree.
#include "document/CRoDoc.h"
#include "run/CRunEngine.h"
#include "settings/SettingsGlobals.h"
#include "support/FreshSettings.h"
#include "support/TempFolder.h"
#include "view/ui/CRoView.h"

#include <gtest/gtest.h>

namespace {

// Saves both direction globals when constructed and writes them back when destroyed, so a test can
// change them freely and they are restored however it ends. Both tests declare it after
// FreshSettings(), so the values put back are the ones that call left.
struct Directions {
    Directions() : left(g_bPotentialPositiveLeft), up(g_bCurrentPositiveUp) {}
    ~Directions()
    {
        g_bPotentialPositiveLeft = left;
        g_bCurrentPositiveUp = up;
    }
    int32_t left, up;
};

} // namespace

TEST(ViewDirections, StoredSettingsAndInvertOptions)
{
    vnk::test::TempFolder folder;
    vnk::test::FreshSettings();
    Directions keep;
    CRoDoc doc;
    struct Case {
        const char* what;
        int technique, left, up, invertX, invertY, spectrum, plotStyle;
        bool x, y;
    };
    // For CV, Invert flips what the setting gives: positive left with X Invert is not reversed,
    // and positive down with Y Invert is not either. CA and the approach curve ignore the
    // potential setting on X but follow the current setting on Y. Tafel style 0 turns X alone,
    // even with positive down.
    const Case cases[] = {
        {"CV, the defaults: positive left, positive up", 0, 1, 1, 0, 0, 0, 0, true, false},
        {"CV, positive right", 0, 0, 1, 0, 0, 0, 0, false, false},
        {"CV, positive left with X Invert", 0, 1, 1, 1, 0, 0, 0, false, false},
        {"CV, positive down", 0, 1, 0, 0, 0, 0, 0, true, true},
        {"CV, positive down with Y Invert", 0, 1, 0, 0, 1, 0, 0, true, false},
        {"CA: time on X", 4, 1, 1, 0, 0, 0, 0, false, false},
        {"CA, positive down", 4, 1, 0, 0, 0, 0, 0, false, true},
        {"Tafel plot style 1", 3, 1, 1, 0, 0, 0, 1, false, false},
        {"Tafel plot style 0", 3, 1, 0, 0, 0, 0, 0, true, false},
        {"approach curve, positive up", 24, 1, 1, 0, 0, 0, 0, false, false},
        {"approach curve, positive down", 24, 1, 0, 0, 0, 0, 0, false, true},
        {"spectrum: never turned", 0, 1, 0, 0, 0, 1, 0, false, false},
        {"spectrum keeps X Invert", 0, 1, 0, 1, 0, 1, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One document serves all rows, so each row must set every field; a spectrum flag or plot
        // style left from the row before would change the next result.
        doc.m_nTechnique = doc.m_nDataTechnique = c.technique;
        g_bPotentialPositiveLeft = c.left;
        g_bCurrentPositiveUp = c.up;
        doc.m_bReverseX = c.invertX;
        doc.m_bReverseY = c.invertY;
        doc.m_abProcessed[15] = c.spectrum;
        doc.m_nPlotStyle = c.plotStyle;
        EXPECT_EQ(CRoView::IsXAxisReversed(&doc), c.x);
        EXPECT_EQ(CRoView::IsYAxisReversed(&doc), c.y);
    }
}

TEST(ViewDirections, ViewAndLiveDisplayAgree)
{
    vnk::test::TempFolder folder;
    vnk::test::FreshSettings();
    Directions keep;
    CRoDoc doc;
    for (int technique : {0, 2, 4, 8}) {
        for (int left = 0; left <= 1; ++left) {
            for (int up = 0; up <= 1; ++up) {
                SCOPED_TRACE(testing::Message()
                             << "technique " << technique << " left " << left << " up " << up);
                g_bPotentialPositiveLeft = left;
                g_bCurrentPositiveUp = up;
                doc.m_nTechnique = doc.m_nDataTechnique = technique;
                // The engine takes its directions from its own flip flags, so they are copied from
                // the globals the view is tested with.
                CRunEngine e;
                e.m_nTechnique = technique;
                e.m_bPotentialAxisFlip = g_bPotentialPositiveLeft;
                e.m_bCurrentAxisFlip = g_bCurrentPositiveUp;
                // Only agreement is checked here, over 4 x 2 x 2 = 16 combinations; the table
                // above holds expected directions.
                EXPECT_EQ(CRoView::IsXAxisReversed(&doc), e.IsXAxisReversed() != 0);
                EXPECT_EQ(CRoView::IsYAxisReversed(&doc), e.IsYAxisReversed() != 0);
            }
        }
    }
}
