#pragma once
// A sweep reversed by hand during its run no longer has the segments its parameters give, so
// the automatic peak search, which works segment by segment, finds nothing to list in it. The
// results column beside the plot and the results section of a data listing both say so in
// this one line.
constexpr const char* kReversedScanResults = "Scan reversed: no peak results";
