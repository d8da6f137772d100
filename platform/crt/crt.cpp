/*
 * The C run time's generator, exit and sleep, built on the C++ standard library.
 */
#include "crt/crt.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <thread>

namespace {

thread_local uint32_t randState = 1;

}  // namespace

namespace crt {

int rand() {
  // The state wraps modulo 2^32. From state 1 the next state is 2745024, and bits 16 to 30 of that
  // give 41, so results always lie within 0..RandMax.
  randState = randState * 214013u + 2531011u;
  return static_cast<int>((randState >> 16) & 0x7FFF);
}

void srand(unsigned seed) {
  randState = seed;
}

void exit(int code) {
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  std::exit(code);
}

}  // namespace crt

void Sleep(unsigned long milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
