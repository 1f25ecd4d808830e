#pragma once
// Whether the last run on this program's port reached its end. A run marks itself under way
// once it starts to work the instrument and clears the mark when its end has reached the
// instrument (its stream over, its cell as the run leaves it). The mark is kept in the
// settings so that it outlives a killed program (section "Run", key "UnderWay<port>", valued
// "<process id> <process start>"), or in this process when the settings cannot be written.
// Several copies of the program may share the settings folder, each on a port of its own: a
// mark is left standing only when it is of this copy's port and the process that made it has
// gone (or is this one, whose run lost its link); the instrument may then still be running
// that run with the cell connected. A mark of an earlier version ("UnderWay=1") names no
// port or process and counts as left standing on any port.
//
// Clears the mark when the run is over; false when a mark left in the settings could not be
// cleared there (the settings cannot be written), so the next start finds it again.
bool SetRunUnderWay(bool underWay);
bool RunLeftUnderWay();

// A run left under way whose data no window has taken up from the retrieve file yet; the
// mark keeps that it was taken up (its value followed by " taken") for as long as it stands.
bool RunLeftToTakeUp();
void SetRunTakenUp();
