#include "fmx/FrameworkStart.h"

#include <string>
#include <vector>

#include "fmx/private/FmxPrivate.h"

void StartFramework(int argc, char** argv) {
  // Qt keeps the argument vector for the life of the process and takes its own options out of it.
  static std::vector<std::string> arguments(argv, argv + (argc > 0 ? argc : 0));
  static std::vector<char*> pointers;
  static int count = 0;
  if (pointers.empty()) {
    for (std::string& a : arguments) pointers.push_back(a.data());
    pointers.push_back(nullptr);
    count = static_cast<int>(arguments.size());
  }
  StartQtApplication(count, pointers.data());
  EnsureQtApplication();
}
