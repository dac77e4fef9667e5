#pragma once
// RamfsMount: a real file system that keeps no ACLs, mounted for a test.
// ramfs holds no extended attributes at all: reading or setting an access
// ACL there fails with ENOTSUP, as on any file system mounted without ACL
// support. It is mounted on a folder of the test's own and taken away when
// the object goes, whatever happened meanwhile. Only root may mount it;
// Skip() then says why it could not be.
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

namespace qzu_test {

class RamfsMount {
 public:
  // Mounts at `point` (made where missing); its root gets the mode `mode`
  // and the process's owner and group.
  explicit RamfsMount(const std::filesystem::path& point, mode_t mode = 0755) : m_point(point) {
    std::filesystem::create_directories(point);
    char options[32];
    std::snprintf(options, sizeof options, "mode=%o", static_cast<unsigned>(mode));
    if (::mount("none", point.c_str(), "ramfs", 0, options) == 0)
      m_mounted = true;
    else
      m_skip = std::string("ramfs cannot be mounted here: ") + std::strerror(errno);
  }
  ~RamfsMount() {
    if (m_mounted && ::umount2(m_point.c_str(), 0) != 0) ::umount2(m_point.c_str(), MNT_DETACH);
  }
  RamfsMount(const RamfsMount&) = delete;
  RamfsMount& operator=(const RamfsMount&) = delete;

  bool Mounted() const { return m_mounted; }
  const std::string& Skip() const { return m_skip; }
  const std::filesystem::path& Point() const { return m_point; }

 private:
  std::filesystem::path m_point;
  bool m_mounted = false;
  std::string m_skip;
};

}  // namespace qzu_test
