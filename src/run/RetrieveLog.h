#pragma once
// The retrieve file of a run, opened anew at the start of every run with its header.
class CRunEngine;

// Empties the previous run's file, or removes it, and writes this run's header; the file stays
// locked until the run closes it. A file that cannot be written, or that another copy of the
// program is writing for a run of its own, is said in a warning and the run goes on without
// it. The run's start is kept
// (RetrieveRunStart) so that Retrieve can tell an older run's file from this one's.
void OpenRetrieveLog(CRunEngine& e);

// Before the first value after the header: the header is written again in place, with what the
// run's checks and procedure settled since the file was opened (a pulse scan's polarity,
// window and potential step). A write that fails cuts the file.
void SettleRetrieveHeader(CRunEngine& e);

// At the first write to the file that fails (a full disk): the file keeps its whole records,
// its header is marked cut in place, nothing more is written this run, and a box that does
// not hold the run up says where crash recovery stopped.
void CutRetrieveLog(CRunEngine& e);

// At the end of the run: the file is closed (a last write that fails cuts it).
void CloseRetrieveLog(CRunEngine& e);
