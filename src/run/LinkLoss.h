#pragma once
// The run's lost link: once the instrument has stopped answering, nothing more is sent this
// run, and the next conversation on the port clears a stream the instrument may take up again.
class CRunEngine;

void NoteLinkLost(CRunEngine& e);

// Where the instrument is known to be there and waiting, a handshake it leaves unanswered is
// tried this many times more, 200 ms apart: one that answers none of them for about a second
// is mute, hung or unplugged, while a missed sync or a busy moment of the machine is ridden
// out.
constexpr int kAnsweringRetries = 3;
