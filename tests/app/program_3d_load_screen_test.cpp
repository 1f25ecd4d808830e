// The program as a person starts it, in a process of its own on the X server: its first
// window comes up without VTK's libraries in the process, and a probe image saved with its
// 3D view, opened from the command line, loads them and shows its surface.
#include "ScreenHelpers.h"

#include "document/CRoDoc.h"
#include "support/Plot3DFixture.h"
#include "support/TempFolder.h"

#include <QColor>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QThread>
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using vnk::test::OnScreen;

// The program, started with a home folder of its own; ended when the test ends.
class Program {
public:
    explicit Program(const QStringList& args)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", QString::fromStdString(m_home.Path()));
        env.remove("QT_QPA_PLATFORM");
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral(VNK_PROGRAM_PATH), args);
        m_process.waitForStarted(30000);
    }
    ~Program()
    {
        m_process.kill();
        m_process.waitForFinished(30000);
    }
    bool Running() const { return m_process.state() == QProcess::Running; }
    // The files mapped into the process.
    QString Maps() const
    {
        QFile maps(QStringLiteral("/proc/%1/maps").arg(m_process.processId()));
        return maps.open(QIODevice::ReadOnly) ? QString::fromUtf8(maps.readAll()) : QString();
    }
    // The visible top-level windows of the process.
    std::vector<WId> Windows() const
    {
        QProcess search;
        search.start("xdotool",
                     {"search", "--onlyvisible", "--pid", QString::number(m_process.processId())});
        search.waitForFinished(30000);
        std::vector<WId> windows;
        for (const QByteArray& line : search.readAllStandardOutput().split('\n'))
            if (const WId id = line.trimmed().toULongLong()) windows.push_back(id);
        return windows;
    }

private:
    vnk::test::TempFolder m_home;
    QProcess m_process;
};

// Waits for a state the program reaches, up to a minute.
bool WaitFor(const std::function<bool()>& reached)
{
    QElapsedTimer clock;
    clock.start();
    while (!reached()) {
        if (clock.elapsed() > 60000) return false;
        QThread::msleep(50);
    }
    return true;
}

// What a grab of the program's window shows where its plot is drawn: below the menu bar and
// toolbars (the top 15 % of the window) and above the status bar (its bottom 5 %). A shaded 3D
// surface shows thousands of tones of its colours there; the toolbar icons lie outside the
// area, and a picture of flat colours (a 2D image's cells, a colour bar) has a few hundred.
struct PlotArea {
    int coloured = 0; // pixels of a saturated colour
    int tones = 0;    // distinct such colours
    bool ShowsASurface() const { return coloured > 2000 && tones > 2000; }
};

PlotArea SurfaceIn(const QImage& window)
{
    PlotArea area;
    std::set<QRgb> tones;
    for (int y = window.height() * 15 / 100; y < window.height() * 95 / 100; ++y)
        for (int x = 0; x < window.width(); ++x) {
            const QRgb pixel = window.pixel(x, y);
            if (QColor::fromRgb(pixel).saturation() <= 80) continue;
            ++area.coloured;
            tones.insert(pixel);
        }
    area.tones = int(tones.size());
    return area;
}

TEST(StartedProgram, FirstWindowShowsWithoutTheThreeDLibraries)
{
    if (!OnScreen()) GTEST_SKIP() << "needs an X server (run under xvfb-run)";
    Program vnk({});
    ASSERT_TRUE(WaitFor([&] { return !vnk.Running() || !vnk.Windows().empty(); }));
    ASSERT_TRUE(vnk.Running());
    const QString maps = vnk.Maps();
    ASSERT_TRUE(maps.contains("libQt5Widgets")) << "no maps of the program read";
    EXPECT_FALSE(maps.contains("libvtk")) << "VTK loaded before the first 3D plot";
    EXPECT_FALSE(maps.contains("libvnk_plot3d")) << "the 3D module loaded at start-up";
}

TEST(StartedProgram, ProbeImageWithItsThreeDViewLoadsTheThreeDPlot)
{
    if (!OnScreen()) GTEST_SKIP() << "needs an X server (run under xvfb-run)";
    vnk::test::TempFolder folder;
    const std::string file = folder.Path() + "/probe-image.bin";
    {
        CRoDoc doc;
        vnk::test::FillProbeImage(doc);
        ASSERT_TRUE(vnk::test::SaveDataFile(doc, file));
    }
    Program vnk({QString::fromStdString(file)});
    // The 3D module comes in after the first window is up.
    const bool loaded = WaitFor([&] {
        const QString maps = vnk.Maps();
        return !vnk.Running() ||
               (maps.contains("libvnk_plot3d") && maps.contains("libvtkRenderingOpenGL2"));
    });
    ASSERT_TRUE(vnk.Running()) << "the program ended";
    ASSERT_TRUE(loaded) << "the 3D module was not loaded within a minute";
    // The surface, in its shaded colours, fills the plot area of the program's window.
    PlotArea seen;
    const bool shown = WaitFor([&] {
        if (!vnk.Running()) return true;
        for (const WId window : vnk.Windows()) {
            seen = SurfaceIn(QGuiApplication::primaryScreen()->grabWindow(window).toImage());
            if (seen.ShowsASurface()) return true;
        }
        return false;
    });
    ASSERT_TRUE(vnk.Running()) << "the program ended";
    EXPECT_TRUE(shown) << "no surface in the program's plot area within a minute (" << seen.coloured
                       << " coloured pixels in " << seen.tones << " tones)";
}

} // namespace
