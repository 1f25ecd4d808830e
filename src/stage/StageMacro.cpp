/*
 * Checks and runs stage macros line by line. The whole text is checked before the first line runs,
 * and both passes parse lines the same way, so the run relies on the check for value ranges and
 * does not test them again. While running, each line sets member flags that the main loop reads
 * before taking the next one: loop start and loop back steer the remaining text, and the abort
 * flag ends the run whether it came from Stop, a failed host action or an "end" line.
 */
#include "stage/StageMacro.h"

#include "macro/MacroLine.h"
#include "platform/Prompt.h"
#include "platform/Ticks.h"

#include <cctype>
#include <cstdio>

namespace {

struct Parsed {
    std::string keyword; // filtered, lower case
    float value = 0;
};

// Splits one line into keyword and number. The keyword is lowered here, so the comparisons
// elsewhere use lower case only.
Parsed Parse(const std::string& line)
{
    std::string keyword, value;
    macro::SplitLine(macro::CutComments(line), keyword, value);
    Parsed p;
    for (char c : macro::FilterKeyword(keyword))
        p.keyword += char(std::tolower(static_cast<unsigned char>(c)));
    p.value = macro::ToNumber(macro::FilterValue(macro::DropLineBreaks(value), true));
    return p;
}

bool IsComment(const std::string& k)
{
    return k.empty() || k[0] == '/' || k[0] == '\\' || k[0] == '-';
}

// The results are the axis numbers the host expects; 0 means no axis, so callers can use the
// result as a condition.
int AxisOf(char c) { return c == 'x' ? 1 : c == 'y' ? 2 : c == 'z' ? 3 : 0; }

// Lines are split at '\n' alone, so text with CRLF endings can leave a '\r' that must not reach
// the message.
std::string Shown(std::string line)
{
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    return line;
}

struct Range {
    const char* keyword;
    float low, high;
};
// Both limits are allowed values. A keyword with a number to check belongs here; one without goes
// into the tests of CheckMacroLine.
const Range kRanges[] = {
    {"x", -50000000, 50000000}, {"y", -50000000, 50000000}, {"z", -50000000, 50000000},
    {"xgoto", 0, 50000000},     {"ygoto", 0, 50000000},     {"zgoto", 0, 50000000},
    {"speed", 1, 3000000},      {"delay", 0.1f, 360000},    {"for", 1, 99999},
};

} // namespace

// Codes 1 and 3 quote m_nLine and m_strCheckLine, so they describe the line the check is at; the
// other texts depend on no state.
std::string CStageMacro::MacroErrorText(int code, float low, float high) const
{
    auto lined = [this](const std::string& detail) {
        return "Error in line " + std::to_string(m_nLine) + ": " + Shown(m_strCheckLine) + "\n" +
               detail;
    };
    char range[128];
    // clang-format off
    switch (code) {
    case 1:
        std::snprintf(range, sizeof range, "Parameter range between %f and %f.", double(low), double(high));
        return lined(range);
    case 3: return lined("Invalid command.");
    case 7: return "Not a macro file.";
    case 8: return "File must have a .mcr extension.";
    case 9: return "File exists, please select from list directory.";
    case 25: return "Macro command is running. Please wait or stop macro command.";
    case 28: return "Only one layer of For...Next loop is allowed.\nMacro command is terminated.";
    default: return "";
    }
    // clang-format on
}

void CStageMacro::ShowMacroError(int code, float low, float high) const
{
    vnk::Prompt::BeepAndShow(MacroErrorText(code, low, high), vnk::MB_OK | vnk::MB_ICONWARNING,
                             "Macro Error");
}

bool CStageMacro::CheckRange(float low, float high)
{
    if (m_fValue >= low && m_fValue <= high) return true;
    ShowMacroError(1, low, high);
    return false;
}

bool CStageMacro::CheckMacroLine()
{
    const Parsed p = Parse(m_strCheckLine);
    m_fValue = p.value;
    const std::string& k = p.keyword;
    // Home and reset take no value, so they pass before the range table and a number after them is
    // ignored.
    if (!k.empty() && AxisOf(k[0]) && (k.substr(1) == "home" || k.substr(1) == "reset"))
        return true;
    for (const Range& r : kRanges)
        if (k == r.keyword) return CheckRange(r.low, r.high);
    if (k == "next" || k == "beep" || k == "end" || IsComment(k)) return true;
    ShowMacroError(3);
    return false;
}

bool CStageMacro::CheckMacro(const std::string& text)
{
    m_nLine = 0;
    std::size_t start = 0;
    for (;;) {
        const std::size_t lf = text.find('\n', start);
        // Text after the last '\n' is a line even when empty: "beep\n" counts two lines, and an
        // empty text counts one.
        m_strCheckLine = macro::CutComments(
            text.substr(start, lf == std::string::npos ? std::string::npos : lf - start));
        ++m_nLine;
        if (!CheckMacroLine()) return false;
        if (lf == std::string::npos) return true;
        start = lf + 1;
    }
}

