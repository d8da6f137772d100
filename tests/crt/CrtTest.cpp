/*
 * Tests the crt layer's random numbers, exit and Sleep: rand's state per thread and its start,
 * srand restarting it, every draw staying within 0 to RandMax, crt::exit's status and its flushing
 * of buffered output, and the least time Sleep waits.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "crt/crt.h"

TEST(Crt, RandStartsAsIfSeededWithOne) {
  // Run on a fresh thread: the state is per thread and other tests of this program may have drawn.
  std::vector<int> values;
  std::thread([&] {
    for (int i = 0; i < 6; ++i) values.push_back(crt::rand());
  }).join();
  // A fresh thread's first draw is 41, the same that srand(1) gives below.
  EXPECT_EQ(values, (std::vector<int>{41, 18467, 6334, 26500, 19169, 15724}));
}

TEST(Crt, SrandRestartsTheSequence) {
  crt::srand(1);
  const int first = crt::rand();
  const int second = crt::rand();
  crt::srand(1);
  EXPECT_EQ(crt::rand(), first);
  EXPECT_EQ(crt::rand(), second);
  EXPECT_EQ(first, 41);
  // 0 * 214013 + 2531011 = 2531011; its bits 16 to 30 are 38.
  crt::srand(0);
  EXPECT_EQ(crt::rand(), 38);
}

TEST(Crt, RandStaysWithinRandMaxAndReachesBothEnds) {
  crt::srand(12345);
  int low = crt::RandMax, high = 0;
  for (int i = 0; i < 200000; ++i) {
    const int v = crt::rand();
    ASSERT_GE(v, 0);
    ASSERT_LE(v, crt::RandMax);
    low = std::min(low, v);
    high = std::max(high, v);
  }
  // Over 200000 draws both ends come within 10 of 0 and RandMax.
  EXPECT_LT(low, 10);
  EXPECT_GT(high, crt::RandMax - 10);
}

TEST(CrtDeathTest, ExitMinusOneIsStatus255AndFlushesBufferedOutput) {
  // Only the status's low 8 bits reach the parent, so -1 shows as 255; the full buffer holds the
  // line until exit flushes it.
  EXPECT_EXIT(
      {
        static char buffer[256];
        std::setvbuf(stderr, buffer, _IOFBF, sizeof buffer);
        std::fputs("pending line", stderr);
        crt::exit(-1);
      },
      testing::ExitedWithCode(255), "pending line");
  EXPECT_EXIT(crt::exit(0), testing::ExitedWithCode(0), "");
}

TEST(Crt, SleepWaitsAtLeastTheGivenTime) {
  const auto start = std::chrono::steady_clock::now();
  Sleep(30);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30));
}
