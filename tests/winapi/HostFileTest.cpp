#include "winapi/HostFile.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <string>
#include <thread>

#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

class HostFile : public ::testing::Test {
 protected:
  void TearDown() override { UseNamedTemporaries(false); }

  // Every name in the folder but the target's.
  std::vector<std::string> Others() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder_)) {
      if (e.path().filename() != "state.bin") names.push_back(e.path().filename().string());
    }
    return names;
  }

  static std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // One generation of the file: 256 KiB of one letter, so a mix of two generations or a cut shows.
  static std::string Generation(int n) { return std::string(256 * 1024, static_cast<char>('a' + n % 26)); }

  static bool Whole(const std::string& content) {
    return content.size() == 256 * 1024 && content.find_first_not_of(content[0]) == std::string::npos;
  }

  // Writers killed at random moments in the middle of their writes; returns the kills done. The file has a
  // first generation before them, so each kill is checked against a file that must still be whole, however
  // slow the machine is and whether or not any writer got to finish.
  int KillWriters(int kills) {
    const std::string target = (folder_ / "state.bin").string();
    const std::string first = Generation(0);
    EXPECT_EQ(WriteHostFile(target, [&](int fd) { return WriteAll(fd, first.data(), first.size()); }), 0);
    std::mt19937 random(12345);
    for (int k = 0; k < kills; ++k) {
      const pid_t child = fork();
      if (child == 0) {
        for (int n = 0;; ++n) {
          const std::string content = Generation(n);
          WriteHostFile(target, [&](int fd) {
            // In pieces, so that the kill often lands inside a write.
            for (std::size_t at = 0; at < content.size(); at += 4096) {
              if (const int error = WriteAll(fd, content.data() + at, 4096)) return error;
            }
            return 0;
          });
        }
      }
      EXPECT_GT(child, 0);
      std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
      kill(child, SIGKILL);
      int status = 0;
      waitpid(child, &status, 0);
      const std::string content = Read(target);
      EXPECT_TRUE(Whole(content)) << "after kill " << k << ": " << content.size();
    }
    return kills;
  }

  // One writer killed while it is surely inside its write: it has written part of the file and waits.
  void KillAWriterInsideItsWrite() {
    const std::string target = (folder_ / "state.bin").string();
    int inside[2];
    ASSERT_EQ(pipe(inside), 0);
    const pid_t child = fork();
    if (child == 0) {
      close(inside[0]);
      WriteHostFile(target, [&](int fd) {
        WriteAll(fd, "part", 4);
        const char ready = 1;
        (void)write(inside[1], &ready, 1);
        pause();
        return 0;
      });
      _exit(0);
    }
    ASSERT_GT(child, 0);
    close(inside[1]);
    char ready = 0;
    EXPECT_EQ(read(inside[0], &ready, 1), 1);
    close(inside[0]);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
  }

  TempFolder temp_;
  const fs::path folder_ = temp_.Host();
};

TEST_F(HostFile, WritesReplaceWholeAndLeaveNothingBeside) {
  const std::string target = (folder_ / "state.bin").string();
  for (int n = 0; n < 3; ++n) {
    const std::string content = Generation(n);
    ASSERT_EQ(WriteHostFile(target, [&](int fd) { return WriteAll(fd, content.data(), content.size()); }), 0);
    EXPECT_EQ(Read(target), content);
  }
  // A writer that fails keeps the old file.
  EXPECT_EQ(WriteHostFile(target, [](int) { return ENOSPC; }), ENOSPC);
  EXPECT_EQ(Read(target), Generation(2));
  EXPECT_TRUE(Others().empty());
  // A program gets the run bit; a folder is not written over.
  const std::string program = (folder_ / "tool.EXE").string();
  ASSERT_EQ(WriteHostFile(program, [](int fd) { return WriteAll(fd, "x", 1); }), 0);
  EXPECT_NE(fs::status(program).permissions() & fs::perms::owner_exec, fs::perms::none);
  fs::create_directory(folder_ / "taken");
  EXPECT_NE(WriteHostFile((folder_ / "taken").string(), [](int fd) { return WriteAll(fd, "x", 1); }), 0);
  EXPECT_TRUE(fs::is_directory(folder_ / "taken"));
}

// Writers killed mid-write: the target is always one whole generation, and no temporary stays behind. An
// unnamed temporary goes with its writer; a replacement has a name only between its link and the rename
// over the target, a moment a kill can still hit (on a busy machine the writer may wait there a while).
// Each writer sweeps what dead ones left, so at most the last writer's can stay, until the next write.
TEST_F(HostFile, KilledWritersLeaveTheFileWholeAndNoTemporaries) {
  const int kills = KillWriters(200);
  EXPECT_TRUE(fs::exists(folder_ / "state.bin"));
  const std::vector<std::string> orphans = Others();
  std::cout << "unnamed temporaries: " << kills << " kills, " << orphans.size()
            << " files left beside the target\n";
  EXPECT_LE(orphans.size(), 1u) << orphans.front();
  const std::string target = (folder_ / "state.bin").string();
  ASSERT_EQ(WriteHostFile(target, [](int fd) { return WriteAll(fd, "done", 4); }), 0);
  const std::vector<std::string> left = Others();
  EXPECT_TRUE(left.empty()) << left.front();
}

// Where the file system has no unnamed files, killed writers leave named temporaries; the next write in
// the folder removes those of writers that no longer run, and only those.
TEST_F(HostFile, WithNamedTemporariesTheNextWriteRemovesThoseOfDeadWriters) {
  UseNamedTemporaries(true);
  const int kills = KillWriters(100) + 1;
  // Random kills may all miss the window in which the temporary has a name; this one does not.
  KillAWriterInsideItsWrite();
  const std::size_t orphans = Others().size();
  // A temporary of a writer that still runs (this process) and a file that only looks like one stay.
  const std::string live = ".state.bin.~kv" + std::to_string(getpid()) + "-999";
  std::ofstream(folder_ / live) << "x";
  std::ofstream(folder_ / "notes.~kv12-x") << "x";
  const std::string target = (folder_ / "state.bin").string();
  ASSERT_EQ(WriteHostFile(target, [](int fd) { return WriteAll(fd, "done", 4); }), 0);
  std::vector<std::string> left = Others();
  std::sort(left.begin(), left.end());
  std::cout << "named temporaries: " << kills << " kills, " << orphans << " left, " << left.size() - 2
            << " after the next write\n";
  EXPECT_GT(orphans, 0u) << "the writer killed inside its write left no temporary";
  EXPECT_EQ(left, (std::vector<std::string>{live, "notes.~kv12-x"}));
  EXPECT_EQ(Read(target), "done");
}

// Two holders of the lock exclude each other (each lock is its own open folder, as in two processes), and
// the lock leaves no file behind.
TEST_F(HostFile, TheFolderLockIsExclusiveAndLeavesNoFile) {
  const std::string folder = folder_.string();
  auto held = std::make_unique<HostFolderLock>(folder);
  ASSERT_EQ(held->Error(), 0);
  std::atomic<bool> taken{false};
  std::thread other([&] {
    HostFolderLock lock(folder);
    taken = lock.Error() == 0;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(taken);
  held.reset();
  other.join();
  EXPECT_TRUE(taken);
  EXPECT_TRUE(Others().empty());
}

}  // namespace
