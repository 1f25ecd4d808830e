#pragma once
// The starting potential of a run, split between the scan converter, which reaches +-reach
// around the bias converter's value, and the bias converter. The sweeps and steps shift the
// two so that their whole window lies within the scan converter's reach; the techniques that
// hold one potential (or let the instrument set it) put that potential on the bias converter
// alone, limited to its +-10 V.
namespace startpot {

struct Window {
    int technique = 0;
    double initE = 0, highE = 0, lowE = 0;
    double reach = 0; // the scan converter's half range: 32767 steps
    double eStep = 0; // one step of the scan converter
    double probeE = 0, depositionE = 0;
};

struct Split {
    double scan = 0, bias = 0;
    // The potential the run starts at: Init E, or for a chronoamperogram whose Init E lies
    // beyond both its window and the scan converter's reach, the window's near edge.
    double initE = 0;
};

Split SplitStart(const Window& w);

} // namespace startpot
