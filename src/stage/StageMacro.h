#pragma once
// The stage macro: a small language that only moves the stepper stage (relative and
// absolute moves, speed, homing, reset, delays, one level of For...Next, a beep and an end).
// The check and the run live here; the stage actions and the read-outs go to a host, which
// the Macro Command panel gives a stage driver per line and tests give a recorder.
#include <cstdint>
#include <string>

class CStageMacroHost {
public:
    virtual ~CStageMacroHost() = default;
    // Axis 1 X, 2 Y, 3 Z. Each returns false when the macro must end after the line (a failed
    // link or a motor fault; for an absolute move only a failed position read).
    virtual bool MoveBy(int axis, float um, float speed) = 0;
    virtual bool MoveTo(int axis, float um, float speed) = 0;
    virtual bool Home(int axis) = 0;
    virtual bool Reset(int axis) = 0;
    virtual void Beep() = 0;
    virtual void ShowStatus(const std::string& text) = 0;
    virtual void ShowLoopLeft(const std::string& text) = 0;
    // Dispatches pending window messages (Stop arrives this way).
    virtual void PumpMessages() = 0;
};

class CStageMacro {
public:
    // Checks every line; false at the first bad one, after its box. m_nLine counts the lines.
    bool CheckMacro(const std::string& text);
    // Checks, then runs the text; false when the check refused it (nothing ran). Every run
    // ends with "Macro command ends.".
    bool RunMacro(const std::string& text, CStageMacroHost& host);
    // Stop: the macro ends after the present line (or at once in a delay).
    void Stop()
    {
        if (m_bRunning) m_bAbort = 1;
    }

    // The box of a stage macro error (title "Macro Error").
    void ShowMacroError(int code, float low = 0, float high = 0) const;
    std::string MacroErrorText(int code, float low = 0, float high = 0) const;

    int32_t m_bRunning = 0;
    int32_t m_bInLoop = 0, m_bLoopStart = 0, m_bLoopBack = 0;
    int32_t m_bAbort = 0;
    int32_t m_bHomeY = 1, m_bHomeZ = 1;
    int32_t m_nLineCount = 0, m_nLoopLeft = 0, m_nLoopPass = 0;
    int32_t m_nLine = 0;
    float m_fValue = 0;
    float m_fSpeed = 200; // um/s until a "speed" line sets it
    std::string m_strStatus, m_strCheckLine, m_strRunLine;

    // The editor's text a check or run takes.
    static constexpr std::size_t kTextLimit = 4095;

private:
    bool CheckMacroLine();
    bool CheckRange(float low, float high);
    // 0: end the macro.
    int RunMacroLine(CStageMacroHost& host);
    void Delay(float seconds, CStageMacroHost& host);
};

// Macro files: ".mcr" is a 32-bit length (low byte first) and that many bytes of text; ".txt"
// is the text itself, of which the first 4095 bytes are taken. Read returns 0 with the text,
// 7 for a file that is no macro file (another extension, a length past the file's end or
// past 4095) and -1 when the file cannot be read.
int ReadStageMacroFile(const std::string& path, std::string& text);
// Save: a name without extension gets ".mcr" and must not exist yet (9); another extension
// than mcr is refused (8); -1 when the file cannot be written (the errno in `error` when given;
// the older file then stays as it was). The file holds exactly the length and the text (an
// older, longer file is cut).
int SaveStageMacroFile(std::string path, const std::string& text, int* error = nullptr);
