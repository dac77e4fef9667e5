// The output stage of ConvertOne: result file names, the result and backup
// trees under the batch root, the output charset and mark, and the raw decode
// output of a single decode.
//
// No file is ever lost: the result is written whole beside its place first;
// then whatever it is to replace (the source in place, or another file in
// its way) is kept in the backup tree under its own relative path, with a
// numbered name when an earlier backup holds that one; only then is the
// result put in place, and a source to be deleted leaves last. Links are
// never replaced or moved, and a link that another user put in a folder of
// the batch is not even read (the reader refuses it, see MayFollowLink): it
// fails like any file that cannot be read. Nor is anything read, written or
// kept through such a link standing for a folder of a path: the folders of
// every path are reached as OpenFolderOf reaches them, and the folders this
// stage writes into are held (pinned) once reached, so that its results and
// backups stay in them. A folder of the result or backup tree that another
// user made (the tree in a folder anyone may write, as /tmp is) receives
// nothing, unless that user owns the folder it mirrors and it gives no one
// else more than that folder does: it would hand them the results, or the
// only copy of an original; nor does a link anywhere in those trees, whoever
// made it. A folder of the user's own there (one an earlier run made, whose
// mirrored folder has been closed since) is narrowed to give nobody more
// before anything goes into it. The folders this stage makes there keep from
// other users what the folders they mirror keep. A result that is byte for
// byte what its path already holds (a batch run again) is not written at
// all, and nothing is kept for it, unless a user other than the source's
// owner has a file with those bytes in the result tree.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "app/batch_tree_refusal.h"
#include "app/conversion_core.h"
#include "app/text_bytes.h"
#include "platform/file_system_ops.h"
#include "platform/folder_chain.h"
#include "platform/hooks.h"
#include "platform/mirrored_access.h"
#include "platform/whole_file_read.h"
#include "textlib/charset_convert.h"
#include "textlib/charset_detect.h"
#include "textlib/digest_text.h"
#include "textlib/file_backup.h"
#include "textlib/file_name_clean.h"
#include "textlib/file_ownership.h"
#include "textlib/file_write.h"
#include "textlib/path_helpers.h"

