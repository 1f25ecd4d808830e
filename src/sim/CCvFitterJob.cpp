// The CV fit's search on a worker thread. The worker owns the fitter's working state while it
// runs; each improvement copies the fitted curve and its error under a lock, and the drawing
// thread takes that copy when it draws. Stop Run and Esc reach the search through its atomic
// stop request.
#include "sim/CCvFitter.h"

#include "platform/Ticks.h"

void CCvFitter::StartSearch()
{
    JoinSearch();
    {
        std::lock_guard<std::mutex> lock(m_progressMutex);
        m_bProgressFresh = false;
    }
    m_dwStartTick = vnk::GetTickCount();
    m_dwElapsed = 0;
    m_bSearchDone = false;
    m_nPass = 1;
    std::function<void(int, double)> user = m_onProgress;
    m_onProgress = [this, user](int iteration, double error) {
        {
            std::lock_guard<std::mutex> lock(m_progressMutex);
            m_afProgressCurrent = m_afSimCurrent;
            m_dProgressError = error;
            m_nProgressIteration = iteration;
            m_nProgressSkip = m_nSkip;
            m_bProgressFresh = true;
        }
        if (user) user(iteration, error);
    };
    m_worker = std::thread([this, user, start = m_onSearchStart] {
        if (start) start();
        RunSearch();
        m_onProgress = user;
        m_bSearchDone = true;
    });
}

void CCvFitter::JoinSearch()
{
    if (m_worker.joinable()) m_worker.join();
}

bool CCvFitter::TakeProgress(int* iteration)
{
    std::lock_guard<std::mutex> lock(m_progressMutex);
    if (!m_bProgressFresh) return false;
    m_bProgressFresh = false;
    m_afShownCurrent.swap(m_afProgressCurrent);
    m_dShownError = m_dProgressError;
    m_nShownSkip = m_nProgressSkip;
    if (iteration) *iteration = m_nProgressIteration;
    return true;
}
