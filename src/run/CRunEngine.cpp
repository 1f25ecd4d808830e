#include "run/CRunEngine.h"

#include "run/AdcCalibration.h"
#include "run/RunErrors.h"
#include "settings/ProcessGlobals.h"
#include "settings/SecmGlobals.h"

#include "platform/Ticks.h"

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
    std::fwrite(field, 4, 1, m_fileLog);
    // At most half a second of points is ever held in the file buffer, so a killed run
    // loses less than a second.
    const uint32_t now = vnk::GetTickCount();
    if (now - m_dwLastFlush >= 500) {
        m_dwLastFlush = now;
        std::fflush(m_fileLog);
    }
}

void CRunEngine::ShowRunError(int code) { ::ShowRunError(code); }
void CRunEngine::ShowLimitInfo(int code) { ::ShowLimitInfo(code); }
