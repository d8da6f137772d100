#pragma once

// The few behaviours of the C run time that the program relies on, under their C names where those do
// not clash with the host's C library.
namespace crt {

constexpr int RandMax = 32767;

// The run time's generator: the same sequence on every run; never seeded means seeded with 1. Each
// thread has its own state.
int rand();
void srand(unsigned seed);

// Flushes the output streams and ends the process; exit(-1) gives the status 255.
[[noreturn]] void exit(int code);

}  // namespace crt

void Sleep(unsigned long milliseconds);