namespace rg_Ombrine_app {

namespace {

const char16_t kResultFolder[] = u"转换结果";
const char16_t kBackupFolder[] = u"原文件备份";
const char16_t kDecodeFolder[] = u"解码结果";

// The folder part of `path` with its separator ("dir/", "/"), empty for a
// bare name.
CWString FolderWithSeparator(const CWString& path) { return path.Left(path.ReverseFind(kPathSeparator) + 1); }

// `path` moved under root + tree, keeping its path relative to root.
CWString InTree(const CWString& path, const CWString& root, const char16_t* tree) {
  return root + tree + kPathSeparatorText + path.Mid(root.Length());
}

enum class Entry { None, File, Other };

// What stands at `path`, links not followed; `st` receives its status. A
// path whose folder is reached only through a link that may not be followed
// holds nothing this stage may touch.
Entry EntryAt(const CWString& path, struct stat& st) {
  if (!StatEntry(path.ToSystemPath(), st)) return errno == EACCES ? Entry::Other : Entry::None;
  return S_ISREG(st.st_mode) ? Entry::File : Entry::Other;
}

Entry EntryAt(const CWString& path) {
  struct stat st{};
  return EntryAt(path, st);
}

bool MakeFolders(const CWString& folder) { return OpenFolder(folder.ToSystemPath(), kFolderMadeWhenMissing).IsOpen(); }

std::string WithoutTrailingSeparators(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// Pins the folder `folder` (with or without its separator) in `pin`, unless
// it is pinned there already; a folder not there yet is not pinned.
void PinFolder(PinnedFolder& pin, const CWString& folder) {
  const std::string path = WithoutTrailingSeparators(folder.ToSystemPath());
  if (pin.IsPinned() && pin.Path() == path) return;
  pin.Pin(path, OpenFolder(path));
}

// The status of what `path` names, its links followed as far as they may be.
bool StatusOf(const CWString& path, struct stat& st) {
  std::string followed = path.ToSystemPath();
  return FollowOwnLinks(followed, st) == LinkedEntry::Found;
}

// The access ACL of what `path` names, its links followed as far as they may
// be.
AccessList AccessListOfSource(const CWString& path) {
  std::string followed = path.ToSystemPath();
  struct stat st{};
  if (FollowOwnLinks(followed, st) != LinkedEntry::Found) return std::nullopt;
  return AccessListAt(followed);
}

// The word processor makes a new document with the access any new file of
// its gets: the document at `output` is given that of its source `path`
// (whose status is `known`, and access ACL `knownAcl`, where it was read), as
// every result written here is.
void GiveSourcesAccess(const CWString& output, const CWString& path, const struct stat* known,
                       const AccessList& knownAcl) {
  struct stat model{};
  if (known) model = *known;
  else if (!StatusOf(path, model)) return;
  const int fd = OpenEntry(output.ToSystemPath(), O_RDONLY | O_NONBLOCK);
  if (fd < 0) return;
  struct stat document{};
  if (::fstat(fd, &document) == 0 && S_ISREG(document.st_mode))
    GiveAccessOf(fd, model, model.st_mode & 07777, known ? knownAcl : AccessListOfSource(path), kTakeModelsOwner);
  ::close(fd);
}

// Removes the entry at `path` itself (a link is not followed).
void RemoveEntry(const CWString& path) {
  std::string name;
  const OpenedFolder folder = OpenFolderOf(path.ToSystemPath(), name);
  if (folder.IsOpen()) ::unlinkat(folder.Fd(), name.c_str(), 0);
}

// Whether the file at `path`, whose status is `st`, counts as the user's own
// (see OwnFileCheck): where the file system gives every file one owner, a
// result written before belongs to that owner, not to the user. A file of
// the owner of the source (`source`, where known) counts too: a result root
// writes takes that owner, and that owner may change the source anyway.
bool IsOwnFile(const CWString& path, const struct stat& st, const struct stat* source) {
  if (st.st_uid == ::geteuid() || (source && st.st_uid == source->st_uid)) return true;
  std::string name;
  OwnFileCheck own(OpenFolderOf(path.ToSystemPath(), name));
  return own.IsOwn(st);
}

bool HoldsBytes(const CWString& path, const CQzuMem& bytes) {
  CQzuMem held;
  return ReadWholeFile(path, held) && held == bytes;
}

bool IsUtf16Charset(const CWString& name) { return name.ToUpperAscii().StartsWith(u"UTF-16"); }

// Whether the regular file `path` (whose status is `seen`) holds exactly the
// bytes `produce` hands over. The file is read piece by piece beside the
// pieces, so a result that differs stops at its first different piece.
bool HoldsProduced(const CWString& path, const struct stat& seen,
                   const std::function<bool(const FileByteSink&)>& produce) {
  if (path.View().find(u'\0') != std::u16string_view::npos) return false;  // no system path
  const int fd = OpenEntry(path.ToSystemPath(), O_RDONLY);
  if (fd < 0) return false;
  struct stat st{};
  // The file looked at just before, and still of the size it had.
  bool same = ::fstat(fd, &st) == 0 && st.st_dev == seen.st_dev && st.st_ino == seen.st_ino &&
              st.st_size == seen.st_size;
  const auto size = static_cast<uint64_t>(st.st_size);
  uint64_t compared = 0;
  std::vector<char> held;
  const auto readExactly = [fd](char* dst, size_t n) {
    while (n > 0) {
      const ssize_t got = ::read(fd, dst, n);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return false;
      dst += got;
      n -= static_cast<size_t>(got);
    }
    return true;
  };
  if (same) {
    same = produce([&](const void* data, size_t n) {
      const char* piece = static_cast<const char*>(data);
      if (n > size - compared) return false;
      constexpr size_t kChunk = size_t{1} << 16;
      while (n > 0) {
        const size_t step = std::min(n, kChunk);
        held.resize(step);
        if (!readExactly(held.data(), step) || std::memcmp(held.data(), piece, step) != 0) return false;
        piece += step;
        n -= step;
        compared += step;
      }
      return true;
    });
  }
  ::close(fd);
  return same && compared == size;
}

// The same for a file whose bytes are still in memory, `held`.
bool HeldBytesProduced(std::string_view held, const std::function<bool(const FileByteSink&)>& produce) {
  return produce([&](const void* data, size_t n) {
           if (n == 0) return true;  // an empty piece may come with no address
           if (n > held.size() || std::memcmp(held.data(), data, n) != 0) return false;
           held.remove_prefix(n);
           return true;
         }) &&
         held.empty();
}

// What ReachTreeFolder found.
enum class TreeFolder { Held, Missing, Refused };

// Gives a folder just made in a result or backup tree under `root` (with its
// separator), whose path below `root` is `relative` ("转换结果/a/b"), the
// access of the folder it mirrors (MirroredFolderPath), as cp -r makes it:
// its permission bits less the umask (taken away here, so that a default ACL
// above cannot open it further) and its sticky bit, with the rule of
// GiveAccessOf, so that what a private folder keeps from other users, or
// from its group, or from a user its ACL names, stays kept in the trees.
// Its owner may always write into it, or the batch could not place its
// files. Where the mirrored folder cannot be looked at, it stays as it was
// made, private.
void GiveMirroredAccess(const std::string& root, const OpenedFolder& made, const std::string& relative) {
  const OpenedFolder mirrored = OpenFolder(MirroredFolderPath(root, relative));
  struct stat model{}, status{};
  if (!mirrored.Status(model) || !made.Status(status)) return;
  const mode_t permissions = model.st_mode & (S_IRWXU | S_IRWXG | S_IRWXO) & ~CurrentUmask();
  // Set-group-ID as the system passed it on.
  const mode_t bits = permissions | S_IRWXU | (model.st_mode & S_ISVTX) | (status.st_mode & S_ISGID);
  const int fd = made.Reopen(O_RDONLY | O_DIRECTORY);
  if (fd < 0) return;
  GiveAccessOf(fd, model, bits, AccessListOfFolder(mirrored), kKeepOwner);
  ::close(fd);
}

// Holds `folder` (with or without its separator), a folder of a result or
// backup tree under `root` (with its separator), in `pin`, once each folder
// of it below `root` may receive files (MayWriteIntoTreeFolder, the rule of
// the check before the first file): a folder that another user made there
// takes nothing unless that user owns the folder it mirrors and it gives no
// one else more, one of the user's own that gives someone more is narrowed
// first, and no link in the tree is followed, whoever made it, as
// tar and rsync write through none in the tree they fill. With
// kFolderMadeWhenMissing the missing folders are made, private until they
// are given the access of the folders they mirror, and `made` tells whether
// the last one was made now; with kFolderMustExist a missing one gives
// Missing and nothing is pinned. Refused where a folder may
// not receive files, is a link, or cannot be reached.
TreeFolder ReachTreeFolder(PinnedFolder& pin, const CWString& root, const CWString& folder, int missing,
                           bool* made = nullptr) {
  if (made) *made = false;
  const std::string path = WithoutTrailingSeparators(folder.ToSystemPath());
  if (pin.IsPinned() && pin.Path() == path) return TreeFolder::Held;
  pin.Unpin();
  if (!folder.StartsWith(root.View())) return TreeFolder::Refused;
  const OpenedFolder top = OpenFolder(root.ToSystemPath());
  if (!top.IsOpen()) return TreeFolder::Refused;
  const std::string rootPath = root.ToSystemPath();
  OpenedFolder reached = OpenOwnedFolderBelow(
      top, folder.Mid(root.Length()).ToSystemPath(),
      [&rootPath](const OpenedFolder& there, const struct stat& status, const std::string& relative) {
        return MayWriteIntoTreeFolder(rootPath, relative, there, status);
      },
      missing, made, [](const std::string&) { return S_IRWXU; },
      [&rootPath](const OpenedFolder& newFolder, const std::string& relative) {
        GiveMirroredAccess(rootPath, newFolder, relative);
      });
  if (!reached.IsOpen())
    return missing == kFolderMustExist && errno == ENOENT ? TreeFolder::Missing : TreeFolder::Refused;
  pin.Pin(path, std::move(reached));
  return TreeFolder::Held;
}

}  // namespace

CWString TreeRootFor(const CWString& path, const CWString& batchRoot) {
  const CWString root = AppendTrailingBackslash(StripTrailingBackslash(batchRoot));
  if (!batchRoot.IsEmpty() && path.StartsWith(root.View())) return root;
  return FolderWithSeparator(path);
}

void ConversionCore::MoveSourceToBackup(const CWString& path, const CWString& root) {
  const CWString backup = InTree(path, root, kBackupFolder);
  if (ReachTreeFolder(m_backupFolder, root, FolderWithSeparator(backup), kFolderMadeWhenMissing) != TreeFolder::Held)
    return;
  MoveToBackup(path, backup);
}

void ConversionCore::WriteRawDecodeOutput(CWString& text, Call& call) {
  const CWString name =
      PathNamesEntry(text) ? PathFileName(text) : Crc32Text(call.bytes) + u".未知扩展名";
  const CWString wanted = AppendTrailingBackslash(GetProgramFolder()) + kDecodeFolder + kPathSeparatorText + name;
  // An earlier output of other bytes under this name stays: the new one
  // takes the first free numbered name beside it. The same bytes again are
  // not written twice.
  CWString output = wanted;
  for (int n = 2; EntryAt(output) != Entry::None && !HoldsBytes(output, call.bytes); ++n) output = NumberedPath(wanted, n);
  if (EntryAt(output) == Entry::None) WriteFileBytes(output, call.bytes);
  text = output;
  call.bytesResult = true;
}

CWString ConversionCore::OutputFileName(const CWString& path) {
  const ConversionOptions& o = m_options;
  const CWString stem = PathStem(path);
  if (o.function == ConversionFunction::WordToText) {
    if (o.direction == ConversionDirection::Decode) return stem + u".docx";
    return stem + (o.wordLayout == WordLayout::TypesetP ? u".html" : u".txt");
  }
  if (o.function == ConversionFunction::HtmlToText) {
    CWString ext = o.htmlExtension;
    if (ext.IsEmpty() || ext == u"自动") {
      const bool images = o.htmlLayout == HtmlLayout::TypesetImages || o.htmlLayout == HtmlLayout::TypesetImagesP;
      ext = images ? u"html" : u"txt";
    }
    return stem + u"." + ext;
  }
  if (o.convertFileNames) {
    CWString converted;
    CWString working = stem;
    ConvertOne(converted, CWString(), 0, 0, working, false);
    const CWString ext = PathExtension(path);
    const CWString suffix = ext.IsEmpty() ? CWString() : u"." + ext;
    // The whole name, extension included, stays within the file system's limit.
    CleanFileName(converted, static_cast<int>(suffix.ToSystemPath().size()));
    if (converted.IsEmpty()) converted = stem;  // never a nameless file
    return converted + suffix;
  }
  return PathFileName(path);
}

void ConversionCore::WriteFileOutput(CWString& result, const CWString& path, CWString& text, Call& call) {
  result = u"0";
  if (call.readFailed) return;  // an unreadable input is never replaced
  const ConversionOptions& o = m_options;
  const bool wordDecode = o.function == ConversionFunction::WordToText && o.direction == ConversionDirection::Decode;

  // A conversion that cannot be done leaves every file where it was.
  if (!call.bytesResult && !wordDecode && !CharsetIsKnown(call.outputCharset)) return;

  const CWString name = OutputFileName(path);
  const CWString root = TreeRootFor(path, m_batchRoot);
  const CWString placed = o.saveToNewLocation ? InTree(path, root, kResultFolder) : path;
  const CWString outputFolder = FolderWithSeparator(placed);
  const CWString outputPath = outputFolder + name;
  // Whatever stands at the output path is kept before it is replaced: the
  // source itself in place, else another file (a "page.txt" beside
  // "page.html", a name a converted name meets, an earlier result). Only a
  // regular file is ever replaced: a link (the source's own, in place) is
  // never replaced, as its target would be converted behind its back.
  struct stat atOutput{}, atSource{};
  Entry existing = Entry::None;
  bool inPlace = outputPath == path;
  const auto lookAtOutput = [&] {
    existing = EntryAt(outputPath, atOutput);
    // Another spelling of the source's own name (a case-blind file system)
    // is the source too.
    inPlace = outputPath == path || (existing == Entry::File && EntryAt(path, atSource) == Entry::File &&
                                     atSource.st_dev == atOutput.st_dev && atSource.st_ino == atOutput.st_ino);
    return existing != Entry::Other;
  };
  // The folder is held from the first look at it on, and results go into
  // the folder held. A result tree's folders are first asked whose they are.
  if (!o.saveToNewLocation) {
    PinFolder(m_outputFolder, outputFolder);
  } else if (ReachTreeFolder(m_outputFolder, root, outputFolder, kFolderMustExist) == TreeFolder::Refused) {
    return;
  }
  // In a folder this core made, a name it has not put there is free: the
  // write learns it if that is not so, and the output is looked at then.
  bool looked = wordDecode || inPlace || m_madeFolder.IsEmpty() || outputFolder != m_madeFolder ||
                m_placedInMadeFolder.count(name.Str()) != 0;
  if (looked && !lookAtOutput()) return;
  // Nor is a link moved away: a relative target would dangle in the backup
  // tree. Read through, it converts to a new place.
  if (o.deleteOriginal && !inPlace && EntryAt(path) != Entry::File) return;
  const CWString backupOfOutput = InTree(outputPath, root, kBackupFolder);
  // The backup tree's folder for what the output path holds, reached (and
  // made) just before something is kept there.
  const auto reachBackupFolder = [&] {
    return ReachTreeFolder(m_backupFolder, root, FolderWithSeparator(backupOfOutput), kFolderMadeWhenMissing) ==
           TreeFolder::Held;
  };
  // A result tree's folder is made just before the first result goes there,
  // each of its folders asked whose it is again.
  const auto reachOutputFolder = [&] {
    if (!o.saveToNewLocation) return true;
    bool made = false;
    if (ReachTreeFolder(m_outputFolder, root, outputFolder, kFolderMadeWhenMissing, &made) != TreeFolder::Held)
      return false;
    if (made) {
      m_madeFolder = outputFolder;
      m_placedInMadeFolder.clear();
    }
    return true;
  };

  if (wordDecode) {
    // The word processor writes into the document it opened: the old one is
    // kept as a copy, never as a second name of that same file.
    if (existing == Entry::File && (!reachBackupFolder() || KeepCopyOf(outputPath, backupOfOutput, false).IsEmpty()))
      return;
    if (!reachOutputFolder() || !MakeFolders(PathFolder(outputPath))) return;
    result = m_word.TextToWordFile(text, outputPath, o);
    if (existing == Entry::None && result == WordDocuments::kSaved)
      GiveSourcesAccess(outputPath, path, call.sourceStatusKnown ? &call.sourceStatus : nullptr, call.sourceAcl);
    if (o.deleteOriginal && result == WordDocuments::kSaved) MoveSourceToBackup(path, root);
    return;
  }

  // The new file is written whole, beside its place, before anything else
  // happens: a failure up to its last byte leaves every file as it was. The
  // output charset's bytes are made piece by piece as they are written, so
  // that a large file is never held twice more.
  const CQzuMem mark = call.bytesResult ? CQzuMem() : MakeBom(call.outputCharset, !o.stripBom);
  // The characters the output charset lacked, as the last whole pass over
  // the result counted them.
  size_t replaced = 0;
  const bool haveUtf16 = call.utf16 && !call.utf16->IsEmpty();
  const bool wholeUnits = !haveUtf16 || call.utf16->GetSize() % 2 == 0;
  const std::u16string_view units =
      !haveUtf16
          ? text.View()
          : std::u16string_view(reinterpret_cast<const char16_t*>(call.utf16->GetData()), call.utf16->GetSize() / 2);
  const auto produce = [&](const FileByteSink& sink) {
    replaced = 0;
    if (call.bytesResult) return sink(call.bytes.GetData(), call.bytes.GetSize());
    if (!sink(mark.GetData(), mark.GetSize())) return false;
    if (call.ansiToUtf8) return AnsiToUtf8InPieces(call.ansi, sink);
    if (wholeUnits) return EncodeUtf16InPieces(units, call.outputCharset, sink, &replaced);
    // Half a unit at the end: the charset converter decides what it becomes
    // (outside UTF-16, the unit of its low byte).
    if (!IsUtf16Charset(call.outputCharset)) {
      std::u16string withTail(units);
      withTail += static_cast<char16_t>(static_cast<uint8_t>(call.utf16->View().back()));
      return EncodeUtf16InPieces(withTail, call.outputCharset, sink, &replaced);
    }
    CQzuMem converted = *call.utf16;
    return ConvertCharset(converted, CWString(u"UTF-16"), call.outputCharset, 0) &&
           sink(converted.GetData(), converted.GetSize());
  };
  // A second round only where a name came at an output path found free.
  for (;; looked = true) {
    const bool sourceLeaves = o.deleteOriginal && !inPlace;
    // What the path already holds is left alone: no write, no backup. A
    // source read straight from the system code page is still whole in the
    // read buffer, and in place it is what the path holds. In a result tree,
    // only the user's own file is a result written before: one another user
    // put there with the result's bytes would stay theirs to change, so it
    // is kept and replaced as a file of other bytes would be; one of the
    // source's owner is not another user's.
    const bool held = existing == Entry::File &&
                      (!o.saveToNewLocation ||
                       IsOwnFile(outputPath, atOutput, call.sourceStatusKnown ? &call.sourceStatus : nullptr)) &&
                      (inPlace && call.ansiToUtf8 ? HeldBytesProduced(call.input->View(), produce)
                                                  : HoldsProduced(outputPath, atOutput, produce));
    if (held) {
      m_replaced += static_cast<int64_t>(replaced);
      result = u"1";
      if (sourceLeaves) MoveSourceToBackup(path, root);
      return;
    }
    // The result is as private as its source. What stands at the output path
    // was looked at just now (or is known to be free), and so was the source
    // where it was read: the write need not ask again, and replaces only
    // what was seen here and kept.
    KnownFileStatus known;
    known.targetSeen = true;
    known.targetMissing = existing == Entry::None;
    known.target = atOutput;
    struct stat sourceStatus{};
    if (call.sourceStatusKnown) known.model = &call.sourceStatus;
    else if (StatusOf(path, sourceStatus)) known.model = &sourceStatus;
    // The reader asked the file it had open for its ACL.
    if (call.sourceStatusKnown) known.modelAcl = [&call] { return call.sourceAcl; };
    else known.modelAcl = [&path] { return AccessListOfSource(path); };
    FileReplacement output;
    if (!reachOutputFolder() || !output.Write(outputPath, produce, known)) return;
    if (output.MadeFolder()) {
      m_madeFolder = outputFolder;
      m_placedInMadeFolder.clear();
      PinFolder(m_outputFolder, outputFolder);
    }

    // Then the file it replaces is kept (a second name, on the disk before
    // the replacement), and only then is the new file put in its place: at
    // every moment the path holds the old file or the whole new one.
    CWString kept;
    bool keptNow = false;
    if (existing == Entry::File &&
        (!reachBackupFolder() || (kept = KeepCopyOf(outputPath, backupOfOutput, true, &keptNow)).IsEmpty()))
      return;
    // The folder's flush waits for the next result in another folder, unless
    // the source is to leave: it goes only once its conversion is on the
    // disk.
    if (!output.Commit(sourceLeaves ? nullptr : &m_folderFlushes)) {
      // The old file is still in its place: a backup made for this write
      // goes again, one kept by an earlier run stays.
      if (keptNow) RemoveEntry(kept);
      if (output.NameTaken() && !looked && lookAtOutput()) continue;
      return;
    }
    if (outputFolder == m_madeFolder) {
      // A folder of very many results is looked at as any other, so that
      // the names kept stay few.
      constexpr size_t kMostNamesKept = size_t{1} << 16;
      if (m_placedInMadeFolder.size() < kMostNamesKept) {
        m_placedInMadeFolder.insert(name.Str());
      } else {
        m_madeFolder = CWString();
        m_placedInMadeFolder.clear();
      }
    }
    m_replaced += static_cast<int64_t>(replaced);
    result = u"1";
    if (sourceLeaves) MoveSourceToBackup(path, root);
    return;
  }
}

}  // namespace rg_Ombrine_app
