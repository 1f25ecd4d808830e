// Frames per second of the probe-image pipeline turning a 512 by 512 surface (262144 nodes,
// colour by value, cube axes, captions) one degree per frame, as a mouse drag does. Run it on
// a display (xvfb-run for the software renderer); the "fps" counter is the figure.
#include "document/CRoDoc.h"
#include "plot3d/CVTKpipeline.h"
#include "view/ui/CRoView.h"

#include <QApplication>
#include <QSurfaceFormat>
#include <QVTKOpenGLNativeWidget.h>
#include <benchmark/benchmark.h>
#include <vtkCamera.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>

#include <cmath>

namespace {

void BM_RotateSurface512(benchmark::State& state)
{
    Install3DPlots();
    CRoDoc doc;
    doc.m_nTechnique = doc.m_nDataTechnique = 23;
    doc.m_nPlotStyle = doc.m_nDataPlotMode = 1;
    doc.m_fXDist = doc.m_fYDist = 511;
    doc.m_fIncrDist = 1;
    doc.m_bXLongDirection = 0;
    doc.m_nPoints2 = doc.m_nPoints3 = 512;
    for (int r = 0; r < 512; ++r)
        for (int c = 0; c < 512; ++c)
            doc.m_pfDataImage[r * 512 + c] =
                float(1e-9 * (2 + std::sin(c / 40.0) * std::cos(r / 30.0)));
    doc.UpdateVtkSources();
    CRoView view(&doc);
    view.resize(800, 600);
    view.show();
    view.OnUpdate();
    auto* p = dynamic_cast<CVTKpipeline*>(view.m_vtkImage.get());
    if (!p || !p->IsMade()) {
        state.SkipWithError("the pipeline was not made");
        return;
    }
    vtkRenderWindow* window = p->Window()->renderWindow();
    vtkCamera* camera = p->MainRenderer()->GetActiveCamera();
    for (auto _ : state) {
        camera->Azimuth(1);
        window->Render();
        QApplication::processEvents();
    }
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RotateSurface512)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    QSurfaceFormat::setDefaultFormat(QVTKOpenGLNativeWidget::defaultFormat());
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
