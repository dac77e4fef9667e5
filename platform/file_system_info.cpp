#include "platform/file_system_info.h"

#include <stdlib.h>
#include <sys/statvfs.h>

#include <cctype>
#include <filesystem>
#include <memory>
#include <system_error>

#include "platform/mount_table.h"
#include "platform/path_call_stand_in.h"

namespace {

// The link names escape bytes as "\xHH" (udev's rule for spaces, slashes and
// non-printing bytes).
std::string UnescapeLabel(const std::string& name) {
  std::string out;
  for (size_t i = 0; i < name.size(); ++i) {
    // `i + 3 < size` makes sure all four bytes of an escape are there. For example, "My\x20Disk"
    // becomes "My Disk".
    if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x' &&
        std::isxdigit(static_cast<unsigned char>(name[i + 2])) &&
        std::isxdigit(static_cast<unsigned char>(name[i + 3]))) {
      out += static_cast<char>(std::stoi(name.substr(i + 2, 2), nullptr, 16));
      // Together with the loop's ++i, this steps past all four bytes of the escape.
      i += 3;
    } else {
      out += name[i];
    }
  }
  return out;
}

// The device a path names, with every link on the way resolved; empty when it
// does not exist.
std::string Resolved(const std::string& path) {
  std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
  return real ? std::string(real.get()) : std::string();
}

// A lone "/" is kept; "/mnt/usb//" becomes "/mnt/usb".
std::string WithoutTrailingSeparators(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace

bool FileSystemSpace(const CWString& path, uint64_t& freeBytes, uint64_t& totalBytes) {
  if (path.IsEmpty()) return false;
  const std::string systemPath = path.ToSystemPath();
  RunPathCallStandIn(systemPath);
  struct statvfs st {};
  if (::statvfs(systemPath.c_str(), &st) != 0) return false;
  // f_bavail counts only the blocks open to unprivileged users.
  freeBytes = static_cast<uint64_t>(st.f_bavail) * st.f_frsize;
  totalBytes = static_cast<uint64_t>(st.f_blocks) * st.f_frsize;
  return true;
}

CWString FileSystemLabelFrom(const CWString& mountPoint, std::string_view mountTable,
                             const std::string& byLabelFolder) {
  const std::string point = WithoutTrailingSeparators(mountPoint.ToSystemPath());
  // The last mount at a place is the one in force.
  std::string device;
  for (const MountEntry& e : ParseMountTable(mountTable))
    if (WithoutTrailingSeparators(e.point) == point) device = e.source;
  // A source that is not a path, such as "tmpfs", cannot match a by-label link, so no label is
  // returned.
  if (device.empty() || device[0] != '/') return CWString();
  device = Resolved(device);
  if (device.empty()) return CWString();
  std::error_code ec;
  // An unreadable folder, or an error partway through the scan, ends the search with no label.
  for (std::filesystem::directory_iterator it(byLabelFolder, ec), end; !ec && it != end; it.increment(ec)) {
    if (Resolved(it->path().string()) == device)
      return CWString::FromSystemPath(UnescapeLabel(it->path().filename().string()));
  }
  return CWString();
}

CWString FileSystemLabel(const CWString& mountPoint) {
  return FileSystemLabelFrom(mountPoint, ReadMountTable(), "/dev/disk/by-label");
}
