// Stands in for the installed product: records that it was started, in its working folder.
#include <cstdio>

int main(int argc, char** /*argv*/) {
  if (FILE* f = std::fopen("launched.txt", "w")) {
    std::fprintf(f, "started with %d arguments\n", argc - 1);
    std::fclose(f);
  }
  return 0;
}
