#pragma once
// The settings as a program killed in the middle of a run on COM<g_nComPort> leaves them: the
// mark of its run left under way, made by a process that has ended since. The next document
// is the first of a new start, which finds the mark.
namespace vnk::test {
void LeaveRunUnderWay();
}
