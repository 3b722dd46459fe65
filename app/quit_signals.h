#pragma once
// The end of a desktop session (and "kill") asks a program to quit with SIGTERM, SIGINT or SIGHUP. The
// program then ends as with File > Exit, so that window placement and recent files are written: in any
// state, a box or dialog that is open (also one at start-up) is closed first as with Cancel, and a box
// the exit opens itself is closed with its text written to stderr.
void InstallQuitSignals();
