#pragma once
// Keeps a pointer to the engine of the run in progress, so a menu test reads the live
// display's state while the run draws it:
//   EngineWatch watch;
//   s.RunExperiment([&] { if (watch.Engine()) ... watch.Engine()->m_graph.m_fYMax ... }, ms);
#include "document/CRoDoc.h"
#include "run/CRunEngine.h"

namespace vnk::test {

class EngineWatch {
public:
    EngineWatch()
    {
        m_previous = CRoDoc::SetRunProcedure([this](CRunEngine& e, vnk::DrawSurface* dc) {
            m_engine = &e;
            const int r = e.Run(dc);
            m_engine = nullptr;
            return r;
        });
    }
    ~EngineWatch() { CRoDoc::SetRunProcedure(m_previous); }
    EngineWatch(const EngineWatch&) = delete;
    EngineWatch& operator=(const EngineWatch&) = delete;
    CRunEngine* Engine() const { return m_engine; }

private:
    CRunEngine* m_engine = nullptr;
    CRoDoc::RunProcedure m_previous;
};

} // namespace vnk::test
