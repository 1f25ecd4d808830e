#pragma once
// Reads the emulated instrument's trace: one entry per line,
//   "<ms> <KIND> key=value ... flag ..."
// e.g. "13.1 CMD code=63 count=0 words= rx=3F,00,00,00 tx=00 name=accessory-query".
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace vnk::test {

struct TraceEntry {
    double ms = 0;
    std::string kind; // HANDSHAKE, CMD, BYTE, RAW, STREAM, TRUNCATED, CONTROL
    std::map<std::string, std::string> fields;
    std::vector<std::string> flags; // bare words: ack, noack, muted, ...
    std::string line;

    bool Has(const std::string& flag) const;
    std::string Field(const std::string& key) const;
    int Int(const std::string& key, int fallback = -1) const;
    std::vector<int> Words() const;                           // words=1,2,3
    std::vector<uint8_t> Bytes(const std::string& key) const; // rx=A5,65 / tx=...
};

std::vector<TraceEntry> ParseTrace(const std::string& text);
std::vector<TraceEntry> ReadTraceFile(const std::string& path);
// Waits until an entry of the trace file satisfies pred (true) or ms pass (false).
bool WaitForTrace(const std::string& path, const std::function<bool(const TraceEntry&)>& pred,
                  int ms);
// Appends a run-time switch to the instrument's control file and waits until its trace shows
// the switch taken (the n-th CONTROL line, n counting the switches sent so far), up to ms.
bool SendControl(const std::string& controlPath, const std::string& tracePath,
                 const std::string& line, int& sent, int ms = 30000);
// The trace once the instrument has taken every byte written to it before the call: the
// instrument reads its control file only after the input it has, so the trace line of a
// "settle" sent now follows those of the frames already written (a program's last command
// may still be on its way when the program returns); the settles' own lines are left out.
// Reads the trace as it stands when the instrument does not take the line within ms.
std::vector<TraceEntry> SettledTrace(const std::string& controlPath, const std::string& tracePath,
                                     int& sent, int ms = 10000);

// Entries of one kind (and, when code >= 0, CMD entries of that code).
std::vector<TraceEntry> Select(const std::vector<TraceEntry>& trace, const std::string& kind,
                               int code = -1);

// One CELL line: whether the cell was connected and the potential the setting words held on
// the working electrode after the frame.
struct CellPoint {
    double ms;
    bool on;
    double e;
};
// The CELL lines of the trace from entry `from` on.
std::vector<CellPoint> CellPoints(const std::vector<TraceEntry>& trace, size_t from = 0);
// Walks the connected potentials of `points` against the potentials `asked` for in turn: each
// lies between the last one reached and the next (within `tolerance`), and reaching the next
// moves the walk on. Returns the potentials outside, with how long the cell held them, and
// sets `reached` to the index of the last asked one reached.
std::string CellOutsideAsked(const std::vector<CellPoint>& points, const std::vector<double>& asked,
                             double tolerance, size_t& reached);

} // namespace vnk::test
