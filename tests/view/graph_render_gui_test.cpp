// CGraph drawn through the QPainter surface onto an offscreen image: where points land,
// the pen-up gap, palette colours, and a CV-like plot written as a PNG to look at.
#include "GraphTestSupport.h"

#include "platform/ui/QPainterSurface.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

const QColor kRed(255, 0, 0);
const QColor kWhite(255, 255, 255);

// Logical page position -> pixel of a w x h image.
QPoint Pixel(int x, int y, int w, int h)
{
    return QPoint(static_cast<int>(std::floor(x * w / 10000.0 + 0.5)),
                  static_cast<int>(std::floor(h - y * h / 10000.0 + 0.5)));
}

bool Near(QColor a, QColor b, int tol = 0)
{
    return std::abs(a.red() - b.red()) <= tol && std::abs(a.green() - b.green()) <= tol &&
           std::abs(a.blue() - b.blue()) <= tol;
}

class GraphRender : public GraphGlobalsGuard {
protected:
    static constexpr int W = 1000, H = 1000;

    GraphRender() : image(W, H, QImage::Format_RGB32)
    {
        image.fill(Qt::black);
        SetDefaultGraphFonts(g);
        g.m_nAspectX = W;
        g.m_nAspectY = H;
        g.m_nAxisWidth = 1;
        g.m_nTechnique = 11;
        g.m_fXMin = 0;
        g.m_fXMax = 10;
        g.m_fYMin = 0;
        g.m_fYMax = 10;
        g.m_bGridX = g.m_bGridY = 0;
    }

    // The calling order of every plot, up to the points.
    void Axes(vnk::DrawSurface& dc)
    {
        g.SetAxisTitles();
        g.CreateTools(dc);
        g.PaintBackground(dc);
        g.DrawXAxis(dc);
        g.DrawYAxis(dc);
    }

    QColor At(int x, int y) const { return image.pixelColor(Pixel(x, y, W, H)); }

    CGraph g;
    QImage image;
};

} // namespace

TEST_F(GraphRender, PointsLandInThePlotBoxAndTheLineBreaksAtAGap)
{
    {
        vnk::QPainterSurface dc(&image);
        Axes(dc);
        g.SetCurvePen(dc);
        g.SelectSymbol(dc);
        const float ys[] = {2, 2, 20, 2, 2};
        for (int i = 0; i < 5; ++i) g.PlotPoint(dc, static_cast<float>(i + 1), ys[i]);
        g.ReleaseTools(dc);
    }
    int y = 2000 + 1500;                           // y = 2 over 0..10 in a 7500-unit box
    EXPECT_EQ(kRed, At(2000 + 1125, y));           // between x = 1 and 2
    EXPECT_EQ(kWhite, At(2000 + 2250, y));         // x = 3: the pen was lifted
    EXPECT_EQ(kRed, At(2000 + 3375, y));           // between x = 4 and 5
    EXPECT_EQ(kWhite, At(2000 + 2250, 9500 - 10)); // nothing at the top either
}

TEST_F(GraphRender, ReversedAxisAndTheXTolerance)
{
    g.m_bReverseX = 1;
    g.m_nSymbol = 5; // filled squares
    g.m_nSymbolSize = 2;
    {
        vnk::QPainterSurface dc(&image);
        Axes(dc);
        g.SetCurvePen(dc);
        g.SelectSymbol(dc);
        g.PlotPoint(dc, 0, 5);          // reversed: at the right edge
        g.PlotPoint(dc, 10 + 5e-6f, 8); // within the tolerance: at the left edge
        g.PlotPoint(dc, 10 + 5e-5f, 3); // beyond it: not drawn
        g.PlotPoint(dc, 5, 10.001f);    // above the Y range: not drawn
        g.ReleaseTools(dc);
    }
    EXPECT_EQ(kRed, At(9500 - 15, 2000 + 3750));
    EXPECT_EQ(kRed, At(2000 + 15, 2000 + 6000));
    EXPECT_EQ(kWhite, At(2000 + 15, 2000 + 2250));
    EXPECT_NE(kRed, At(2000 + 3750, 9500 - 15));
}

