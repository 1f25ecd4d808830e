// The application's help: a context id finds its topic in the compiled help file by its
// low 16 bits; ids without a topic and the contents request open the general topic; any
// other request says so.
#include "app/CRoApp.h"
#include "support/FreshSettings.h"
#include "support/PromptRecorder.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

TEST(HelpTopics, ContextIdsFindTheirTopic)
{
    struct Case {
        uint32_t context;
        unsigned command;
        uint32_t topic;
    };
    const Case cases[] = {
        {284, HELP_CONTEXT, 131200},
        {539, HELP_CONTEXT, 131200},
        {738, HELP_CONTEXT, 131200},
        {57600, HELP_CONTEXT, 123136},
        {57601, HELP_CONTEXT, 123137},
        {0x10000 + 57601, HELP_CONTEXT, 123137}, // only the low 16 bits count
        {0x30000 + 57600, HELP_CONTEXT, 123136},
        {12345, HELP_CONTEXT, 131200}, // no topic of its own
        {57600, HELP_FINDER, 131200},  // the contents, whatever the context
        {0, HELP_CONTEXT, 131200},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CRoApp::HelpTopic(c.context, c.command), c.topic) << c.context;
}

TEST(HelpTopics, AnUnknownRequestSaysSo)
{
    vnk::test::TempFolder folder;
    vnk::test::FreshSettings();
    std::ofstream(folder.File("vnk.chm")) << "help";
    CRoApp app;
    vnk::test::PromptRecorder boxes;
    app.WinHelp(57600, 0x0002);
    EXPECT_EQ(boxes.Texts(),
              std::vector<std::string>{"WinHelp chm patch called with unknown nCmd"});
}

} // namespace
