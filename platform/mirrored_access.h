#pragma once
// GiveAccessOf: the access a new file or folder made after a model (a result
// after its source, a backup copy after its original, a folder of a result or
// backup tree after the folder it mirrors) gives other users, which is never
// more than the model gives them, at any moment. Its group is the model's
// where the process may give it that group (root, or a member of it), as
// cp -p gives it, so that a team keeps what it had; there an access ACL of
// the model goes with it, whatever it gives or takes away. Where the ACL does
// not go (the entry stays in another group, the user's own or that of a
// set-group-ID folder above; the file system refuses it; it could not be
// read), neither the entry's group nor everyone else gets more than every
// entry of the model gives: the model's group then counts among the others,
// and so do the users and groups its ACL names. An ACL the new entry took
// from a default ACL of its folder is no grant of the model's and goes.
//
// MayFillAsMirror: whether a folder of a result or backup tree that is there
// already may receive files, by the same measure. Any thread; the
// descriptors are the caller's.
#include <sys/stat.h>

#include <functional>
#include <optional>
#include <string>

#include "platform/folder_chain.h"

// The model's access ACL as the system keeps it (the value of the extended
// attribute "system.posix_acl_access": a 4-byte version, 2, then 8-byte
// entries of a 16-bit tag, 16-bit permissions and 32-bit id, little-endian),
// empty where it has none beyond its permission bits (or its file system
// keeps none); nothing where it cannot be read.
using AccessList = std::optional<std::string>;
// Where a model's ACL is read, once for each entry made after it; a null one
// stands for a model known to have none.
using AccessListOf = std::function<AccessList()>;

// The access ACL of the entry `name` in `folder` itself (a link there is not
// followed), of the entry at `path` (its folders reached as OpenFolderOf
// reaches them), of the folder `folder`, and of the file open as `fd`.
AccessList AccessListIn(const OpenedFolder& folder, const std::string& name);
AccessList AccessListAt(const std::string& path);
AccessList AccessListOfFolder(const OpenedFolder& folder);
AccessList AccessListOfOpenFile(int fd);

// The permission bits `bits` (07777) of a model whose access ACL is `acl`,
// with the group's and the others' bits cut to what every entry of the model
// gives (its owning group and named users and groups through the mask, and
// its others; nothing where the ACL could not be read): what a new entry
// gets where the model's ACL does not go with it. A file made after the model
// starts with no more than these, before it is given the rest.
mode_t LeastOpenBitsOf(mode_t bits, const AccessList& acl);

// Whom a new entry takes from its model beside the group.
inline constexpr int kKeepOwner = 0;        // its maker stays its owner (a folder made in the trees)
inline constexpr int kTakeModelsOwner = 1;  // the model's owner where the process may give it (root)

// Gives the entry open as `fd` (a file or folder this process has just made,
// no more open to anyone than LeastOpenBitsOf gives) the permission bits
// `bits` (07777, the model's own or what the caller derives from them) with
// the rule above: where it ends up in the model's group, that group gets the
// group bits of `bits`, and the model's ACL `acl`, where it has one, is set
// in one step with the owner's, mask and others' entries of `bits`; where the
// ACL does not go, the bits of LeastOpenBitsOf. Special bits stay where the
// system lets them. False when the bits could not be set.
bool GiveAccessOf(int fd, const struct stat& model, mode_t bits, const AccessList& acl, int owner);

// A folder of a result or backup tree that is there already, held as
// `folder` with the status `status`, mirroring the folder at `mirroredPath`
// (reached as OpenFolder reaches it): the user's own (the effective user)
// receives files; another user's only where that user owns the mirrored
// folder (who may then do anything with what it holds anyway), and where it
// gives nobody else more than the mirrored folder's own access does (its
// permission bits, not cut by the umask, and its ACL): no bit of its group
// or others beyond what those users got there, no sticky bit dropped where
// others may write, and an ACL only with the mirrored folder's group and
// entries, none of them more open. A mirrored folder that is missing, or an
// ACL that cannot be read, gives no right. Whether it may receive files.
bool MayFillAsMirror(const OpenedFolder& folder, const struct stat& status, const std::string& mirroredPath);

// The process's umask, read without changing it (changing it to read it
// would race with other threads making files); 077 where it cannot be read.
mode_t CurrentUmask();

// For tests: `hook`, when set, runs with the entry's descriptor just after
// GiveAccessOf has set a model's ACL on it, before anything else is done to
// it. Set it while no entry is being given access; an empty function ends it.
void SetAfterAccessListSetForTests(std::function<void(int fd)> hook);
