#pragma once
// The document variants of the instrument fixture family (support/InstrumentFixture.h): a
// document in a fresh program folder pointed at vnk-instrument on COM3.
//   DocumentOnInstrument  StartFound(options): fresh settings, and a first document that
//                         finds the instrument by its port scan, as at program start;
//                         StartOnPort(options): the port opened directly, no autoscan.
//   MacroOnInstrument     StartOnPort, then RunMacro(text) runs a macro's text.
#include "control/RunRequests.h"
#include "document/CRoDoc.h"
#include "link/LinkState.h"
#include "settings/ProcessGlobals.h"
#include "settings/SettingsGlobals.h"
#include "support/FreshSettings.h"
#include "support/InstrumentFixture.h"
#include "support/TempFolder.h"

#include <memory>
#include <string>
#include <vector>

namespace vnk::test {

class DocumentOnInstrument : public InstrumentTest {
protected:
    struct NoScanHost : CRoDocHost {
        bool IsAutoscanEnabled() const override { return false; }
    };

    void StartFound(std::vector<std::string> args)
    {
        doc.reset();
        CloseComPort();
        StartInstrument(std::move(args));
        FreshSettings();
        doc = std::make_unique<CRoDoc>();
    }
    void StartOnPort(std::vector<std::string> args)
    {
        doc.reset();
        StartInstrument(std::move(args));
        CloseComPort();
        ResetProcessGlobals();
        ResetLinkState();
        g_bStopRequest = 0;
        if (!m_oldHost) m_oldHost = CRoDocHost::Install(&m_noScan);
        doc = std::make_unique<CRoDoc>();
        g_nComPort = 3;
        CloseComPort();
        g_bLinkOk = 0;
        ASSERT_EQ(doc->OpenInstrumentPort(), 1);
        boxes.Clear();
    }
    void TearDown() override
    {
        doc.reset();
        if (m_oldHost) CRoDocHost::Install(m_oldHost);
        m_oldHost = nullptr;
        InstrumentTest::TearDown();
        g_bLinkOk = 0;
        g_bStopRequest = 0;
    }

    TempFolder folder;
    std::unique_ptr<CRoDoc> doc;

private:
    NoScanHost m_noScan;
    CRoDocHost* m_oldHost = nullptr;
};

class MacroOnInstrument : public DocumentOnInstrument {
protected:
    void RunMacro(const std::string& text)
    {
        g_strMacroText = text;
        doc->RunMacro();
    }
};

} // namespace vnk::test
