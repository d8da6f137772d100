#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "PagesTestSupport.h"

// The all-users choice starts this program again with "//allusers"; that run only reports what it got.
int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "//allusers") {
    if (const char* record = getenv(kRelaunchRecord)) {
      std::ofstream out(std::string(record) + ".part");
      for (int i = 1; i < argc; ++i) out << argv[i] << "\n";
      out.close();
      std::rename((std::string(record) + ".part").c_str(), record);
    }
    return 0;
  }
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
