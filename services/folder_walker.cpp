#include "services/folder_walker.h"

#include <climits>

#include "platform/hooks.h"
#include "textlib/folder_listing.h"
#include "textlib/keyword_match.h"
#include "textlib/path_helpers.h"

namespace rg_Tavelkin_MingLingJi {

QZU_IMPLEMENT_CLASS(rg_TavelkinBianLiZiMuLuLei, CQzuObject, "rg_Tavelkin_MingLingJi::rg_TavelkinBianLiZiMuLuLei")

rg_TavelkinBianLiZiMuLuLei::rg_TavelkinBianLiZiMuLuLei(const rg_TavelkinBianLiZiMuLuLei& other)
    : CQzuObject(other), stopFlag(other.stopFlag) {}

rg_TavelkinBianLiZiMuLuLei& rg_TavelkinBianLiZiMuLuLei::operator=(const rg_TavelkinBianLiZiMuLuLei& other) {
  CopyFrom(other);
  return *this;
}

bool rg_TavelkinBianLiZiMuLuLei::IsEqual(const CQzuObject& other) const {
  return SameHeader(other) && static_cast<const rg_TavelkinBianLiZiMuLuLei&>(other).stopFlag == stopFlag;
}

int rg_TavelkinBianLiZiMuLuLei::CopyFrom(const CQzuObject& source) {
  QZU_COPY_FROM_PREAMBLE(rg_TavelkinBianLiZiMuLuLei, source)
  stopFlag = src.stopFlag;
  return 1;
}

void rg_TavelkinBianLiZiMuLuLei::LoadFromStream(CQzuStream& stream) {
  int32_t flag;
  if (stream.ReadInt32(flag)) stopFlag = flag;
}

void rg_TavelkinBianLiZiMuLuLei::SaveToStream(CQzuStream& stream) const { stream.WriteInt32(stopFlag); }

int rg_TavelkinBianLiZiMuLuLei::WalkSubFolders(const CWString& folder, const CWString& filter, int includeSubFolders,
                                                const CWString& exclusions) {
  if (stopFlag != 0) return 0;
  // The root is reached as any folder is: through a link on its way only
  // where that link may be followed.
  return WalkHeld(folder, OpenFolder(folder.ToSystemPath()), filter, includeSubFolders, exclusions);
}

int rg_TavelkinBianLiZiMuLuLei::WalkHeld(const CWString& folder, OpenedFolder held, const CWString& filter,
                                          int includeSubFolders, const CWString& exclusions) {
  if (stopFlag != 0) return 0;
  const CWString folderText = StripTrailingBackslash(folder);
  // The folder is held, and pinned, while its subtree is walked: it is
  // listed, its files are read and written and its sub-folders entered in
  // this very folder, whatever is renamed or swapped for a link along its
  // path meanwhile.
  PinnedFolder pin;
  pin.Pin(folder.ToSystemPath(), std::move(held));
  // The sub-folders are listed before the event: a handler that writes into
  // this folder (a batch writing its results beside the inputs) must not
  // change what the walk enters next.
  rg_Ombrine_base::rg_WenBenShuZuLei subFolders;
  rg_Ombrine_base::rg_WenBenShuZuLei files;
  bool unreadable = !pin.IsPinned();
  bool filesUnreadable = false;
  if (pin.IsPinned()) {
    if (includeSubFolders != 0) ListFolderEntries(folder, u"*", subFolders, 1, &unreadable);
    ListFolderEntries(folder, filter, files, 0, &filesUnreadable);
  }
  if (unreadable || filesUnreadable) {
    ++skippedFolders;
    skippedFolderEvent.Raise(this, folderText);
  }
  FireFolderEvent(files, folderText);
  PumpPendingMessages();

  for (const CWString& sub : subFolders) {
    const CWString name = PathFileName(sub);
    if (!exclusions.IsEmpty() && ContainsAnyKeyword(name, exclusions, CWString(), u"|") == 1) continue;
    // Entered from this folder and never through a link: a link put in the
    // listed folder's place since is not followed, whoever made it. A path
    // longer than the system takes is reported as a folder not read, as
    // nothing could be done with its files by their paths.
    OpenedFolder entered;
    if (sub.ToSystemPath().size() < PATH_MAX) entered = OpenSubFolder(pin.Folder(), name.ToSystemPath());
    if (WalkHeld(sub, std::move(entered), filter, includeSubFolders, exclusions) == 0) return 0;
  }
  return 1;
}

void rg_TavelkinBianLiZiMuLuLei::FireFolderEvent(const rg_Ombrine_base::rg_WenBenShuZuLei& files,
                                                 const CWString& folder) {
  folderEvent.Raise(this, files, folder);
}

}  // namespace rg_Tavelkin_MingLingJi
