// The console side of the program entry (konsole_posix.cpp / konsole_windows.cpp).
#pragma once

// Prepares the console before any thread starts: UTF-8 output on Windows; on POSIX the
// interrupt and termination signals are blocked so that only AufEndeWarten receives them.
void KonsoleEinrichten();

// Blocks until the first interrupt (Ctrl+C, Ctrl+Break) or termination request (SIGTERM, the
// console window being closed). Later signals have no effect of their own.
void AufEndeWarten();
