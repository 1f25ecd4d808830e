// The LVDT's sampling. The excitation table plays one point per sample on the scan output,
// and an actuator moves the transformer's core with it, kMicronsPerVolt of travel per volt
// of drive: the core follows the waveform. The transformer's two demodulated secondary
// signals are kMidVolts plus and minus half of V0 = position / kMicronsPerVoltSensor, the
// sensor's slope the program converts with. Each sample sends both as 40-bit sums of 25000
// readings (program side: V = ((sum / 25000 - 32768) x 2.5 / 32768) / 2, on the 2.5 V
// range doubled), one sample per 2 x 25000 readings of 2 us, until the host's abort byte.
#include "CmdLvdt.h"

#include "CommandRegistry.h"
#include "InstrumentSession.h"
#include "InstrumentStream.h"
#include "link/InstrumentProtocol.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace vnk::protocol;

namespace {

constexpr size_t kTableWords = 400;
constexpr double kTableVoltsPerCode = 5.0 / 32768;
constexpr double kMicronsPerVolt = 100;         // core travel per volt of drive
constexpr double kMicronsPerVoltSensor = 20120; // the sensor's travel per volt of V0
constexpr double kMidVolts = 1.2;               // each secondary's level at the centre
constexpr double kReadings = 25000;
constexpr double kReadingS = 2e-6;

class LvdtStream : public InstrumentStream {
public:
    explicit LvdtStream(std::vector<uint16_t> table) : m_table(std::move(table)) {}
    const char* Name() const override { return "lvdt"; }

    bool Step(InstrumentSession& s, double clockS) override
    {
        const double sampleS = 2 * kReadings * kReadingS;
        while ((m_sample + 1) * sampleS <= clockS) {
            const uint16_t word = m_table[m_sample % m_table.size()];
            const double drive = (word - 32768.0) * kTableVoltsPerCode;
            const double v0 = drive * kMicronsPerVolt / kMicronsPerVoltSensor;
            SendSecondary(s, kMidVolts + v0 / 2);
            SendSecondary(s, kMidVolts - v0 / 2);
            ++m_sample;
        }
        return true;
    }

private:
    // One secondary signal as the sum of its readings, 5 bytes low first.
    static void SendSecondary(InstrumentSession& s, double volts)
    {
        const double code = 32768 + 2 * volts * 32768 / 2.5;
        const uint64_t sum = uint64_t(std::llround(code * kReadings));
        for (int i = 0; i < 5; ++i) s.Send(uint8_t(sum >> (8 * i)));
    }

    std::vector<uint16_t> m_table;
    uint64_t m_sample = 0;
};

// Command 3 writes the scan converter; after an excitation table it also starts sampling.
// clang-format off
const CommandRegistrar kScanDac(kCmdScanDac, 1, "scan dac",
    [](InstrumentSession& s, const CommandFrame& f) {
        InstrumentState& st = s.State();
        std::vector<uint16_t>& table = st.lastWords[1];
        const bool armed = table.size() == kTableWords;
        std::vector<uint16_t> excitation = armed ? table : std::vector<uint16_t>{};
        if (!armed) return;
        table.clear();
        s.StartStream(std::make_unique<LvdtStream>(std::move(excitation)));
    });
// clang-format on

} // namespace

void ExpectLvdtTable(InstrumentSession& s)
{
    s.ExpectRaw(
        2 * kTableWords,
        [](InstrumentSession& session, const std::vector<uint8_t>& raw) {
            std::vector<uint16_t> words(kTableWords);
            for (size_t k = 0; k < kTableWords; ++k)
                words[k] = uint16_t(raw[2 * k] | (raw[2 * k + 1] << 8));
            session.Note("LVDT table w0=" + std::to_string(words[0]) + " w100=" +
                         std::to_string(words[100]) + " w300=" + std::to_string(words[300]));
            session.State().lastWords[1] = std::move(words);
            session.Send(kReplyAck);
        },
        true);
}