TEST_F(GraphRender, ImageCellsAndColourBarShowThePalette)
{
    g.m_nPalette = 3;
    g.m_fXMax = 100;
    g.m_fYMax = 100;
    g.m_fImageStep = 10;
    g.m_fZMin = 0;
    g.m_fZMax = 1;
    {
        vnk::QPainterSurface dc(&image);
        g.CreateTools(dc);
        g.PaintBackground(dc);
        g.DrawImageAxes(dc);
        g.DrawImageCell(dc, 0, 0, 0); // level 0: dark red
        g.DrawImageCell(dc, 9, 9, 1); // top of the range: the last level
        g.ReleaseTools(dc);
    }
    const GraphRect& r = g.m_rcPlot;
    int cell = (r.right - r.left) / 10;
    EXPECT_EQ(QColor(110, 0, 0), At(r.left + cell / 2, r.top - cell / 2));
    EXPECT_EQ(QColor(255, 254, 254), At(r.right - cell / 2, r.bottom + cell / 2));
    // The colour bar at level 640 (d = 200): (255, 55, 55), neighbouring levels within 1.
    QColor bar = At(1550, 2000 + 7000 * 640 / 1275);
    EXPECT_TRUE(Near(QColor(255, 55, 55), bar, 1)) << bar.name().toStdString();
    EXPECT_TRUE(Near(QColor(110, 0, 0), At(1550, 2012), 1));
}

TEST_F(GraphRender, CvPlotIsWrittenAsAPng)
{
    const int w = 1000, h = 750;
    QImage png(w, h, QImage::Format_RGB32);
    png.fill(Qt::white);
    CGraph cv;
    SetDefaultGraphFonts(cv);
    cv.m_nAspectX = w;
    cv.m_nAspectY = h;
    cv.m_nAxisWidth = 1;
    cv.m_nTechnique = 0;
    cv.m_bReverseX = 1; // positive potentials to the left
    cv.m_fXMin = -0.2f;
    cv.m_fXMax = 0.6f;
    cv.m_fYMin = -1.2e-5f;
    cv.m_fYMax = 1.6e-5f;
    cv.m_nGridStyle = 0;
    // A reversible couple at 0.25 V swept 0.6 -> -0.2 -> 0.6 V with a little charging current.
    const int n = 1600;
    std::vector<float> xs(n), ys(n);
    auto peak = [](double x) { // a diffusion-limited wave with its decaying tail
        return 1 / (1 + std::exp(-x + 1.1)) / std::sqrt(1 + std::max(0.0, x - 1.1) * 0.35);
    };
    const double ip = 1.3e-5, e0 = 0.25, nf = 0.0257, charging = 4e-7;
    const double atSwitch = ip * peak((e0 + 0.2) / nf);
    for (int i = 0; i < n; ++i) {
        bool back = i >= n / 2;
        double e = back ? -0.2 + (i - n / 2) * 0.8 / (n / 2) : 0.6 - i * 0.8 / (n / 2);
        double current = back ? atSwitch * std::exp(-(e + 0.2) / 0.12) -
                                    0.95 * ip * peak((e - e0) / nf) - charging
                              : ip * peak((e0 - e) / nf) + charging;
        xs[i] = static_cast<float>(e);
        ys[i] = static_cast<float>(current);
    }
    {
        vnk::QPainterSurface dc(&png);
        cv.SetAxisTitles();
        cv.CreateTools(dc);
        cv.PaintBackground(dc);
        cv.DrawXAxis(dc);
        cv.DrawYAxis(dc);
        cv.SetCurvePen(dc);
        cv.SelectSymbol(dc);
        for (int i = 0; i < n; ++i) cv.PlotPoint(dc, xs[i], ys[i]);
        cv.ReleaseTools(dc);
    }
    EXPECT_EQ("Potential / V", cv.m_strXTitle);
    EXPECT_EQ("Current / 1e-5A", cv.m_strYTitle);
    // Title and label colours are on the page.
    int titlePixels = 0, axisPixels = 0, curvePixels = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            QColor c = png.pixelColor(x, y);
            if (c == QColor(0, 95, 0)) ++titlePixels;
            if (c == QColor(150, 0, 105)) ++axisPixels;
            if (c == kRed) ++curvePixels;
        }
    EXPECT_GT(titlePixels, 100);
    EXPECT_GT(axisPixels, 1000);
    EXPECT_GT(curvePixels, 500);

    QDir().mkpath(VNK_TEST_OUTPUT_DIR);
    std::string path = std::string(VNK_TEST_OUTPUT_DIR) + "/graph_cv.png";
    ASSERT_TRUE(png.save(QString::fromStdString(path)));
    EXPECT_TRUE(QImage(QString::fromStdString(path)).width() == w);
}

