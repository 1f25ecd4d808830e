// The scan's progress window follows the ports tried and goes away when the scan ends.
#include "link/LinkState.h"
#include "link/PortScan.h"
#include "link/ui/CConnectingDlg.h"

#include <QPointer>
#include <QProgressBar>
#include <gtest/gtest.h>

namespace {

TEST(ConnectingDlg, ShowsEachPortAndIsDestroyedAfterTheScan)
{
    QPointer<CConnectingDlg> window;
    std::vector<int> positions;
    auto old = SetScanProgressFactory([&]() -> std::unique_ptr<IScanProgress> {
        struct Watched : CConnectingDlg {
            std::vector<int>* seen;
            void SetProgress(int position, int maximum) override
            {
                CConnectingDlg::SetProgress(position, maximum);
                seen->push_back(Bar()->value());
            }
        };
        auto dlg = std::make_unique<Watched>();
        dlg->seen = &positions;
        dlg->Create();
        window = dlg.get();
        return dlg;
    });
    // No port exists in tests, so every port fails at once.
    EXPECT_TRUE(ScanComPorts(2).empty());
    SetScanProgressFactory(old);
    EXPECT_EQ(positions, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(g_bLinkOk, 0);
}

} // namespace
