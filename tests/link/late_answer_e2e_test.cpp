// An instrument whose answers a loaded computer hands over late, in the first conversation on
// a newly opened port: the handshake takes the late echo as the instrument's answer instead of
// taking the quiet line for a stale stream and writing the abort pair into the exchange the
// instrument began (an instrument that acknowledges any ID would take an abort byte for one).
#include "link/AuxCommand.h"
#include "link/CInstrumentCommand.h"
#include "link/CSerialLink.h"
#include "link/FirmwareUpload.h"
#include "run/calibration/DacCalibration.h"
#include "settings/ProcessGlobals.h"
#include "support/DocumentFixture.h"

#include <gtest/gtest.h>

#include <functional>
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

// The senders that hand-shake once per action (a macro's auxiliary command, a calibration
// step, the loader's entry): after the port's first conversation an answer that a loaded
// computer hands over past the handshake's step is ridden out by the senders' retries, and the
// command still reaches the instrument.
TEST_F(LateAnswer, EveryOneActionSenderRidesOutALateAnswer)
{
    struct Case {
        const char* name;
        int code;
        std::function<bool()> send;
    };
    const Case cases[] = {
        {"multiplexer channel", 109,
         [] {
             CSerialLink link;
             AuxCommandWords w;
             w.muxChannelWord = 3;
             return SendAuxFrame(link, g_nBuiltInModel, 109, w).linked != 0;
         }},
        {"DAC outputs", 5,
         [] {
             const int32_t words[8] = {32768, 32768, 32768, 32768, 32768, 32768, 32768, 32768};
             return CDacCalibrationLink(g_nBuiltInModel).SetDacs(words);
         }},
        {"loader entry", 110,
         [] {
             CSerialLink link;
             return SendEnterLoader(link, g_nBuiltInModel) != 0;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartOnPort({});
        CInstrumentCommand first;
        ASSERT_EQ(first.QueryAccessory(), 2) << "the port's first conversation";
        const size_t mark = instrument->Trace().size();
        ASSERT_TRUE(instrument->Control("lag 150"));
        EXPECT_TRUE(c.send()) << "the handshake gave up on an instrument that answers";
        EXPECT_EQ(FrameCount(c.code), 1) << "the command did not reach the instrument";
        // The lag did reach the handshake: its given-up attempt wrote the ID no instrument takes.
        const auto trace = instrument->Trace();
        bool gaveUp = false;
        for (size_t k = mark; k < trace.size(); ++k)
            gaveUp |= trace[k].kind == "HANDSHAKE" &&
                      trace[k].line.find("id=0 noack") != std::string::npos;
        EXPECT_TRUE(gaveUp);
    }
}

} // namespace
