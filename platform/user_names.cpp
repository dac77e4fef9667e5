#include "platform/user_names.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

std::string UserNameOf(uid_t uid) {
  const long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(suggested > 0 ? static_cast<size_t>(suggested) : 1024);
  // A record longer than the system suggests (long lists of fields from a
  // directory service) asks for a larger buffer.
  for (;;) {
    struct passwd entry {};
    struct passwd* found = nullptr;
    const int failed = ::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found);
    if (failed == ERANGE && buffer.size() < (1u << 20)) {
      buffer.resize(buffer.size() * 2);
      continue;
    }
    if (failed != 0 || found == nullptr || found->pw_name == nullptr) return std::string();
    return found->pw_name;
  }
}
