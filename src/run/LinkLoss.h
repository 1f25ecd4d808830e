#pragma once
// The run's lost link: once the instrument has stopped answering, nothing more is sent this
// run, and the next conversation on the port clears a stream the instrument may take up again.
class CRunEngine;

void NoteLinkLost(CRunEngine& e);
