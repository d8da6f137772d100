#include <gmock/gmock.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "WizardE2e.h"
#include "support/HostFiles.h"

namespace fs = std::filesystem;
using testing::UnorderedElementsAreArray;

namespace {

using Sizes = std::vector<std::pair<int, int>>;

// The image sizes an icon file holds up to 64 px, the ones a window manager draws, from its directory
// (ICONDIR, then one 16-byte entry per image whose first two bytes are the width and height, 0 meaning
// 256).
Sizes WindowIconSizes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  Sizes sizes;
  if (bytes.size() < 6) return sizes;
  const size_t count = static_cast<unsigned char>(bytes[4]) | static_cast<unsigned char>(bytes[5]) << 8;
  for (size_t i = 0; i < count && 6 + 16 * (i + 1) <= bytes.size(); ++i) {
    const int w = static_cast<unsigned char>(bytes[6 + 16 * i]);
    const int h = static_cast<unsigned char>(bytes[7 + 16 * i]);
    if (w != 0 && w <= 64 && h != 0 && h <= 64) sizes.emplace_back(w, h);
  }
  return sizes;
}

// Licence page: accept (Alt+A), Tab through the other radio button, Back and Exit to Next, press it with
// Return.
const std::vector<std::string> kAcceptAndReturnOnNext = {"alt+a", "Tab", "Tab", "Tab", "Tab", "Return"};

class ProgramWindows : public WizardE2e {
 protected:
  // The icon reaches a window once its program is back in its event loop after showing it.
  Sizes WaitForIcon(XWindowId window) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    Sizes sizes = x_->IconSizes(window);
    while (sizes.empty() && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      sizes = x_->IconSizes(window);
    }
    return sizes;
  }
  bool WaitForSize(XWindowId window, std::pair<int, int> size) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (x_->Size(window) != size) {
      if (std::chrono::steady_clock::now() >= deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
  }
  // Starts a copy of a built program under the name an installation gives it.
  void StartInstalledCopy(HostProcess& process, const char* built, const std::string& name) {
    const fs::path copy = temp_ / "installed" / name;
    fs::create_directories(copy.parent_path());
    fs::copy_file(built, copy, fs::copy_options::overwrite_existing);
    process.Start({copy.string()}, SetupEnvironment(), (temp_ / (name + ".log")).string());
  }
};

}  // namespace

// Each program names its windows by its own file (WM_CLASS) and gives them the icon it carries (ICON_1).
TEST_F(ProgramWindows, EachProgramNamesItsWindowsAndShowsItsIcon) {
  StartSetup();
  const XWindowId page = ExpectPage(1, "the start without arguments");
  EXPECT_EQ(x_->WmClass(page).first, fs::path(KV_SETUP_PROGRAM).filename().string());
  EXPECT_THAT(WaitForIcon(page), UnorderedElementsAreArray(WindowIconSizes(KV_SETUP_ICON)));

  HostProcess product, uninstaller;
  StartInstalledCopy(product, KV_SAMPLE_PROGRAM, "kelvory.exe");
  const XWindowId productWindow = x_->WaitForWindow("Kelvory 1.0", "");
  ASSERT_NE(productWindow, 0u) << "the sample product showed no window";
  EXPECT_EQ(x_->WmClass(productWindow).first, "kelvory.exe");
  EXPECT_THAT(WaitForIcon(productWindow), UnorderedElementsAreArray(WindowIconSizes(KV_DRAWN_ICON)));

  // Beside no record, the uninstaller says that it cannot read one.
  StartInstalledCopy(uninstaller, KV_UNINSTALL_PROGRAM, "uninstall.exe");
  const XWindowId box = x_->WaitForWindow("Uninstaller", "");
  ASSERT_NE(box, 0u) << "the uninstaller showed no box";
  EXPECT_EQ(x_->WmClass(box).first, "uninstall.exe");
  EXPECT_THAT(WaitForIcon(box), UnorderedElementsAreArray(WindowIconSizes(KV_DRAWN_ICON)));
}

