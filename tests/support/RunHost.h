#pragma once
// Plays the view for a run without a window: builds a CRunEngine on its stack, lets the test
// fill it, runs it on a drawing surface (a recording surface, or a QImage through the
// QPainter surface), and serves the message pump the run calls: each trip counts as a
// repaint, and a test hook may act there as the menu commands would (stop, pause, reverse).
// The results are copied out before the engine goes away.
//   RunHost host;
//   host.onPump = [](const CRunEngine& e) { if (e.m_nPoints > 300) g_bStopRequest = 1; };
//   RunResult r = host.Run([](CRunEngine& e) { e.m_nTechnique = 0; ... });
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CRunEngine;
class QImage;

namespace vnk {
class DrawSurface;
}

struct RunResult {
    int returned = -1;
    int points = 0;
    std::vector<float> x, y;
    // Two-channel sweeps: the block behind channel 1 (channel 2 on the same potentials).
    std::vector<float> x2, y2;
    // AC voltammetry: the three packed curves (magnitude, in-phase, quadrature), 3 x points.
    std::vector<float> yBlocks;
    // Runs that store several series one after the other: the first (values per retrieve
    // record - 1) x points entries of both buffers.
    std::vector<float> xAll, yAll;
    float initPN = 0;
    int32_t overflow = 0, stopped = 0, reversed = 0, linkOk = 0, readTimedOut = 0, runError = 0;
    float cycles = 0, scanRate = 0, sampleInterval = 0, highE = 0, lowE = 0;
    int acqMode = 0;
    // Step functions: the segment table's points column (after a sweep-step run the end of
    // each segment).
    int32_t segmentPoints[12] = {};
    int pumps = 0;
};

// The side of the probe image's square buffer, in pixels.
constexpr int kProbeImageSide = 512;

// The first time a run's curve passes e, or -1.
inline double TimeAbove(const RunResult& r, double e)
{
    for (int k = 0; k < r.points; ++k)
        if (r.y[k] > e) return r.x[k];
    return -1;
}

class RunHost {
public:
    enum class Surface { Recording, Image };
    explicit RunHost(Surface kind = Surface::Recording, int width = 640, int height = 480);
    ~RunHost();

    // Called on every trip of the run to the screen, with the engine as it is then.
    std::function<void(const CRunEngine&)> onPump;
    // Called once the run has returned, with the engine and its buffers as the run left them.
    std::function<void(const CRunEngine&)> onFinished;

    RunResult Run(const std::function<void(CRunEngine&)>& configure);
    vnk::DrawSurface& SurfaceInUse();
    const QImage* Image() const { return m_image.get(); }

private:
    Surface m_kind;
    int m_width, m_height;
    std::shared_ptr<QImage> m_image; // shared: the core programs never complete the type
    std::unique_ptr<vnk::DrawSurface> m_surface;
    const CRunEngine* m_running = nullptr;
};

// The Image surface: a white QImage drawn through the QPainter surface. RunHostImage.cpp sets
// it in the programs that link Qt; the core programs have none and run on the recording surface.
using ImageRunSurfaceMaker = std::unique_ptr<vnk::DrawSurface> (*)(int width, int height,
                                                                   std::shared_ptr<QImage>& image);
extern ImageRunSurfaceMaker g_makeImageRunSurface;

// Resets the process-wide run state and the converter calibration a run reads.
void ResetRunGlobals();

namespace vnk::test {
class InstrumentProcess;
// Starts vnk-instrument holding the redox couple without double layer at --speed 25 (plus
// `extra` options) and points a run at it: COM3, the link speed chosen, no retrieve file,
// the run globals reset. The caller checks Started().
std::unique_ptr<InstrumentProcess> StartCellInstrument(std::vector<std::string> extra = {},
                                                       bool fastBaud = false);
// The CV the cell tests run: 0 -> 0.5 -> -0.5 V at 0.1 V/s, 1 mV interval, 2 segments and
// cycles, starting positive, 1e-5 A/V (index 4), no quiet time.
void RedoxCvParameters(CRunEngine& e);
// Chronopotentiometry on the couple: 20 uA both ways, High E 0.8 V, Low E -0.4 V, one
// anodic segment of up to 10 s switched at High E, no holds, a reading each 10 ms, 1e-5 A/V
// (index 4), no quiet time.
void RedoxCpParameters(CRunEngine& e);
// Then `segments` segments switched by time, 0.5 s each, with a hold of highHold s at High E
// before each cathodic one and of lowHold s at Low E before each anodic one.
void HoldingCpSegments(CRunEngine& e, int segments, float highHold, float lowHold);
} // namespace vnk::test
