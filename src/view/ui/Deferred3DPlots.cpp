#include "view/ui/Deferred3DPlots.h"

#include "document/Doc3DSources.h"
#include "platform/Prompt.h"
#include "view/ui/C3DPipeline.h"

#include <QLibrary>

namespace {
struct SModule {
    std::string path;
    enum { NotTried, Loaded, Failed } state = NotTried;
};

SModule& Module()
{
    static SModule module;
    return module;
}

// Loads the module and runs its entry, which installs the real sources and pipelines.
bool LoadModule()
{
    SModule& m = Module();
    if (m.state != SModule::NotTried) return m.state == SModule::Loaded;
    m.state = SModule::Failed;
    QLibrary lib(QString::fromStdString(m.path));
    // Every symbol is bound now: a module that does not fit the program fails here, reported,
    // instead of ending the program at its first call.
    lib.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    using Entry = void (*)();
    const auto entry = reinterpret_cast<Entry>(lib.resolve("vnk_install_3d_plots"));
    if (!entry) {
        vnk::Prompt::MessageBox("The 3D plots could not be loaded: " +
                                    lib.errorString().toStdString(),
                                "VNK", vnk::MB_OK | vnk::MB_ICONSTOP);
        return false;
    }
    entry();
    m.state = SModule::Loaded;
    return true;
}

// A pipeline standing in for the module's until it is first made; then every call goes to
// the module's pipeline, whose made state this one mirrors.
class CDeferred3DPipeline : public C3DPipeline {
public:
    explicit CDeferred3DPipeline(E3DPlot kind) : m_kind(kind) {}

    void SetActive(int wanted) override
    {
        if (wanted && !m_real && m_pDoc && m_pParentWnd && LoadModule())
            m_real = Make3DPipeline(m_kind);
        Forward([wanted](C3DPipeline& p) { p.SetActive(wanted); });
    }
    void SyncWithDoc() override
    {
        Forward([](C3DPipeline& p) { p.SyncWithDoc(); });
    }
    void OnSize(int cx, int cy) override
    {
        Forward([cx, cy](C3DPipeline& p) { p.OnSize(cx, cy); });
    }
    void DrawDC(vnk::DrawSurface* dc, int width, int height) override
    {
        Forward([=](C3DPipeline& p) { p.DrawDC(dc, width, height); });
    }

private:
    template <class Call> void Forward(Call call)
    {
        if (!m_real) {
            m_bMade = 0; // without the module no pipeline is made
            return;
        }
        m_real->SetDocument(m_pDoc);
        m_real->SetParentWindow(m_pParentWnd);
        call(*m_real);
        m_bMade = m_real->IsMade() ? 1 : 0;
    }

    E3DPlot m_kind;
    std::unique_ptr<C3DPipeline> m_real;
};
} // namespace

QSurfaceFormat Plot3DSurfaceFormat()
{
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setVersion(3, 2);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    format.setRedBufferSize(8);
    format.setGreenBufferSize(8);
    format.setBlueBufferSize(8);
    format.setAlphaBufferSize(8);
    format.setDepthBufferSize(8);
    format.setStencilBufferSize(0);
    format.setStereo(false);
    format.setSamples(0);
    return format;
}

void InstallDeferred3DPlots(const std::string& modulePath)
{
    Module().path = modulePath;
    Set3DSourcesFactory([]() -> std::unique_ptr<C3DSources> {
        // Loading installs the module's own factory, which makes the sources.
        return LoadModule() ? Make3DSources() : nullptr;
    });
    Set3DPipelineFactory([](E3DPlot kind) -> std::unique_ptr<C3DPipeline> {
        return std::make_unique<CDeferred3DPipeline>(kind);
    });
}
