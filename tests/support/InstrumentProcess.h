#pragma once
// Runs vnk-instrument for one test: starts it on a fresh pseudo-terminal, maps COM<n> to it
// (VNK_COM<n>), lets the test read its trace and switch it at run time, and stops it.
//   InstrumentProcess instrument({"--accessory", "3"});   // COM3 by default
//   ASSERT_TRUE(instrument.Started()) << instrument.Error();
//   ... program code talks to COM3 ...
//   auto cmds = Select(instrument.Trace(), "CMD", 63);
//   instrument.Control("mute");                           // applied before it returns
// The environment of the other ports is pointed at paths that do not exist (see
// IsolatePorts), so a port scan in the test fails fast on them; the destructor restores it.
// Stopping it (or switching it off) checks the cell on its trace: the test fails where a
// connected cell carried a potential nobody entered (support/CellCheck.h): the runs and the
// Control menu's cell commands are held to the suite's own measure of what their users
// entered (VNK_CELL_MEASURE=asked: to what the program asked for instead), and every reading
// of a potential-controlled run to a connected cell.
#include "support/InstrumentTrace.h"

#include <cstdint>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace vnk::test {

class InstrumentProcess {
public:
    explicit InstrumentProcess(std::vector<std::string> args = {}, int comPort = 3,
                               bool isolate = true);
    ~InstrumentProcess();
    InstrumentProcess(const InstrumentProcess&) = delete;
    InstrumentProcess& operator=(const InstrumentProcess&) = delete;

    bool Started() const { return m_pid > 0 && !m_devicePath.empty(); }
    const std::string& Error() const { return m_error; }
    const std::string& DevicePath() const { return m_devicePath; } // the pty
    const std::string& LinkPath() const { return m_linkPath; }     // the COM<n> symlink
    int ComPort() const { return m_comPort; }
    const std::string& Folder() const { return m_folder; }

    // The trace, once the instrument has taken what the program wrote before the call
    // (SettledTrace); as it stands when the instrument has ended.
    std::vector<TraceEntry> Trace() const;
    // Prints the last `lines` lines of the trace (what a failed test shows of the exchange).
    void PrintTraceTail(size_t lines = 40) const;
    // Prints the lines of the trace about `ms` (what a cell check's first finding followed).
    void PrintTraceAround(double ms, size_t before = 40, size_t after = 20) const;
    // Waits until an entry satisfies pred (true) or ms pass (false).
    bool WaitFor(const std::function<bool(const TraceEntry&)>& pred, int ms) const;
    // Applies a run-time switch ("mute", "unmute", "garble", "clean", "accessory 3",
    // "trigger", ...) and waits until the instrument has taken it.
    bool Control(const std::string& line);
    // Waits until the instrument has taken every byte the program wrote before the call: it
    // reads its control file only after the input it has, so the trace line of a control
    // line sent now follows those of the frames already written. Trace() does this itself.
    bool Settle() { return Control("settle"); }
    void Signal(int sig);
    void Stop();
    // The instrument switched off (killed at once, as a pulled plug) and on again: whileOff
    // runs in between, then a new instrument with the same options takes the same COM<n>
    // link on a new pseudo-terminal. False when it did not start.
    bool PowerCycle(const std::function<void()>& whileOff = nullptr);
    bool Running();
    // Fails the test where the connected cell carried a potential nobody entered or a
    // potential-controlled run read with the cell off (see CellBeyondEntered and
    // ReadingsOffTheCell); once per start of the instrument (stopping it or switching it off
    // checks it too).
    void CheckCell();

    // Points VNK_COM1..VNK_COM12 (all but `except`) at paths that do not exist.
    void IsolatePorts(int except);

private:
    void SetEnv(const std::string& name, const std::string& value);
    bool Alive() const; // the process runs and has not ended
    bool Launch();      // starts the instrument with m_argv and reads its device path

    pid_t m_pid = -1;
    int m_comPort;
    std::vector<std::string> m_argv;
    std::string m_folder, m_devicePath, m_linkPath, m_tracePath, m_controlPath, m_error;
    std::vector<std::pair<std::string, std::pair<bool, std::string>>> m_savedEnv;
    mutable int m_controls = 0; // the switches sent, settles included
    uint64_t m_frameBase = 0;   // the frames the program had sent when the instrument started
    bool m_cellChecked = false;
};

} // namespace vnk::test