// Run as root beside a record that another user could have written, the uninstaller says in a box that
// the record is not protected, removes nothing and ends with -1.
TEST_F(ProgramWindows, AsRootTheUninstallerRefusesARecordAnotherUserCanChange) {
  if (geteuid() != 0) GTEST_SKIP() << "the record's protection is asked only of an administrator's run";
  const fs::path folder = temp_ / "installed";
  fs::create_directories(folder);
  std::ofstream(folder / "uninstall.dat") << "any record";
  std::ofstream(folder / "kelvory.exe") << "installed";
  fs::permissions(folder / "uninstall.dat", fs::perms::others_write, fs::perm_options::add);
  HostProcess uninstaller;
  StartInstalledCopy(uninstaller, KV_UNINSTALL_PROGRAM, "uninstall.exe");
  const XWindowId box = x_->WaitForWindow("Kelvory uninstaller", "");
  ASSERT_NE(box, 0u) << "the uninstaller showed no box\n" << Diagnostics();
  Press(box, {"Return"});
  ExpectExitCode(uninstaller, -1, "OK in the box about the record");
  EXPECT_TRUE(fs::exists(folder / "kelvory.exe"));
  EXPECT_TRUE(fs::exists(folder / "uninstall.dat"));
  EXPECT_NE(ReadHostText(temp_ / "uninstall.exe.log").find("is not protected: another user can change it"),
            std::string::npos)
      << ReadHostText(temp_ / "uninstall.exe.log");
}

// A page or box shown modally is transient for the form that showed it, so the window manager keeps it
// with that form and gives it no task bar entry of its own. A box made at run time takes its Width and
// Height as the outer size: the frame the window manager reports, else Windows 10's.
TEST_F(ProgramWindows, AModalFormBelongsToTheFormThatShowedItAndABoxFitsItsFrame) {
  const std::string destination = "C:\\Users\\" + UserName() + "\\AppData\\Local\\Kelvory";
  StartSetup();
  XWindowId w = ExpectPage(1, "the start without arguments");
  Press(w, {"alt+m"});
  const XWindowId language = ExpectPage(2, "\"Install for me only\" on the install-mode page");
  EXPECT_EQ(x_->TransientFor(language), 0u) << "the install-mode page that showed it is hidden";
  Press(language, {"alt+n"});
  const XWindowId licence = ExpectPage(3, "Next on the licence-language page");
  EXPECT_EQ(x_->TransientFor(licence), language);
  // The folder exists, so Next asks whether to use it.
  fs::create_directories(Host(destination));
  Press(licence, kAcceptAndReturnOnNext);
  const XWindowId folder = ExpectPage(4, "accepting the licence and Return on Next");
  EXPECT_EQ(x_->TransientFor(folder), licence);
  Press(folder, {"alt+n"});
  const XWindowId box = x_->WaitForWindow("Kelvory", "");
  ASSERT_NE(box, 0u) << "no question whether to use the existing folder\n" << Diagnostics();
  EXPECT_EQ(x_->TransientFor(box), folder);

  // 360 x 132 less Windows 10's frame (8 px sides and bottom, 31 px title bar), then less the frame the
  // window manager reports; a page keeps the client size its form file gives.
  EXPECT_EQ(x_->Size(box), std::make_pair(344, 93));
  x_->ReportFrameExtents(box, 4, 4, 24, 4);
  EXPECT_TRUE(WaitForSize(box, {352, 104}))
      << "the box did not take the reported frame: " << x_->Size(box).first << " x " << x_->Size(box).second;
  x_->ReportFrameExtents(folder, 4, 4, 24, 4);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(x_->Size(folder), std::make_pair(601, 430));

  // No has the focus; Return answers with it and the page stays.
  Press(box, {"Return"});
  EXPECT_TRUE(x_->WaitUntilGone("Kelvory", "")) << "Return did not answer the question";
  ExpectPage(4, "No (Return) on the question");
  Press(folder, {"alt+x"});
  ExpectExitCode(setup_, 0, "Exit on the destination page");
}

// The program hands its command line to Qt, so Qt's own options work: here -display without DISPLAY.
TEST_F(ProgramWindows, QtOptionsOnTheCommandLineReachQt) {
  std::vector<std::string> env = SetupEnvironment();
  std::erase_if(env, [](const std::string& v) { return v.rfind("DISPLAY=", 0) == 0; });
  setup_.Start({KV_SETUP_PROGRAM, "-display", xvfb_->Display()}, env, (temp_ / "setup.log").string());
  const XWindowId page = ExpectPage(1, "the start with -display and no DISPLAY");
  Press(page, {"alt+x"});
  ExpectExitCode(setup_, 0, "Exit on the install-mode page");
}
