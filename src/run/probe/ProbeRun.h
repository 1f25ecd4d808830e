#pragma once
// Values the height-regulated probe runs share.
namespace probe {
// The half height of a height axis at the start of a run and the step it grows by (um).
constexpr float kHeightRangeStep = 1;

// A value the run adjusts for its own use, given back as the user set it when the run
// returns (the frequency nudged below a band limit must not drift run by run).
class RestoreOnReturn {
public:
    explicit RestoreOnReturn(float& value) : m_value(value), m_saved(value) {}
    ~RestoreOnReturn() { m_value = m_saved; }
    RestoreOnReturn(const RestoreOnReturn&) = delete;
    RestoreOnReturn& operator=(const RestoreOnReturn&) = delete;

private:
    float& m_value;
    float m_saved;
};
} // namespace probe
