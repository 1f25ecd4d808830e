#include "run/CRunEngine.h"

#include "run/AdcCalibration.h"
#include "run/RetrieveLog.h"
#include "run/RunErrors.h"
#include "settings/ProcessGlobals.h"
#include "settings/SecmGlobals.h"

#include "platform/Ticks.h"

#include <algorithm>
#include <new>

namespace {

std::unique_ptr<float[]> Allocate(size_t n)
{
    return std::unique_ptr<float[]>(new (std::nothrow) float[n]()); // zeroed
}

} // namespace

CRunEngine::CRunEngine()
{
    m_nDataLength = g_nDataLength > 0 ? g_nDataLength : kDataLengthBase;
    for (int i = 0; i < 3; ++i) m_afPiezoRange[i] = g_afPiezoRange[i];
    m_fDacHalfRange = static_cast<float>(32767.0 * m_fEStep);
    m_fDacGainCal = static_cast<float>(1.02564 * g_fRdeCal);

    m_hX = Allocate(m_nDataLength);
    m_hY = Allocate(m_nDataLength);
    m_hImage = Allocate(kImageSide * kImageSide);
    m_hImage2 = Allocate(kImageSide * kImageSide);
    for (auto& w : m_hWork) w = Allocate(kWorkLength);
    m_hTable1 = Allocate(kTableLength);
    m_hTable2 = Allocate(kTableLength);
    m_pfX = m_hX.get();
    m_pfY = m_hY.get();
    m_pfImage = m_hImage.get();
    m_pfImage2 = m_hImage2.get();
    for (int i = 0; i < 4; ++i) m_pfWork[i] = m_hWork[i].get();
    m_pfTable1 = m_hTable1.get();
    m_pfTable2 = m_hTable2.get();
}

CRunEngine::~CRunEngine()
{
    if (m_fileText) std::fclose(m_fileText);
    if (m_fileLog) std::fclose(m_fileLog);
}

void CRunEngine::WriteLogField(const void* field)
{
    if (!m_bLogOpen || !m_fileLog) return;
    if (m_bLogTakePending) TakeRetrieveLog(*this);
    if (m_fileLog && m_bLogHeaderPending) SettleRetrieveHeader(*this);
    if (!m_fileLog) return; // a write above failed: the file is cut
    // A write that fails (a full disk) ends the file where its whole records end.
    if (std::fwrite(field, 4, 1, m_fileLog) != 1) {
        CutRetrieveLog(*this);
        return;
    }
    m_bLogUnflushed = 1;
    // The file is flushed only where a record ends, so a killed run leaves whole records:
    // every half second while records flow fast, and at the end of every record of a slow
    // run (one whose records come a tenth of a second or more apart), so its last finished
    // point is never held back for a whole interval. While records stop, the waits for the
    // instrument flush them (FlushIdleRetrieveLog).
    if (++m_nLogFieldsInRecord < std::max<int32_t>(m_nRecordFloats, 1)) return;
    m_nLogFieldsInRecord = 0;
    const uint32_t now = vnk::GetTickCount();
    if (now - m_dwLastFlush >= kLogFlushMs || now - m_dwLastLogRecord >= kSlowLogRecordMs) {
        m_dwLastFlush = now;
        m_bLogUnflushed = 0;
        if (std::fflush(m_fileLog) != 0) {
            CutRetrieveLog(*this);
            return;
        }
    }
    m_dwLastLogRecord = now;
}

void CRunEngine::ShowRunError(int code) { ::ShowRunError(code); }

void CRunEngine::RefuseRun(int code)
{
    m_bRunRefused = 1;
    ShowRunError(m_nRunError = code);
}
void CRunEngine::ShowLimitInfo(int code) { ::ShowLimitInfo(code); }