void CStageMacro::Delay(float seconds, CStageMacroHost& host)
{
    if (int(seconds) == 0) return; // under a second: no wait
    const uint32_t start = vnk::GetTickCount();
    const double totalMs = double(seconds) * 1000.0;
    for (;;) {
        const double elapsed = double(vnk::GetTickCount() - start);
        if (elapsed >= totalMs || m_bAbort) return;
        char text[64];
        std::snprintf(text, sizeof text, " --- %.1f ", (totalMs - elapsed) / 1000.0);
        host.ShowStatus(m_strStatus + text);
        const uint32_t slice = vnk::GetTickCount();
        // Messages are pumped about every millisecond but the countdown is redrawn only every 100
        // ms. Stop can set the abort flag inside PumpMessages, hence the test right after it.
        while (vnk::GetTickCount() - slice < 100 && double(vnk::GetTickCount() - start) < totalMs) {
            host.PumpMessages();
            if (m_bAbort) return;
            vnk::Sleep(1);
        }
    }
}

int CStageMacro::RunMacroLine(CStageMacroHost& host)
{
    // Both flags speak for one line only; left set, they would make RunMacro save or restore the
    // loop text again after the next line.
    m_bLoopStart = 0;
    m_bLoopBack = 0;
    const Parsed p = Parse(m_strRunLine);
    const std::string& k = p.keyword;
    const float v = p.value;
    const int axis = k.empty() ? 0 : AxisOf(k[0]);
    if (axis && k.size() == 1) {
        if (!host.MoveBy(axis, v, m_fSpeed)) m_bAbort = 1;
    } else if (axis && k.substr(1) == "goto") {
        if (!host.MoveTo(axis, v, m_fSpeed)) m_bAbort = 1;
    } else if (axis && k.substr(1) == "home") {
        // X homes unconditionally, Y and Z only with their flags on; a skipped homing is not a
        // failure and the macro goes on.
        const bool homes = axis == 1 || (axis == 2 && m_bHomeY) || (axis == 3 && m_bHomeZ);
        if (homes && !host.Home(axis)) m_bAbort = 1;
    } else if (axis && k.substr(1) == "reset") {
        if (!host.Reset(axis)) m_bAbort = 1;
    } else if (k == "speed") {
        m_fSpeed = v;
    } else if (k == "delay") {
        Delay(v, host);
    } else if (k == "for") {
        // The count is truncated, with 0.001 added against a value just under a whole number: 3
        // gives 3 passes, 2.5 gives 2.
        m_nLoopLeft = int(double(v) + double(0.001f));
        if (m_bInLoop) {
            ShowMacroError(28);
            return 0;
        }
        m_nLoopPass = 1;
        m_bInLoop = 1;
        m_bLoopStart = 1;
        host.ShowLoopLeft(std::to_string(m_nLoopLeft));
    } else if (k == "next") {
        // After "for 3" the count goes to 2 and 1, each jumping back, then to 0, which leaves the
        // loop: the body runs three times. A "next" outside a loop sets the jump flag too, but
        // RunMacro ignores it while m_bInLoop is 0.
        --m_nLoopLeft;
        ++m_nLoopPass;
        m_bLoopBack = 1;
        if (m_nLoopLeft == 0) m_bInLoop = m_bLoopBack = 0;
        host.ShowLoopLeft(std::to_string(m_nLoopLeft));
    } else if (k == "end") {
        m_bAbort = 1;
    } else if (k == "beep") {
        host.Beep();
    }
    return 1;
}

bool CStageMacro::RunMacro(const std::string& editorText, CStageMacroHost& host)
{
    // Cut before the check, so the text checked is exactly the text run.
    const std::string text = editorText.substr(0, kTextLimit);
    if (!CheckMacro(text)) return false;
    // The check leaves its line count in m_nLine; it must be taken before the run resets that
    // member.
    m_nLineCount = m_nLine;
    std::string rest = text, loopCopy;
    m_bInLoop = m_bAbort = m_bLoopStart = m_bLoopBack = 0;
    m_bRunning = 1;
    m_nLine = 0;
    int loopLine = 0;
    for (;;) {
        if (m_bLoopStart) {
            loopCopy = rest;
            loopLine = m_nLine;
        }
        if (m_bLoopBack && m_bInLoop) {
            rest = loopCopy;
            m_nLine = loopLine;
        }
        const std::size_t lf = rest.find('\n');
        const bool last = lf == std::string::npos;
        m_strRunLine = macro::CutComments(rest.substr(0, lf));
        rest = last ? std::string() : rest.substr(lf + 1);
        ++m_nLine;
        if (m_bAbort) break;
        m_strStatus = "Line " + std::to_string(m_nLine) + ": " + Shown(m_strRunLine);
        host.ShowStatus(m_strStatus + std::string(23, ' '));
        if (!RunMacroLine(host) || m_bAbort) break;
        // A "next" on the last line with passes left must not end the run, as the top of the loop
        // is about to put the body back into rest.
        if (last && !(m_bLoopBack && m_bInLoop)) break;
    }
    // Reached after errors and Stop as well as a normal end. Running is cleared before the box
    // opens, so a Stop arriving meanwhile does nothing.
    m_bAbort = 0;
    m_bRunning = 0;
    vnk::Prompt::MessageBox("Macro command ends.", "Info", vnk::MB_OK);
    host.ShowStatus(std::string(30, ' '));
    host.ShowLoopLeft(std::string(9, ' '));
    return true;
}