TEST_F(GraphRender, ImagePlotsAreWrittenAsPngs)
{
    // A 100 x 50 um probe image of a disc electrode: colour map and oblique wire plot.
    auto value = [](double x, double y) {
        double r = std::hypot(x - 60, y - 25);
        return 1e-9 * (0.2 + 0.8 / (1 + std::exp((r - 15) / 3)));
    };
    for (int plot = 0; plot < 2; ++plot) {
        const int w = 1000, h = 750;
        QImage png(w, h, QImage::Format_RGB32);
        png.fill(Qt::white);
        CGraph im;
        SetDefaultGraphFonts(im);
        im.m_nAspectX = w;
        im.m_nAspectY = h;
        im.m_nAxisWidth = 1;
        im.m_nTechnique = 23;
        im.m_nPalette = 0;
        im.m_fXMin = 0;
        im.m_fXMax = 100;
        im.m_fYMin = 0;
        im.m_fYMax = 50;
        im.m_fImageX = 100;
        im.m_fImageY = 50;
        im.m_fImageStep = 2;
        im.m_fZMin = 0;
        im.m_fZMax = 1e-9f;
        {
            vnk::QPainterSurface dc(&png);
            im.CreateTools(dc);
            im.PaintBackground(dc);
            if (plot == 0) {
                im.DrawImageAxes(dc);
                for (int j = 0; j < 25; ++j)
                    for (int i = 0; i < 50; ++i)
                        im.DrawImageCell(dc, i, j, static_cast<float>(value(i * 2.0, j * 2.0)));
            } else {
                im.m_nPlotMode = 2;
                im.DrawObliqueAxes(dc);
                im.m_crCurve = 0xFF0000; // blue
                im.SetCurvePen(dc);
                im.SelectSymbol(dc);
                for (int j = 0; j < 25; ++j) {
                    for (int i = 0; i < 51; ++i)
                        im.m_afLine[i] = static_cast<float>(value(i * 2.0, j * 2.0));
                    im.DrawObliqueLine(dc, j, 0, 51);
                }
            }
            im.ReleaseTools(dc);
        }
        // The disc is drawn in the top colours of the rainbow palette (blue to magenta).
        int blue = 0, leftTitle = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                QColor c = png.pixelColor(x, y);
                if (c.blue() > 200 && c.green() < 60) ++blue;
                if (x < 150 && c == QColor(0, 95, 0)) ++leftTitle;
            }
        EXPECT_GT(blue, plot == 0 ? 5000 : 500);
        if (plot == 1) {
            EXPECT_GT(leftTitle, 100); // the vertical title is on the page
        }
        std::string path = std::string(VNK_TEST_OUTPUT_DIR) +
                           (plot == 0 ? "/graph_image.png" : "/graph_oblique.png");
        QDir().mkpath(VNK_TEST_OUTPUT_DIR);
        EXPECT_TRUE(png.save(QString::fromStdString(path)));
    }
}

