#pragma once
// Whether the last run of this program folder reached its end. A run marks itself under way
// once it starts to work the instrument and clears the mark when its end has reached the
// instrument (its stream over, its cell as the run leaves it). The mark is kept in the
// settings (section "Run", key "UnderWay") so that it outlives a killed program, or in this
// process when the settings cannot be written. A mark left standing means the instrument may
// still be running that run with the cell connected.
void SetRunUnderWay(bool underWay);
bool RunLeftUnderWay();
