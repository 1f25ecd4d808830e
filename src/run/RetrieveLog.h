#pragma once
// The retrieve file of a run, opened anew at the start of every run with its header.
class CRunEngine;

// Removes the previous run's file, opens this run's and writes its header. A file that cannot
// be written is said in a warning and the run goes on without it. The run's start is kept
// (RetrieveRunStart) so that Retrieve can tell an older run's file from this one's.
void OpenRetrieveLog(CRunEngine& e);

// At the first write to the file that fails (a full disk): the file keeps its whole records,
// its header is marked cut in place, and nothing more is written this run.
void CutRetrieveLog(CRunEngine& e);

// At the end of the run: the file is closed (a last write that fails cuts it), and a file cut
// during the run is said once, with the point where crash recovery stopped.
void CloseRetrieveLog(CRunEngine& e);
