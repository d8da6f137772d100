#pragma once

// Registers every class of the stand-in for the form files (once; later calls do nothing).
void RegisterFmxClasses();
