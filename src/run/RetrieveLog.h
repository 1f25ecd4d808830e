#pragma once
// The retrieve file of a run, opened at the start of every run and taken for its header once
// the run is past its refusals.
class CRunEngine;

// Opens and locks the file for this run; the file stays locked until the run closes it. A file
// that cannot be written, or that another copy of the program is writing for a run of its own,
// is said in a warning and the run goes on without it. The previous run's file stays as it was
// until the run takes it (TakeRetrieveLog); one that cannot be opened or emptied is removed
// and made again, and taken at once.
void OpenRetrieveLog(CRunEngine& e);

// At the run's first value, or its end when it was carried out: the previous run's file is
// emptied for this run's header, and the run's start is kept (RetrieveRunStart) so that
// Retrieve can tell an older run's file from this one's. A write that fails cuts the file.
void TakeRetrieveLog(CRunEngine& e);

// A run its procedure refused: the file is closed as the previous run left it, with that
// run's start.
void ReleaseRetrieveLog(CRunEngine& e);

// Before the first value after the header: the header is written again in place, with what the
// run's checks and procedure settled since the file was opened (a pulse scan's polarity,
// window and potential step). A write that fails cuts the file.
void SettleRetrieveHeader(CRunEngine& e);

// At the first write to the file that fails (a full disk): the file keeps its whole records,
// its header is marked cut in place, nothing more is written this run, and a box that does
// not hold the run up says where crash recovery stopped.
void CutRetrieveLog(CRunEngine& e);

// While the run waits for the instrument: what the file's stream holds of whole records goes
// to the file once it has waited there kLogFlushMs, so a run whose records stop for a while
// (a hold, a long step, a stream that stands still) loses no more than that when it is
// killed. A write that fails cuts the file.
void FlushIdleRetrieveLog(CRunEngine& e);

// At the end of the run: the file is closed (a last write that fails cuts it).
void CloseRetrieveLog(CRunEngine& e);
