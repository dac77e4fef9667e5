#pragma once
// Running a program of the system from a test (mkfs, losetup, a FUSE driver),
// with its output kept, and finding one on the PATH: the tests that mount a
// real file system where the machine allows use them.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "test_support.h"

extern char** environ;

namespace qzu_test {

// A program that ran and what it said.
struct Ran {
  int status = -1;
  std::string output;
};

// Runs `argv` (a program on the PATH first) with its output and errors in one
// text, which goes through a file beside `scratch`: a daemon the program
// leaves (a FUSE driver does) keeps what it was given open, so a pipe would
// never end.
inline Ran RunProgram(const std::vector<std::string>& argv, const std::filesystem::path& scratch) {
  Ran ran;
  const std::filesystem::path output = scratch.string() + ".out";
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = -1;
  const bool started = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  if (!started) return ran;
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  ran.output = ReadFileText(output);
  std::filesystem::remove(output);
  return ran;
}

// Whether `program` is in one of the system's program folders.
inline bool OnPath(const char* program) {
  for (const char* folder : {"/usr/sbin", "/sbin", "/usr/bin", "/bin"})
    if (::access((std::string(folder) + "/" + program).c_str(), X_OK) == 0) return true;
  return false;
}

}  // namespace qzu_test
