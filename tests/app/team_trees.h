#pragma once
// Team trees for the access tests of the conversion core: the users and
// groups of a team (numbers no one else on the machine has), a conversion
// made as one of them in a child process, and what the others may then do
// with what it wrote, each tried in a child process of their own. Run as
// root; where the process may not become another user, the tests skip
// themselves.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/batch_tree_refusal.h"
#include "app/conversion_core.h"
#include "conversion_fakes.h"
#include "test_support.h"

namespace qzu_team {

namespace fs = std::filesystem;

inline constexpr unsigned kTeam = 23456;          // a group the users below share
inline constexpr unsigned kMember = 23457;        // a member of the team who converts nothing
inline constexpr unsigned kNamed = 23458;         // a user that an ACL names, in no group of the tree
inline constexpr unsigned kConverter = 23459;     // a member of the team who is not root and converts
inline constexpr unsigned kSecret = 23460;        // a group no one above is in
inline constexpr unsigned kSecretMember = 23461;  // its one member

inline std::vector<unsigned> GroupsOf(unsigned uid) {
  if (uid == kMember || uid == kConverter) return {kTeam};
  if (uid == kSecretMember) return {kSecret};
  return {};
}

// Converts `file` below the batch root `root` from GBK to UTF-8; "1" when it
// was converted.
inline std::string ConvertIn(const fs::path& root, const fs::path& file, bool newLocation, bool deleteOriginal) {
  qzu_test::CoreRig rig;
  rig.batchRoot = CWString::FromSystemPath(root.string());
  rig.options.outputCharsetIndex = 2;
  rig.options.stripBom = true;
  rig.options.saveToNewLocation = newLocation;
  rig.options.deleteOriginal = deleteOriginal;
  CWString text, result;
  rig.core.ConvertOne(result, CWString::FromSystemPath(file.string()), 1, 1, text, false);
  return result.ToSystemPath();
}

// `check` in a child process that runs as `uid` with its groups; empty when
// all was well, else what went wrong; nothing where the process may not
// become another user.
inline std::optional<std::string> AsUser(unsigned uid, const std::function<std::string()>& check) {
  return qzu_test::RunAsUser(uid, check, GroupsOf(uid));
}

// ConvertIn in a child process that runs as `uid`.
inline std::optional<std::string> ConvertAs(unsigned uid, const fs::path& root, const fs::path& file, bool newLocation,
                                            bool deleteOriginal) {
  return AsUser(uid, [&] {
    const std::string result = ConvertIn(root, file, newLocation, deleteOriginal);
    return result == "1" ? std::string() : "the conversion gave \"" + result + "\"";
  });
}

// As `uid`: the check before the first file of a batch over `w`, which must
// name the folder `refused` as one the batch may not write into, then
// ConvertIn of `file`, which must give `result`; empty when both did, else
// what went wrong; nothing where the process may not become another user.
inline std::optional<std::string> RefusedThenConvertedAs(unsigned uid, const fs::path& w, const fs::path& refused,
                                                         const fs::path& file, bool newLocation, bool deleteOriginal,
                                                         const std::string& result) {
  return AsUser(uid, [&] {
    std::string wrong;
    const rg_Ombrine_app::RefusedTreeEntry found =
        rg_Ombrine_app::RefusedInBatchTrees(CWString::FromSystemPath(w.string()));
    if (found.refusal != rg_Ombrine_app::TreeRefusal::kOthersFolder ||
        found.path != CWString::FromSystemPath(refused.string()))
      wrong += "the check before the first file named \"" + found.path.ToSystemPath() + "\"; ";
    const std::string converted = ConvertIn(w, file, newLocation, deleteOriginal);
    if (converted != result) wrong += "the conversion gave \"" + converted + "\"";
    return wrong;
  });
}

inline void GiveTo(const fs::path& p, unsigned uid, unsigned gid, mode_t mode) {
  ASSERT_EQ(::chown(p.c_str(), uid, gid), 0) << p;
  ASSERT_EQ(::chmod(p.c_str(), mode), 0) << p;
}

inline bool SetFacl(const std::string& arguments, const fs::path& p) {
  return std::system(("setfacl " + arguments + " '" + p.string() + "' 2>/dev/null").c_str()) == 0;
}

// The permission bits of `p` itself in octal ("0644"), "none" where nothing
// is there.
inline std::string ModeText(const fs::path& p) { return qzu_test::OctalModeOf(p); }

// A user's or group's number as setfacl takes it.
inline std::string IdText(unsigned id) { return std::to_string(id); }

enum class Try { kRead, kWrite, kRemove, kList, kEnter, kRename };

// What another user tries on a path below the batch root: to read (a file's
// bytes, a folder's names), to open a file for writing, to remove, to list a
// folder's names, to enter a folder, or to rename an entry within its folder
// (and back).
struct Attempt {
  unsigned uid;
  Try what;
  const char* path;
};

inline std::string AttemptText(const Attempt& a) {
  const char* verbs[] = {" read ", " wrote ", " removed ", " listed ", " entered ", " renamed "};
  return std::to_string(a.uid) + verbs[static_cast<int>(a.what)] + a.path + "\n";
}

// Whether the attempt `a` on `p` goes through, as the user who makes it.
inline bool AttemptGoesThrough(const Attempt& a, const fs::path& p) {
  switch (a.what) {
    case Try::kRemove:
      return ::unlink(p.c_str()) == 0;
    case Try::kList: {
      DIR* listed = ::opendir(p.c_str());
      const bool done = listed && ::readdir(listed) != nullptr;
      if (listed) ::closedir(listed);
      return done;
    }
    case Try::kEnter:
      return ::chdir(p.c_str()) == 0;
    case Try::kRename: {
      const std::string moved = p.string() + ".moved";
      if (::rename(p.c_str(), moved.c_str()) != 0) return false;
      ::rename(moved.c_str(), p.c_str());
      return true;
    }
    case Try::kRead:
    case Try::kWrite:
      break;
  }
  const int fd = ::open(p.c_str(), a.what == Try::kRead ? O_RDONLY : O_WRONLY);
  if (fd >= 0) ::close(fd);
  return fd >= 0;
}

// The attempts that went through, as the users tried them in child
// processes of their own; empty where all were refused.
inline std::string AttemptsMade(const fs::path& root, const std::vector<Attempt>& attempts) {
  std::string made;
  for (const Attempt& a : attempts) {
    const fs::path p = root / fs::u8path(a.path);
    const std::optional<std::string> said =
        AsUser(a.uid, [&] { return AttemptGoesThrough(a, p) ? std::string("done") : std::string(); });
    if (!said) return "(the test may not become another user)";
    if (!said->empty()) made += AttemptText(a);
  }
  return made;
}

// Every attempt of `allowed`, as AttemptsMade lists those that went through.
inline std::string AllMade(const std::vector<Attempt>& allowed) {
  std::string all;
  for (const Attempt& a : allowed) all += AttemptText(a);
  return all;
}

}  // namespace qzu_team
