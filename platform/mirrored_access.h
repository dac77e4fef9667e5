#pragma once
// GiveAccessOf: the access a new file or folder made after a model (a result
// after its source, a backup copy after its original, a folder of a result or
// backup tree after the folder it mirrors) gives other users, which is never
// more than the model gives them. Its group is the model's where the process
// may give it that group (root, or a member of it), as cp -p gives it, so
// that a team keeps what it had; where it stays in another group (the user's
// own, or that of a set-group-ID folder above), that group gets no more than
// the model gives all others. An access ACL of the model goes with it where
// the group does; one the new entry took from a default ACL of its folder is
// no grant of the model's and goes. Any thread; the descriptors are the
// caller's.
#include <sys/stat.h>

#include <functional>
#include <optional>
#include <string>

#include "platform/folder_chain.h"

// The model's access ACL as the system keeps it (the value of the extended
// attribute "system.posix_acl_access"), empty where it has none beyond its
// permission bits (or its file system keeps none); nothing where it cannot be
// read. Asked only where it matters.
using AccessList = std::optional<std::string>;
using AccessListOf = std::function<AccessList()>;

// The access ACL of the entry `name` in `folder` itself (a link there is not
// followed), of the entry at `path` (its folders reached as OpenFolderOf
// reaches them), and of the folder `folder`.
AccessList AccessListIn(const OpenedFolder& folder, const std::string& name);
AccessList AccessListAt(const std::string& path);
AccessList AccessListOfFolder(const OpenedFolder& folder);

// Whom a new entry takes from its model beside the group.
inline constexpr int kKeepOwner = 0;        // its maker stays its owner (a folder made in the trees)
inline constexpr int kTakeModelsOwner = 1;  // the model's owner where the process may give it (root)

// Gives the entry open as `fd` (a file or folder this process has just made,
// no more open to others than its permission bits say) the permission bits
// `bits` (07777, the model's own or what the caller derives from them) with
// the group rule above: where it ends up in the model's group, that group
// gets the group bits of `bits`, and the model's ACL from `aclOf` where it has
// one that the system takes (else the group bits are cut as for another
// group); in another group, the group bits are cut to the bits `bits` gives
// all others. Special bits stay where the system lets them. `aclOf` is asked
// only where the group bits give more than the others' bits; a null one
// stands for a model known to have none. False when the bits could not be
// set.
bool GiveAccessOf(int fd, const struct stat& model, mode_t bits, const AccessListOf& aclOf, int owner);

// The process's umask, read without changing it (changing it to read it
// would race with other threads making files); 077 where it cannot be read.
mode_t CurrentUmask();
