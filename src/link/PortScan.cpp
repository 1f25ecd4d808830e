/*
 * Finds instruments by opening and handshaking each COM port in turn, then picks one port from the
 * answers.
 */
#include "link/PortScan.h"

#include "link/CSerialLink.h"
#include "link/LinkState.h"
#include "link/PortOpen.h"

#include <algorithm>

namespace {
// A function-local static is built on first use, so a factory can be installed even during static
// initialisation.
ScanProgressFactory& Factory()
{
    static ScanProgressFactory factory;
    return factory;
}
} // namespace

ScanProgressFactory SetScanProgressFactory(ScanProgressFactory factory)
{
    // After the swap the parameter holds the previous factory, which the caller gets back.
    std::swap(Factory(), factory);
    return factory;
}

std::vector<unsigned> ScanComPorts(int32_t model, std::vector<unsigned>* held)
{
    CSerialLink link;
    link.m_nModel = model;
    link.m_bReportErrors = 0;
    std::unique_ptr<IScanProgress> progress = Factory() ? Factory()() : nullptr;
    std::vector<unsigned> found;
    for (int port = 1; port <= kScanPortCount; ++port) {
        // OpenPort works on this global, so after the scan it stays at 12 until the caller sets
        // it.
        g_nComPort = port;
        if (!link.OpenPort()) {
            if (held && PortHeldElsewhere()) held->push_back(unsigned(port));
        } else if (link.Handshake() == 1) {
            found.push_back(unsigned(port));
        }
        if (progress) progress->SetProgress(port, kScanPortCount);
    }
    return found;
}

unsigned ChooseScannedPort(const std::vector<unsigned>& ports, unsigned configured)
{
    if (ports.empty()) return 0;
    if (std::find(ports.begin(), ports.end(), configured) != ports.end()) return configured;
    return ports.front();
}
