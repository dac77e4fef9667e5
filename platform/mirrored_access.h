#pragma once
// GiveAccessOf: the access a new file or folder made after a model (a result
// after its source, a backup copy after its original, a folder of a result or
// backup tree after the folder it mirrors) gives other users, which is never
// more than the model gives them, at any moment, as the kernel grants access
// (AccessGranted, platform/entry_access.h). Its group is the model's where
// the process may give it that group (root, or a member of it), as cp -p
// gives it, so that a team keeps what it had; there an access ACL of the
// model goes with it, whatever it gives or takes away. Where the ACL does
// not go (the entry stays in another group, the user's own or that of a
// set-group-ID folder above; the file system refuses it; it could not be
// read), neither the entry's group nor everyone else gets more than every
// user but the model's owner gets there: the model's group then counts among
// the others, and so do the users and groups its ACL names. An ACL the new
// entry took from a default ACL of its folder is no grant of the model's and
// goes.
//
// MayFillAsMirror: whether a folder of a result or backup tree that is there
// already may receive files, by the same measure; the user's own is first
// narrowed to give nobody more, as rsync -a sets a folder that is there
// already from its source. Any thread; the descriptors are the caller's.
#include <sys/stat.h>

#include <functional>
#include <optional>
#include <string>

#include "platform/access_list_value.h"
#include "platform/folder_chain.h"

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
// with the group's and the others' bits cut to what every user but the
// model's owner may do with it (LeastGrantedBy: its owning group and named
// users and groups through the mask where the ACL counts, and its others;
// nothing where the ACL could not be read): what a new entry gets where the
// model's ACL does not go with it. A file made after the model starts with
// no more than these, before it is given the rest.
mode_t LeastOpenBitsOf(mode_t bits, const AccessList& acl);

// Whom a new entry takes from its model beside the group.
inline constexpr int kKeepOwner = 0;        // its maker stays its owner (a folder made in the trees)
inline constexpr int kTakeModelsOwner = 1;  // the model's owner where the process may give it (root)

// Gives the entry open as `fd` (a file or folder this process has just made,
// no more open to anyone than LeastOpenBitsOf gives) the permission bits
// `bits` (07777, the model's own or what the caller derives from them, such
// as a folder's less the umask) with the rule above: where it ends up in the
// model's group, that group gets the group bits of `bits`, and the model's
// ACL `acl`, where it has one, is set in one step with the owner's, mask and
// others' entries of `bits`; where the ACL does not go, the bits of
// LeastOpenBitsOf. Special bits stay where the system lets them.
//
// What the carried ACL gives is judged against the model as it is
// (GivesNobodyMore). Where `bits` would leave the mask empty (a model's mask
// that grants only what the umask takes away), the kernel would read no ACL,
// and the users and groups it names, some of them kept out, would get the
// others' bits: the model's own mask stays instead. That gives each of them
// what the model gives, and everyone else what `bits` give, which is the
// nearest to the model's access that gives nobody more; narrowing the
// others' bits to what the named entries give would take from all the
// others what they had. Whatever would still give somebody more is narrowed
// (NarrowedToGiveNobodyMore). False when the bits could not be set.
bool GiveAccessOf(int fd, const struct stat& model, mode_t bits, const AccessList& acl, int owner);

// A folder of a result or backup tree that is there already, held as
// `folder` with the status `status`, mirroring the folder at `mirroredPath`
// (reached as OpenFolder reaches it), compared with the mirrored folder's own
// access (its permission bits, not cut by the umask, and its ACL; an ACL that
// cannot be read gives nobody anything) by GivesNobodyMore. The user's own
// (the effective user's) receives files once it gives nobody more: where it
// gives someone more, its bits and ACL are narrowed first
// (NarrowedToGiveNobodyMore; nothing is widened, so a folder the user made
// more private stays so), and where that cannot be done it receives nothing.
// One the user owns whose mirrored folder is not there receives files as it
// is. Another user's receives files only where that user owns the mirrored
// folder (who may then do anything with what it holds anyway), and where it
// gives nobody more, with no ACL unless it has the mirrored folder's group
// and the very same entries; a mirrored folder that is missing, or an ACL
// that cannot be read, gives no right. Whether it may receive files.
bool MayFillAsMirror(const OpenedFolder& folder, const struct stat& status, const std::string& mirroredPath);

// The process's umask, read without changing it (changing it to read it
// would race with other threads making files); 077 where it cannot be read.
mode_t CurrentUmask();

// For tests: `hook`, when set, runs with the entry's descriptor just after
// GiveAccessOf has set a model's ACL on it, before anything else is done to
// it. Set it while no entry is being given access; an empty function ends it.
void SetAfterAccessListSetForTests(std::function<void(int fd)> hook);
