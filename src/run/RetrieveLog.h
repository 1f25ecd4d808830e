#pragma once
// The retrieve file of a run, opened anew at the start of every run with its header.
class CRunEngine;

// Removes the previous run's file, opens this run's and writes its header. A file that cannot
// be written is said in a warning and the run goes on without it.
void OpenRetrieveLog(CRunEngine& e);
