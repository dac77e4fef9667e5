#pragma once
// A stand-in for a file system that stops answering, for tests: a share
// whose server has gone away, a FUSE mount whose process is stopped, an NFS
// mount off its network. Such a file system holds every call that reaches
// into it until it answers, perhaps for ever. The calls below hand the path
// they are about to look at to the stand-in first, which may hold them as
// such a file system would (or let them go on at once):
//   PathExists and IsExistingFolder (platform/file_system_ops.h), the status
//   stat(2); FileSystemSpace (platform/file_system_info.h), statvfs(2);
//   OpenFolder and OpenFolderOf (platform/folder_chain.h), the open of each
//   folder on the way, by which folders are also listed.
// Where none is set, a look at one flag is all they add. Any thread.
#include <functional>
#include <string_view>

// `before`, when set, runs with the path (of the system) of every call above
// on the thread that makes the call, before the call. Set it back (an empty
// function) once the calls it holds have been let go; a call already in it
// finishes with the stand-in it entered.
void SetPathCallStandInForTests(std::function<void(std::string_view path)> before);

// What the calls above run first.
void RunPathCallStandIn(std::string_view path);
