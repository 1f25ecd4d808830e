/*
 * Holds the installed pipeline factory and falls back to the plain base class when there is none
 * or it returns null.
 */
#include "view/ui/C3DPipeline.h"

namespace {
C3DPipelineFactory& Factory()
{
    static C3DPipelineFactory factory;
    return factory;
}
} // namespace

C3DPipeline::~C3DPipeline() = default;

// Document and parent window must be set first, or the pipeline stays unmade.
void C3DPipeline::SetActive(int wanted) { m_bMade = wanted && m_pDoc && m_pParentWnd; }

void Set3DPipelineFactory(C3DPipelineFactory factory) { Factory() = std::move(factory); }

std::unique_ptr<C3DPipeline> Make3DPipeline(E3DPlot kind)
{
    if (Factory())
        if (auto p = Factory()(kind)) return p;
    return std::make_unique<C3DPipeline>();
}
