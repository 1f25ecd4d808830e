// CRoDoc plot preparation of a data file read into the data set, until the per-technique plot
// forms of file data are built: the plotted range is the whole data set (the chosen channel
// or both) as stored.
#include "document/CRoDoc.h"

#include <algorithm>

void CRoDoc::PrepareFilePlotData()
{
    const int n = m_nDataPoints;
    int first = 0, last = n;
    if (!m_abDataProcessed[15] && m_bDataSecondChannel) {
        if (m_nDataPlotChannel == 1) first = n, last = 2 * n;
        else if (m_nDataPlotChannel == 2) last = 2 * n;
    }
    m_nDataFirstPoint = first;
    m_nDataLastPoint = std::min(last, m_nArrayLength);
}