TEST_F(GraphRender, RotatedTitleReadsUpwardsFromItsAnchorAndPrinterRotationTurnsIt)
{
    // Ink box of "Current" drawn left/top-aligned at the page centre with the title font.
    auto inkBox = [this](int escapement) {
        image.fill(Qt::white);
        {
            vnk::QPainterSurface dc(&image);
            vnk::LOGFONT lf = GraphTestFont(-21 * 25, 700, "Times New Roman");
            lf.lfEscapement = lf.lfOrientation = escapement;
            dc.SelectFont(vnk::MakeFont(lf));
            dc.SetBkMode(vnk::TRANSPARENT);
            dc.SetTextAlign(vnk::TA_LEFT | vnk::TA_TOP);
            dc.TextOut(5000, 5000, "Current");
        }
        QRect box;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (image.pixelColor(x, y) != kWhite) box |= QRect(x, y, 1, 1);
        return box;
    };
    QPoint anchor = Pixel(5000, 5000, W, H);
    QRect up = inkBox(2700); // screen: reads bottom to top, glyphs to the right of the anchor
    EXPECT_GT(up.height(), up.width());
    EXPECT_LE(up.bottom(), anchor.y() + 1);
    EXPECT_GE(up.left(), anchor.x() - 1);
    QRect down = inkBox(900); // printer option 0: reads top to bottom
    EXPECT_GT(down.height(), down.width());
    EXPECT_GE(down.top(), anchor.y() - 1);
    EXPECT_LE(down.right(), anchor.x() + 1);
    QRect flat = inkBox(0);
    EXPECT_GT(flat.width(), flat.height());
    EXPECT_GE(flat.top(), anchor.y() - 1); // top-aligned: below the anchor on the screen
}

TEST(InvertingPen, LinesAndShapesInvertWhileTextAndFillsKeepTheirColours)
{
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        vnk::QPainterSurface dc(&image);
        dc.FillRect({0, 10000, 5000, 0}, vnk::MakeBrush(0x000000)); // left half black
        EXPECT_EQ(dc.SetROP2(vnk::R2_NOT), vnk::R2_COPYPEN);
        dc.SelectPen(vnk::MakePen(vnk::PS_SOLID, 1, 0x0000FF)); // red: not what shows
        dc.MoveTo(0, 5000);
        dc.LineTo(10000, 5000);
        dc.FillRect({9000, 9000, 9500, 8500}, vnk::MakeBrush(0x00FF00));
    }
    const int row = 50;
    EXPECT_EQ(QColor(image.pixel(20, row)), QColor(Qt::white)) << "black turned white";
    EXPECT_EQ(QColor(image.pixel(180, row)), QColor(Qt::black)) << "white turned black";
    EXPECT_EQ(QColor(image.pixel(20, row - 10)), QColor(Qt::black)) << "off the line untouched";
    EXPECT_EQ(QColor(image.pixel(185, 12)), QColor(0, 255, 0)) << "a fill keeps its colour";

    // The same line once more leaves the picture as it was.
    {
        vnk::QPainterSurface dc(&image);
        dc.SetROP2(vnk::R2_NOT);
        dc.MoveTo(0, 5000);
        dc.LineTo(10000, 5000);
    }
    EXPECT_EQ(QColor(image.pixel(20, row)), QColor(Qt::black));
    EXPECT_EQ(QColor(image.pixel(180, row)), QColor(Qt::white));
}

TEST(InvertingPen, APrinterHasNoPixelsToInvertAndDrawsThePen)
{
    QTemporaryDir dir;
    QPdfWriter pdf(dir.filePath("page.pdf"));
    QPainter painter(&pdf);
    vnk::QPainterSurface dc(&painter, pdf.width(), pdf.height(), true);
    dc.SetROP2(vnk::R2_NOT);
    dc.MoveTo(0, 5000);
    dc.LineTo(10000, 5000);
    EXPECT_EQ(painter.compositionMode(), QPainter::CompositionMode_SourceOver);
}
