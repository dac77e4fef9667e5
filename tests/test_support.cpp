// The shared test helpers of test_support.h and the printer of text_printer.h.
#include "test_support.h"

#include <fcntl.h>
#include <link.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <gtest/gtest.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <chrono>
#include <cstdio>
#include <ostream>
#include <cstdlib>
#include <fstream>
#include <future>
#include <iterator>
#include <stdexcept>
#include <thread>

#include "common/object.h"
#include "common/stream.h"
#include "common/utf.h"
#include "common/wstring.h"
#include "text_printer.h"

namespace qzu_test {

TempDir::TempDir() : TempDir(std::filesystem::temp_directory_path()) {}

TempDir::TempDir(const std::filesystem::path& base) {
  // mkdtemp replaces the six X's in place, so the pattern string is also the buffer that receives
  // the final folder name.
  std::string pattern = (base / "qzu_test_XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  // The error_code overload keeps the destructor from throwing; entries that cannot be removed are
  // left behind without notice.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

// Digits pair up in order whatever lies between them, so "0 1" and "01" both give 0x01; any other
// character is skipped and a lone trailing digit is dropped, e.g. "A1B" gives {0xA1}.
std::vector<uint8_t> Hex(const std::string& hex) {
  std::vector<uint8_t> out;
  int high = -1;
  for (char c : hex) {
    int v;
    if (c >= '0' && c <= '9') v = c - '0';
    else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
    else continue;
    // `high` holds the first digit of a pair, -1 while none is pending: "7f" sets high to 7, then
    // pushes 7 * 16 + 15 = 127.
    if (high < 0) {
      high = v;
    } else {
      out.push_back(static_cast<uint8_t>(high * 16 + v));
      high = -1;
    }
  }
  return out;
}

std::string ToHex(const uint8_t* data, size_t size) {
  static const char digits[] = "0123456789ABCDEF";
  std::string s;
  for (size_t i = 0; i < size; ++i) {
    // A blank only before every byte but the first: {0x0A, 0xFF} gives "0A FF", and no bytes give
    // "".
    if (i) s += ' ';
    s += digits[data[i] >> 4];
    s += digits[data[i] & 15];
  }
  return s;
}

std::string StreamHex(const CQzuObject& object) {
  CQzuMemStream stream;
  object.SaveToStream(stream);
  return ToHex(stream.Buffer());
}

void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  // Creating the parent folders first lets a test write into a new subfolder of a TempDir;
  // create_directories throws when it cannot.
  std::filesystem::create_directories(path.parent_path());
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream f(path, std::ios::binary);
  // A file that cannot be opened leaves the stream failed, so both iterators are at the end and
  // the result is empty; the poem and word-list tests take empty to mean missing.
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

void WriteFileText(const std::filesystem::path& path, const std::string& bytes) {
  WriteFile(path, std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

std::string ReadFileText(const std::filesystem::path& path) {
  const std::vector<uint8_t> bytes = ReadFile(path);
  return std::string(bytes.begin(), bytes.end());
}

std::map<std::string, std::string> EntriesBelow(const std::filesystem::path& root) {
  std::map<std::string, std::string> entries;
  if (!std::filesystem::exists(root)) return entries;
  // directory_entry::is_regular_file follows links, so a link to a file maps to the target's
  // bytes, while folders, dangling links and other special entries map to "/".
  for (const auto& e : std::filesystem::recursive_directory_iterator(root))
    entries[std::filesystem::relative(e.path(), root).string()] = e.is_regular_file() ? ReadFileText(e.path()) : "/";
  return entries;
}

std::string PathOfDescriptor(int fd) {
  char path[PATH_MAX];
  // readlink writes no terminating zero, so `n` gives the length; the reserved byte keeps a
  // full-length result within the buffer, and -1 on failure gives an empty string.
  const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path - 1);
  return n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string();
}

std::string OctalBits(unsigned bits) {
  char text[16];
  // Masking with 07777 drops the file-type bits of an st_mode: 0100644 gives "0644", a sticky
  // shared folder gives "1777".
  std::snprintf(text, sizeof text, "%04o", bits & 07777);
  return text;
}

std::string OctalModeOf(const std::filesystem::path& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 ? OctalBits(st.st_mode) : "none";
}

bool WaitFor(const std::function<bool()>& condition, int ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  // The condition is tested before the clock, so one that already holds returns true even with
  // `ms` at 0.
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

bool ReturnsWithoutAWriter(const std::filesystem::path& fifo, const std::function<void()>& read) {
  if (::mkfifo(fifo.c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
  // The future of std::async blocks in its destructor until `read` returns; both exits below
  // return only once it is ready.
  auto reading = std::async(std::launch::async, read);
  if (reading.wait_for(std::chrono::seconds(10)) == std::future_status::ready) return true;
  // Opening the writing end lets a waiting open go on; it then reads the end
  // of the pipe at once. Opened without waiting, it fails while no reader has
  // the pipe open yet: try again until the reader is done.
  while (reading.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) {
    const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) ::close(fd);
  }
  return false;
}

bool LibraryLoaded(const std::string& name) {
  // A substring match: "libfoo" also finds "/usr/lib/libfoo.so.1". Returning 0 from the callback
  // keeps the walk going over every loaded object.
  struct Search {
    const std::string* name;
    bool found;
  } search{&name, false};
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        auto* s = static_cast<Search*>(data);
        if (info->dlpi_name && std::string(info->dlpi_name).find(*s->name) != std::string::npos) s->found = true;
        return 0;
      },
      &search);
  return search.found;
}

void MakeSharedFolder(const std::filesystem::path& path) {
  // mkdir's mode is reduced by the umask, so the bits are set afterwards; 01777 adds the sticky
  // bit so that only owners may remove entries.
  std::filesystem::create_directories(path);
  ::chmod(path.c_str(), 01777);
}

// lchown changes the link itself, not what it names; 65534 is the value of kNobody.
bool GiveToNobody(const std::filesystem::path& path) { return ::lchown(path.c_str(), 65534, 65534) == 0; }

bool PlantLink(const std::filesystem::path& target, const std::filesystem::path& link) {
  std::filesystem::create_symlink(target, link);
  return GiveToNobody(link);
}

bool SetFixingFlag(const std::filesystem::path& path, int flag, bool on) {
  // O_NOFOLLOW makes a link fail instead of flagging its target, and O_NONBLOCK keeps opening a
  // named pipe from waiting for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  int flags = 0;
  bool set = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (set) {
    // Reading the flags first keeps the file's other attributes: lifting FS_IMMUTABLE_FL |
    // FS_APPEND_FL clears both bits and nothing else.
    flags = on ? flags | flag : flags & ~flag;
    set = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  ::close(fd);
  return set;
}

void LiftFixingFlagsBelow(const std::filesystem::path& path) {
  std::error_code ec;
  // Links are neither changed nor followed, so the walk stays under `path`; with the error_code
  // overloads a failure ends that branch without throwing.
  if (std::filesystem::is_symlink(path, ec)) return;
  SetFixingFlag(path, FS_IMMUTABLE_FL | FS_APPEND_FL, false);
  if (!std::filesystem::is_directory(path, ec)) return;
  for (const auto& entry : std::filesystem::directory_iterator(path, ec)) LiftFixingFlagsBelow(entry.path());
}

ScopedEnvironment::ScopedEnvironment(const char* name, const std::string& value) : m_name(name) {
  // The old value is copied before setenv, which may invalidate the pointer getenv returned; an
  // unset variable leaves m_old empty, and the destructor then unsets it.
  if (const char* old = std::getenv(name)) m_old = old;
  ::setenv(name, value.c_str(), 1);
}

ScopedEnvironment::~ScopedEnvironment() {
  if (m_old) ::setenv(m_name.c_str(), m_old->c_str(), 1);
  else ::unsetenv(m_name.c_str());
}

std::optional<std::string> RunAsUser(unsigned uid, const std::function<std::string()>& check,
                                     const std::vector<unsigned>& groups) {
  // Only root may take another user's ids; nothing is returned so that the caller skips.
  if (::geteuid() != 0) return std::nullopt;
  int answer[2];
  if (::pipe(answer) != 0) return std::nullopt;
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(answer[0]);
    const auto id = static_cast<uid_t>(uid);
    const std::vector<gid_t> list(groups.begin(), groups.end());
    // Groups are dropped before the user id, because once it is no longer root the process may not
    // change them; exit code 3 is the one the parent turns into nothing.
    if (::setgroups(list.size(), list.data()) != 0 || ::setresgid(id, id, id) != 0 || ::setresuid(id, id, id) != 0)
      ::_exit(3);
    const std::string said = check();
    // write may take only part of the answer, so the loop goes on from where it stopped; exit code
    // 4 marks a failed write.
    for (size_t at = 0; at < said.size();) {
      const ssize_t n = ::write(answer[1], said.data() + at, said.size() - at);
      if (n <= 0) ::_exit(4);
      at += static_cast<size_t>(n);
    }
    ::_exit(0);
  }
  ::close(answer[1]);
  std::string said;
  char buffer[512];
  for (ssize_t n; (n = ::read(answer[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    said.append(buffer, static_cast<size_t>(n));
  }
  ::close(answer[0]);
  int status = 0;
  // When fork failed, both write ends are closed, so the read loop ends at once and nothing is
  // returned.
  if (child < 0 || ::waitpid(child, &status, 0) != child) return std::nullopt;
  if (WIFEXITED(status) && WEXITSTATUS(status) == 3) return std::nullopt;
  // A crash or exit 4 must not pass as an empty answer: a child killed after writing "x" yields
  // "x(the child process ended abnormally)".
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return said + "(the child process ended abnormally)";
  return said;
}

}  // namespace qzu_test

// GoogleTest calls this to show a CWString in failure messages: quoted UTF-8, with escapes for
// what would not print plainly.
void PrintTo(const CWString& text, std::ostream* os) {
  const std::u16string_view units = text.View();
  std::string out = "\"";
  const auto escape = [&out](const char* format, unsigned value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, format, value);
    out += buffer;
  };
  // Units are copied in runs, so a surrogate pair always reaches AppendUtf16ToUtf8 whole.
  size_t plain = 0;  // start of the run of units written as they are
  for (size_t i = 0; i < units.size(); ++i) {
    const char16_t c = units[i];
    // A high surrogate followed by a low one (D800-DBFF then DC00-DFFF) stays in the plain run,
    // and both units are stepped over.
    const bool pair = (c & 0xFC00) == 0xD800 && i + 1 < units.size() && (units[i + 1] & 0xFC00) == 0xDC00;
    if (pair) {
      ++i;
      continue;
    }
    const bool halfPair = (c & 0xF800) == 0xD800;
    if (!halfPair && c >= 0x20 && c != 0x7F && c != u'"' && c != u'\\') continue;
    // The run before the escaped unit goes out first, keeping the text in order.
    qzu::AppendUtf16ToUtf8(units.substr(plain, i - plain), out);
    plain = i + 1;
    switch (c) {
      case u'"': out += "\\\""; break;
      case u'\\': out += "\\\\"; break;
      case u'\r': out += "\\r"; break;
      case u'\n': out += "\\n"; break;
      case u'\t': out += "\\t"; break;
      default: escape(halfPair ? "\\u%04X" : "\\x%02X", c);
    }
  }
  // The last run, up to the end of the text.
  qzu::AppendUtf16ToUtf8(units.substr(plain), out);
  *os << out << '"';
}
