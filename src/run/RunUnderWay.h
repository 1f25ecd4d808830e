#pragma once
// Whether the last run on this program's instrument reached its end. A run marks itself under
// way once it starts to work the instrument and clears the mark when its end has reached the
// instrument (its stream over, its cell as the run leaves it). The mark is kept in the
// settings so that it outlives a killed program, in section "Run":
//   UnderWay@<host>:<device>=<process id> <process start> <machine> <boot> <process space> <run>
// <device> is the port's device path, <host> this computer's name (each with '%', '=', '[',
// ']', ';', blanks and control bytes written as %XX); the value names the process (its id and
// start as /proc gives them), the installation (/etc/machine-id), the boot
// (/proc/sys/kernel/random/boot_id), the process namespace ("-" for what cannot be read) and
// the run (16 hexadecimal digits, drawn at random for each run; its retrieve file's header
// carries the same id, so the run taken up is the one the mark names).
// Where the settings have no room for a rewrite, the mark is written into the file itself;
// where even that fails it is kept in this process only, and SetRunUnderWay says so.
//
// Copies of the program may share the settings folder (a network home folder of several
// computers), each on an instrument of its own. A mark is left standing only when it names
// this copy's device on this computer and its process has provably gone (or is this one, whose
// run lost its link): its process no longer runs, or the computer has started again since.
// Another computer's mark is left alone, and so is one of a process this copy cannot see
// (another process namespace, a container) until this copy holds the mark's device: the
// device's lock holds across namespaces, so once this process has it, no process that could
// still be running that run has the instrument. The instrument of a mark left standing may
// still be running that run with the cell connected.
//
// Marks of an earlier version are read too: "UnderWay<port>=<process id> <process start>", of
// this computer and of the device the port names now; "UnderWay=1", of no port, left standing
// on any. Besides the settings in use, the settings of the other folder the program keeps them
// in are read (the program folder that has turned read-only since the last run, the per-user
// folder since it is writable again): a mark found there is ended and taken up as one of the
// settings in use; where that file cannot be written, the settings in use keep that it was
// ("Elsewhere<key>=<value> taken" or "... ended").
#include <cstdint>
#include <string>

// Clears the mark when the run is over; false when a mark left in the settings could not be
// cleared there (the settings cannot be written), so the next start finds it again. Marking a
// run under way gives false when the mark could not be kept in the settings at all: a crash of
// this run cannot be ended by the next start.
bool SetRunUnderWay(bool underWay);
bool RunLeftUnderWay();
// What is said at a run's start whose mark could not be kept; empty where start-up has said
// why (settings too large to be settings).
std::string RunMarkNotKeptText();
// At start-up, once this copy's device is known: keeps room in the settings for the mark of
// this copy's runs (its key with a cleared value as long as a mark), so that a disk that fills
// up later still takes the mark in place. What to say where there is no room for it; empty
// otherwise, and where start-up says why the settings cannot be kept at all.
std::string KeepRunMarkSlot();

// A run left under way whose data no window has taken up from the retrieve file yet; the
// mark keeps that it was taken up (its value followed by " taken") for as long as it stands.
bool RunLeftToTakeUp();
void SetRunTakenUp();
// The id of the run RunLeftToTakeUp found last, 0 where its mark names none (an earlier
// version's mark).
uint64_t LeftRunId();
// The id of the run this process marked under way last (0 before any), for its retrieve file.
uint64_t MarkedRunId();
// The settings folder of the run RunLeftToTakeUp found last, whose retrieve file holds that
// run's data: the folder of the settings in use, unless the run's mark came from another.
std::string LeftRunFolder();
