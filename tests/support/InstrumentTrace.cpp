/*
 * Turns the instrument's text trace into entries and answers questions about them, rereading the
 * whole file each time rather than keeping a position. Control lines are appended to one file and
 * acknowledged through CONTROL entries in the other, with the caller's count tying the two
 * together. The cell helpers reduce the CELL entries to points in time and compare them with the
 * potentials asked for, in order.
 */
#include "support/InstrumentTrace.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace vnk::test {

bool TraceEntry::Has(const std::string& flag) const
{
    for (const std::string& f : flags)
        if (f == flag) return true;
    return false;
}

std::string TraceEntry::Field(const std::string& key) const
{
    auto it = fields.find(key);
    return it == fields.end() ? std::string() : it->second;
}

// An absent key and an empty value both give the fallback; text that is no number gives 0 through
// atoi.
int TraceEntry::Int(const std::string& key, int fallback) const
{
    const std::string v = Field(key);
    return v.empty() ? fallback : std::atoi(v.c_str());
}

std::vector<int> TraceEntry::Words() const
{
    std::vector<int> out;
    std::stringstream ss(Field("words"));
    std::string item;
    while (std::getline(ss, item, ','))
        if (!item.empty()) out.push_back(std::atoi(item.c_str()));
    return out;
}

std::vector<uint8_t> TraceEntry::Bytes(const std::string& key) const
{
    std::vector<uint8_t> out;
    std::stringstream ss(Field(key));
    std::string item;
    while (std::getline(ss, item, ','))
        if (!item.empty()) out.push_back(uint8_t(std::strtoul(item.c_str(), nullptr, 16)));
    return out;
}

// The line "12.5 CMD code=13 last" gives ms 12.5, kind CMD, the field code with 13 and the flag
// last. A repeated key keeps its last value, and a token is split at its first equals sign, so a
// value may hold more of them.
std::vector<TraceEntry> ParseTrace(const std::string& text)
{
    std::vector<TraceEntry> out;
    std::stringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::stringstream ss(line);
        TraceEntry e;
        e.line = line;
        if (!(ss >> e.ms >> e.kind)) continue; // a line still being written
        std::string tok;
        while (ss >> tok) {
            const size_t eq = tok.find('=');
            if (eq == std::string::npos) e.flags.push_back(tok);
            else e.fields[tok.substr(0, eq)] = tok.substr(eq + 1);
        }
        out.push_back(std::move(e));
    }
    return out;
}

std::vector<TraceEntry> ReadTraceFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    // A file that cannot be opened gives empty text and so an empty trace, not an error.
    std::string text = ss.str();
    // Drop a last line the instrument has not finished writing.
    if (!text.empty() && text.back() != '\n')
        text.erase(text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1);
    return ParseTrace(text);
}

// Each round hands pred the entries from the start of the file, so one that was there before the
// call satisfies it at once.
bool WaitForTrace(const std::string& path, const std::function<bool(const TraceEntry&)>& pred,
                  int ms)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    do {
        for (const TraceEntry& e : ReadTraceFile(path))
            if (pred(e)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

bool SendControl(const std::string& controlPath, const std::string& tracePath,
                 const std::string& line, int& sent, int ms)
{
    std::FILE* f = std::fopen(controlPath.c_str(), "a");
    if (!f) return false;
    std::fprintf(f, "%s\n", line.c_str());
    std::fclose(f);
    // The count grows even if the wait below runs out: the line is already in the file and its
    // CONTROL entry may still come, so the next call waits for both.
    const int wanted = ++sent;
    // A loaded machine may keep the instrument from its control file for a while.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    do {
        int seen = 0;
        for (const TraceEntry& e : ReadTraceFile(tracePath)) seen += e.kind == "CONTROL";
        if (seen >= wanted) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

std::vector<TraceEntry> SettledTrace(const std::string& controlPath, const std::string& tracePath,
                                     int& sent, int ms)
{
    // The result is not looked at: after a timeout the trace is returned as far as it got.
    SendControl(controlPath, tracePath, "settle", sent, ms);
    std::vector<TraceEntry> trace = ReadTraceFile(tracePath);
    // The settles are the test's own marks, not part of the exchange.
    trace.erase(
        std::remove_if(trace.begin(), trace.end(),
                       [](const TraceEntry& e) { return e.kind == "CONTROL" && e.Has("settle"); }),
        trace.end());
    return trace;
}

std::vector<TraceEntry> Select(const std::vector<TraceEntry>& trace, const std::string& kind,
                               int code)
{
    std::vector<TraceEntry> out;
    for (const TraceEntry& e : trace)
        if (e.kind == kind && (code < 0 || e.Int("code") == code)) out.push_back(e);
    return out;
}

std::vector<CellPoint> CellPoints(const std::vector<TraceEntry>& trace, size_t from)
{
    std::vector<CellPoint> points;
    for (size_t i = from; i < trace.size(); ++i)
        if (trace[i].kind == "CELL")
            points.push_back({trace[i].ms, trace[i].Int("on") == 1,
                              std::strtod(trace[i].Field("e").c_str(), nullptr)});
    return points;
}

std::string CellOutsideAsked(const std::vector<CellPoint>& points, const std::vector<double>& asked,
                             double tolerance, size_t& reached)
{
    std::ostringstream out;
    reached = 0;
    if (asked.empty()) return out.str();
    for (size_t k = 0; k < points.size(); ++k) {
        const CellPoint& p = points[k];
        if (!p.on) continue;
        // A loop, because one point can meet several asked potentials in a row that are equal or
        // within the tolerance.
        while (reached + 1 < asked.size() && std::fabs(p.e - asked[reached + 1]) <= tolerance)
            ++reached;
        const double a = asked[reached];
        const double b = reached + 1 < asked.size() ? asked[reached + 1] : a;
        if (p.e >= std::min(a, b) - tolerance && p.e <= std::max(a, b) + tolerance) continue;
        // The last point has no successor, so it is reported with 0 ms.
        const double until = k + 1 < points.size() ? points[k + 1].ms : p.ms;
        out << " " << p.e << " V for " << until - p.ms << " ms;";
    }
    return out.str();
}

} // namespace vnk::test
