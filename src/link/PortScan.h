#pragma once
// Instrument detection's link side: try COM1..COM12 with a silent link, collect the ports
// whose instrument answers the handshake, and choose one.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

constexpr int kScanPortCount = 12;

// The progress window of the scan (the GUI installs one; headless code has none).
class IScanProgress {
public:
    virtual ~IScanProgress() = default;
    virtual void SetProgress(int position, int maximum) = 0;
};
using ScanProgressFactory = std::function<std::unique_ptr<IScanProgress>()>;
ScanProgressFactory SetScanProgressFactory(ScanProgressFactory factory);

// Tries every port in turn (g_nComPort is set to each); returns those that answered, in
// ascending order, and puts into `held`, when given, those that could not be opened because
// another program holds them. The last port tried stays open.
std::vector<unsigned> ScanComPorts(int32_t model, std::vector<unsigned>* held = nullptr);

// The configured port when it answered, else the first that answered; 0 when none did.
unsigned ChooseScannedPort(const std::vector<unsigned>& ports, unsigned configured);
