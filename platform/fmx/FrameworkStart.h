#pragma once

// The framework's part of a program's start, before the program's own code runs (the run time's
// start-up): opens the display with the program's command line, from which the windowing
// system takes its own options (-display, -style, -platform). Without a display it says so on standard
// error and ends the process with exit code -1, before the program has done anything.
void StartFramework(int argc, char** argv);
