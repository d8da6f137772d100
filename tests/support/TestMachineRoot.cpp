// Compiled into every test program: a test program works in an emulated machine of its own unless a test
// names one. With root's rights the default machine folder is the host's own (/var/lib/kelvory-setup), and
// without them the running user's; a test touches neither.
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

class TestMachineRoot {
 public:
  TestMachineRoot() {
    const char* given = std::getenv("SETUP_ROOT");
    if (given != nullptr && *given != '\0') return;
    std::string folder = (std::filesystem::temp_directory_path() / "kv-test-machine-XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr) return;
    folder_ = folder;
    ::setenv("SETUP_ROOT", folder_.c_str(), 1);
  }
  ~TestMachineRoot() {
    // A child the tests forked that ends through exit() runs this too; the folder is its parent's.
    if (folder_.empty() || ::getpid() != owner_) return;
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

 private:
  std::string folder_;
  pid_t owner_ = ::getpid();
};

const TestMachineRoot testMachineRoot;

}  // namespace
