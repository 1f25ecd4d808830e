// An instrument whose answers a loaded computer hands over late, in the first conversation on
// a newly opened port: the handshake takes the late echo as the instrument's answer instead of
// taking the quiet line for a stale stream and writing the abort pair into the exchange the
// instrument began (an instrument that acknowledges any ID would take an abort byte for one).
#include "link/CInstrumentCommand.h"
#include "support/DocumentFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using vnk::test::DocumentOnInstrument;

class LateAnswer : public DocumentOnInstrument {};

TEST_F(LateAnswer, TheFirstConversationOnAPortTakesALateEchoAndLinks)
{
    StartOnPort({"--ack-any"});
    ASSERT_TRUE(instrument->Control("lag 150"));
    CInstrumentCommand cmd;
    EXPECT_EQ(cmd.QueryAccessory(), 2);
    EXPECT_EQ(cmd.m_bLinked, 1);
    for (const vnk::test::TraceEntry& e : instrument->Trace())
        EXPECT_EQ(e.line.find("id=27"), std::string::npos) << "an abort byte taken for an ID";
}

} // namespace
