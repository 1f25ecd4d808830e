#pragma once
// A stream's clock held while the host pauses it (19 until 17), or while the stream holds
// itself (waiting for a word, draining after a reversal): the time a stream paces itself by
// is the instrument clock less the time spent held.
#include "InstrumentStream.h"

#include <cstdint>

class PauseClock {
public:
    // The host's pause (19) and resume (17) bytes; other bytes leave the clock alone.
    void OnHostByte(uint8_t byte);
    void Pause() { m_paused = true; }
    void Resume() { m_paused = false; }
    bool Paused() const { return m_paused; }
    // False while paused or `held`; else the clock less the time spent held in t.
    bool Running(double clockS, double& t, bool held = false);
    // The time spent paused or held by clockS, the current spell included.
    double HeldS(double clockS) const
    {
        return m_held + (m_holdStart >= 0 ? clockS - m_holdStart : 0);
    }

private:
    bool m_paused = false;
    double m_holdStart = -1, m_held = 0;
};

// A stream paced by the instrument clock that the host pauses (19), resumes (17) and ends
// (27): it steps on the clock less the time spent paused, and not at all while paused.
class PausableStream : public InstrumentStream {
public:
    bool OnHostByte(InstrumentSession& session, uint8_t byte) override;
    bool Step(InstrumentSession& session, double clockS) final;
    double StoodS(double clockS) const override { return m_clock.HeldS(clockS); }

protected:
    // A step at the paced time t (s); false when finished.
    virtual bool StepAt(InstrumentSession& session, double t) = 0;

private:
    PauseClock m_clock;
};
