#pragma once
// Small helpers shared by the test programs.
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "common/mem.h"

class CQzuObject;

namespace qzu_test {

// A folder under the system temporary folder, removed with everything in it
// when the object goes out of scope.
class TempDir {
 public:
  TempDir();
  // The same under `base` instead of the system temporary folder.
  explicit TempDir(const std::filesystem::path& base);
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::string str() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

// Bytes from a hexadecimal text; blanks between the digits are ignored.
std::vector<uint8_t> Hex(const std::string& hex);
// The same bytes in a string.
inline std::string BytesOfHex(const std::string& hex) {
  const std::vector<uint8_t> b = Hex(hex);
  return std::string(b.begin(), b.end());
}
// "中文" in GBK and in UTF-8.
inline const std::string kChineseInGbk = "\xD6\xD0\xCE\xC4";
inline const std::string kChineseInUtf8 = "\xE4\xB8\xAD\xE6\x96\x87";
// Upper-case hexadecimal of bytes, one blank between bytes.
std::string ToHex(const uint8_t* data, size_t size);
inline std::string ToHex(const std::vector<uint8_t>& v) { return ToHex(v.data(), v.size()); }
inline std::string ToHex(const CQzuMem& m) { return ToHex(m.GetData(), m.GetSize()); }
// The bytes an object writes to a stream, in hexadecimal as above.
std::string StreamHex(const CQzuObject& object);

// A buffer holding the bytes of a string, a buffer from hexadecimal text, and
// a buffer's bytes as a vector (which GoogleTest prints when they differ).
inline CQzuMem Mem(std::string_view bytes) { return CQzuMem(bytes.data(), bytes.size()); }
inline CQzuMem MemFromHex(const std::string& hex) {
  const std::vector<uint8_t> bytes = Hex(hex);
  return CQzuMem(bytes.data(), bytes.size());
}
inline std::vector<uint8_t> BytesOf(const CQzuMem& m) {
  return std::vector<uint8_t>(m.GetData(), m.GetData() + m.GetSize());
}

// 300 random bytes, none of them zero but one after the first two (those
// would name UTF-16 by their place): the next of `rng`'s sequence.
inline std::string RandomBytesWithOneZero(std::mt19937& rng) {
  std::string bytes(300, '\0');
  for (char& b : bytes) b = static_cast<char>(1 + rng() % 255);
  bytes[2 + rng() % 298] = '\0';
  return bytes;
}

// The units of a text as UTF-16 bytes without a mark, in either byte order.
inline std::string Utf16Bytes(std::u16string_view text, bool littleEndian) {
  std::string out;
  for (const char16_t u : text) {
    const char low = static_cast<char>(u & 0xFF), high = static_cast<char>(u >> 8);
    out += littleEndian ? low : high;
    out += littleEndian ? high : low;
  }
  return out;
}

void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);
std::vector<uint8_t> ReadFile(const std::filesystem::path& path);
// The same with the bytes in a string.
void WriteFileText(const std::filesystem::path& path, const std::string& bytes);
std::string ReadFileText(const std::filesystem::path& path);
// Every entry below `root` by its relative path, each file with its bytes and
// each folder with "/"; empty when `root` is not there.
std::map<std::string, std::string> EntriesBelow(const std::filesystem::path& root);
// The path of the file open as `fd`, as the system names it (a file without
// a name ends in " (deleted)"); empty when it cannot tell.
std::string PathOfDescriptor(int fd);
// Permission bits as chmod writes them ("0644", special bits included), and
// those of the entry at `path` itself (a link is not followed), "none" where
// nothing is there.
std::string OctalBits(unsigned bits);
std::string OctalModeOf(const std::filesystem::path& path);

// Polls `condition` without pumping events until it holds or `ms` pass;
// returns the condition. For waits on other threads, never a bare sleep.
bool WaitFor(const std::function<bool()>& condition, int ms = 5000);

// Makes a named pipe at `fifo` and runs `read`, which is meant to read it, on
// another thread; true when `read` came back within ten seconds. A reader that
// still waits for a writer then is let go, so that a failing test ends.
bool ReturnsWithoutAWriter(const std::filesystem::path& fifo, const std::function<void()>& read);

// Whether a shared library whose path contains `name` is loaded in this
// process.
bool LibraryLoaded(const std::string& name);

// The process's umask is `mask` for as long as this lives.
class ScopedUmask {
 public:
  explicit ScopedUmask(mode_t mask) : m_old(::umask(mask)) {}
  ~ScopedUmask() { ::umask(m_old); }
  ScopedUmask(const ScopedUmask&) = delete;
  ScopedUmask& operator=(const ScopedUmask&) = delete;

 private:
  mode_t m_old;
};

// The environment variable `name` holds `value` for as long as this lives;
// then what it held before, or nothing where it was not set.
class ScopedEnvironment {
 public:
  ScopedEnvironment(const char* name, const std::string& value);
  ~ScopedEnvironment();
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  std::string m_name;
  std::optional<std::string> m_old;
};

// Links planted by someone else: a folder anyone may write (mode 1777, as
// /tmp is) made at `path`, and entries given to nobody (uid and gid 65534),
// a link itself and not what it names. False where the process may not give
// files away (it is not root): the test then skips itself.
void MakeSharedFolder(const std::filesystem::path& path);
bool GiveToNobody(const std::filesystem::path& path);
// A link at `link` to `target` that nobody made.
bool PlantLink(const std::filesystem::path& target, const std::filesystem::path& link);

// Sets or lifts an attribute that keeps the file or folder at `path` as it
// is (FS_IMMUTABLE_FL or FS_APPEND_FL, chattr +i or +a), as only an
// administrator may. False where the file system or the process may not:
// the test then skips itself.
bool SetFixingFlag(const std::filesystem::path& path, int flag, bool on);
// Lifts both from `path` and everything below it (links aside), so that a
// temporary folder holding them can go.
void LiftFixingFlagsBelow(const std::filesystem::path& path);

// The user nobody, and another user who owns nothing on the system.
inline constexpr unsigned kNobody = 65534;
inline constexpr unsigned kSomeoneElse = 12345;
// Runs `check` in a child process that runs as the user `uid` (and group of
// that number, and the supplementary `groups`), and returns what it answered
// (empty when all was well, else what went wrong). Nothing where the process
// may not become that user (it is not root): the test then skips itself.
std::optional<std::string> RunAsUser(unsigned uid, const std::function<std::string()>& check,
                                     const std::vector<unsigned>& groups = {});

}  // namespace qzu_test
