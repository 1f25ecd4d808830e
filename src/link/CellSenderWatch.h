#pragma once
// Lets a test see each setting of the cell by a sender outside a run and the Control menu (the
// Hardware Test panel's converters and its CC test, the iR compensation test, the probe
// calibration's bias) with the values its user entered, before it sends anything, and once
// more when it has returned.
#include <functional>
#include <string>
#include <utility>
#include <vector>

enum class CellSender { HardwareTestDacs, HardwareTestCc, IrCompTest, ProbeCalibration };

// What a sender was given: its entered values, by name.
struct CellSenderEntry {
    CellSender sender;
    std::vector<std::pair<std::string, double>> entered;
    // The value entered under `name`; NaN when none was.
    double Value(const std::string& name) const;
};
using CellSenderWatch = std::function<void(const CellSenderEntry&, bool starting)>;
// Puts `watch` in (an empty one: none) and returns the one it replaces.
CellSenderWatch SetCellSenderWatch(CellSenderWatch watch);

// Shows a sender's setting to the watch for the span of its life.
class WatchedSender {
public:
    WatchedSender(CellSender sender, std::vector<std::pair<std::string, double>> entered);
    ~WatchedSender();
    WatchedSender(const WatchedSender&) = delete;
    WatchedSender& operator=(const WatchedSender&) = delete;

private:
    CellSenderEntry m_entry;
};
