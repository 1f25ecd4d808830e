// Command 23: a waveform table into the instrument's 65536-word waveform memory. Words: the
// count of raw words that follow, the start address (addresses wrap) and the table's
// identifier, which command 67 reports afterwards. One acknowledgement byte follows the
// words. The AC techniques replay the memory on the scan converter.
#include "CommandRegistry.h"
#include "InstrumentSession.h"
#include "link/InstrumentProtocol.h"

namespace {

// clang-format off
const CommandRegistrar kWaveformTable(kCmdWaveformDownload, 3, "waveform table",
    [](InstrumentSession& s, const CommandFrame& f) {
        const uint16_t address = f.Word(1), id = f.Word(2);
        s.ExpectRaw(size_t(f.Word(0)) * 2, [address, id](InstrumentSession& session, const std::vector<uint8_t>& raw) {
            InstrumentState& st = session.State();
            if (st.waveform.size() != 65536) st.waveform.assign(65536, 32768);
            uint16_t at = address;
            for (size_t i = 0; i + 1 < raw.size(); i += 2) st.waveform[at++] = uint16_t(raw[i] | (raw[i + 1] << 8));
            st.storedWaveform = id;
            session.Send(vnk::protocol::kReplyAck);
        });
    });
// clang-format on

} // namespace
