// File > Print Preview on the X server's screen shows the page as it prints: the plot's grid
// dots as well as its curve and texts, at the preview's scale.
#include "GuiSession.h"
#include "ModalScript.h"
#include "ScreenHelpers.h"

#include "settings/SettingsGlobals.h"

#include <QPrintPreviewWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using vnk::test::GuiSession;
using vnk::test::ModalScript;
using vnk::test::Settle;

// Pixels near the colour c (each channel within 40).
int PixelsNear(const QImage& image, vnk::COLORREF c)
{
    const int r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            n += std::abs(qRed(p) - r) < 40 && std::abs(qGreen(p) - g) < 40 &&
                 std::abs(qBlue(p) - b) < 40;
        }
    return n;
}

} // namespace

TEST(PrintPreviewOnScreen, ThePreviewShowsThePlotsGrid)
{
    if (!vnk::test::OnScreen()) GTEST_SKIP() << "needs an X server (run under xvfb-run)";
    GuiSession s({"--speed", "20"}, {VNK_FIXTURES_DIR "/datafile/v01_cv.bin"});
    ASSERT_TRUE(s.Started()) << s.Error();
    ASSERT_TRUE(vnk::test::ShowMainWindow(s));
    // The window's own picture: how many grid dots a plot of this file has.
    Settle(300);
    const int onScreen = PixelsNear(s.ViewImage(), g_crGrid);
    ASSERT_GT(onScreen, 100);

    int inPreview = -1;
    ModalScript script;
    script.Expect(
        "preview", [](QWidget& w) { return w.objectName() == "PrintPreviewDialog"; },
        [&](QWidget& w) {
            auto* page = w.findChild<QPrintPreviewWidget*>();
            if (page) {
                // The page is drawn when the dialog first paints.
                for (int waited = 0; waited < 10000 && inPreview < onScreen / 4; waited += 200) {
                    Settle(200);
                    const QImage shown = page->grab().toImage();
                    inPreview = PixelsNear(shown, g_crGrid);
                    shown.save(QString::fromUtf8(VNK_TEST_OUTPUT_DIR) + "/print-preview.png");
                }
            }
            w.close();
        });
    ASSERT_TRUE(s.ChooseMenu("File", "Print Preview"));
    ASSERT_TRUE(script.Done()) << script.Report();
    // The preview page is smaller than the window: fewer dots meet, but most stay apart.
    EXPECT_GE(inPreview, onScreen / 4) << "grid pixels: " << onScreen << " in the window";
}
