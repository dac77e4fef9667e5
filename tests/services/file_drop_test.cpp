// File drops on offscreen controls, driven with synthetic drag and drop
// events: one event per dropped item with its count, index, path and
// extension; one record per window; text drops still reaching an editor.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "common/event.h"
#include "framework/qt_text.h"
#include "framework/scintilla_host.h"
#include "framework/win_control.h"
#include "services/file_drop.h"

using rg_Ombrine_MFCJieMian_base::rg_scintilla_edit;
using rg_Tavelkin_MingLingJi::FileDropRecordCount;
using rg_Tavelkin_MingLingJi::rg_TavelkinWenJianTuoFangLei;

namespace {

// One dropped item as a handler saw it. Equality also compares the sender, so a drop reported by
// any object but the expected enabler fails the comparison even when the items match.
struct Drop {
  int count, index;
  std::string path, extension;
  CQzuObject* enabler;
  bool operator==(const Drop& o) const {
    return count == o.count && index == o.index && path == o.path && extension == o.extension && enabler == o.enabler;
  }
};

// A failed comparison shows the items, not their bytes.
void PrintTo(const Drop& d, std::ostream* os) {
  *os << "{" << d.count << ", " << d.index << ", \"" << d.path << "\", \"" << d.extension << "\"}";
}

// The receiver of the drop events. OnDrop casts its receiver to this type, so only a DropLog may
// be connected with OnDrop.
struct DropLog : CQzuObject {
  std::vector<Drop> drops;
};

// Records each event in arrival order, converting path and extension to UTF-8. The sender is kept
// so tests can check that the enabler itself raised the event.
intptr_t OnDrop(CQzuObject* receiver, CQzuObject* sender, intptr_t, int count, int index, const CWString& path,
                const CWString& extension) {
  static_cast<DropLog*>(receiver)->drops.push_back({count, index, path.ToUtf8(), extension.ToUtf8(), sender});
  return 0;
}

std::unique_ptr<QMimeData> FilesMime(const std::vector<std::string>& paths) {
  auto mime = std::make_unique<QMimeData>();
  QList<QUrl> urls;
  for (const std::string& p : paths) {
    if (p.rfind("http", 0) == 0) urls.append(QUrl(QString::fromStdString(p)));
    else urls.append(QUrl::fromLocalFile(QString::fromStdString(p)));
  }
  mime->setUrls(urls);
  return mime;
}

// Drags `mime` over `target` and drops it there, as the desktop does; true
// when the drop was accepted.
bool DragAndDrop(QWidget* target, const QMimeData* mime) {
  // (5, 5) lies inside every control the tests create, the smallest being 200 by 100.
  const QPoint pos(5, 5);
  const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
  QDragEnterEvent enter(pos, actions, mime, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &enter);
  // A target that refuses the enter event is sent no move or drop. So false here means the drop
  // was turned away at entry, as with links alone.
  if (!enter.isAccepted()) return false;
  QDragMoveEvent move(pos, actions, mime, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &move);
  QDropEvent drop(QPointF(pos), actions, mime, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &drop);
  return drop.isAccepted();
}

// A scroll area takes drags on its viewport rather than on itself, so editor drops are sent there.
// The control's widget must be a QAbstractScrollArea.
QWidget* Viewport(CQzuWinControl& control) {
  return qobject_cast<QAbstractScrollArea*>(control.GetWidget())->viewport();
}

// SetUp connects the fixture's enabler to log, so each test's drops through that enabler land in
// log.drops. log is declared before logRef so that Make gets a constructed object, and enabler,
// declared last, goes first.
class FileDropTest : public ::testing::Test {
 protected:
  void SetUp() override { enabler.dropEvent.Connect(&OnDrop, logRef); }
  DropLog log;
  CQzuReceiverRef logRef = CQzuReceiverRef::Make(&log);
  rg_TavelkinWenJianTuoFangLei enabler;
};

// Three items give a count of 3 and indices 0 to 2. "Makefile" and the folder have no dot, so
// their extension is "". The non-ASCII folder name must survive the round trip through UTF-8.
TEST_F(FileDropTest, EachDroppedItemRaisesOneEventWithItsIndexAndExtension) {
  CQzuWinControl control;
  ASSERT_EQ(control.Create(nullptr, 0, 0, 200, 100), 1);
  enabler.EnableFileDrop(control);
  EXPECT_EQ(enabler.GetWindow(), control.GetWidget());
  EXPECT_TRUE(control.GetWidget()->acceptDrops());

  auto mime = FilesMime({"/data/x/notes.txt", "/data/x/Makefile", "/data/文件夹"});
  ASSERT_TRUE(DragAndDrop(control.GetWidget(), mime.get()));
  const std::vector<Drop> expected = {
      {3, 0, "/data/x/notes.txt", ".txt", &enabler},
      {3, 1, "/data/x/Makefile", "", &enabler},
      {3, 2, "/data/文件夹", "", &enabler},
  };
  EXPECT_EQ(log.drops, expected);
}

// Five items go in, but the link is skipped, so the count is 4. The extension starts at the last
// dot of the file name alone: "archive.tar.gz" gives ".gz", ".hidden" gives the whole name, and
// "/tmp/a.b/notes" gives "".
TEST_F(FileDropTest, ExtensionComesFromTheItemsOwnName) {
  CQzuWinControl control;
  ASSERT_EQ(control.Create(nullptr, 0, 0, 200, 100), 1);
  enabler.EnableFileDrop(control);
  // A link among the items is not a file: it is left out of count and index.
  // A "." in a folder above the item is no extension of it.
  auto mime =
      FilesMime({"/d/archive.tar.gz", "https://example.com/page.html", "/tmp/a.b/notes", "/d/.hidden", "/d/a.b/c.txt"});
  ASSERT_TRUE(DragAndDrop(control.GetWidget(), mime.get()));
  const std::vector<Drop> expected = {
      {4, 0, "/d/archive.tar.gz", ".gz", &enabler},
      {4, 1, "/tmp/a.b/notes", "", &enabler},
      {4, 2, "/d/.hidden", ".hidden", &enabler},
      {4, 3, "/d/a.b/c.txt", ".txt", &enabler},
  };
  EXPECT_EQ(log.drops, expected);

  // Links alone are not taken.
  log.drops.clear();
  auto links = FilesMime({"https://example.com/a.txt"});
  EXPECT_FALSE(DragAndDrop(control.GetWidget(), links.get()));
  EXPECT_TRUE(log.drops.empty());
}

// A second enabler on a window that already has one adds no record and gets no events. Enabling
// the first one again adds nothing more, so the count grows by exactly one and only log sees the
// drop.
TEST_F(FileDropTest, FirstEnablerKeepsTheWindow) {
  CQzuWinControl control;
  ASSERT_EQ(control.Create(nullptr, 0, 0, 200, 100), 1);
  const int before = FileDropRecordCount();
  enabler.EnableFileDrop(control);
  rg_TavelkinWenJianTuoFangLei second;
  DropLog secondLog;
  CQzuReceiverRef secondRef = CQzuReceiverRef::Make(&secondLog);
  second.dropEvent.Connect(&OnDrop, secondRef);
  second.EnableFileDrop(control);
  enabler.EnableFileDrop(control);
  EXPECT_EQ(FileDropRecordCount(), before + 1);

  auto mime = FilesMime({"/d/one.txt"});
  ASSERT_TRUE(DragAndDrop(control.GetWidget(), mime.get()));
  EXPECT_EQ(log.drops.size(), 1u);
  EXPECT_TRUE(secondLog.drops.empty());
}

TEST_F(FileDropTest, EditorTakesFileDropsOnItsViewportAndStillTakesText) {
  rg_scintilla_edit editor;
  ASSERT_EQ(editor.Create(nullptr, 0, 0, 300, 200), 1);
  editor.SetText(u"abc");
  enabler.EnableFileDrop(editor);

  auto files = FilesMime({"/d/one.txt", "/d/two.docx"});
  ASSERT_TRUE(DragAndDrop(Viewport(editor), files.get()));
  ASSERT_EQ(log.drops.size(), 2u);
  EXPECT_EQ(log.drops[1].extension, ".docx");
  EXPECT_EQ(editor.GetText(), CWString(u"abc"));  // no path typed into the text

  QMimeData text;
  text.setText(QStringLiteral("拖入"));
  EXPECT_TRUE(DragAndDrop(Viewport(editor), &text));
  EXPECT_EQ(log.drops.size(), 2u);
  EXPECT_TRUE(editor.GetText().Contains(u"拖入")) << editor.GetText().ToUtf8();
}

// A record lives no longer than its enabler or its window. When the enabler goes, the window's
// acceptDrops goes back to false and a later drop is refused.
TEST_F(FileDropTest, RecordsGoWithTheirEnablerOrWindow) {
  const int before = FileDropRecordCount();
  CQzuWinControl control;
  ASSERT_EQ(control.Create(nullptr, 0, 0, 200, 100), 1);
  {
    rg_TavelkinWenJianTuoFangLei shortLived;
    shortLived.EnableFileDrop(control);
    EXPECT_EQ(FileDropRecordCount(), before + 1);
  }
  EXPECT_EQ(FileDropRecordCount(), before);
  EXPECT_FALSE(control.GetWidget()->acceptDrops());  // as it was before
  auto mime = FilesMime({"/d/one.txt"});
  EXPECT_FALSE(DragAndDrop(control.GetWidget(), mime.get()));

  // The window may now be enabled by another enabler.
  enabler.EnableFileDrop(control);
  EXPECT_EQ(FileDropRecordCount(), before + 1);
  ASSERT_TRUE(DragAndDrop(control.GetWidget(), mime.get()));
  EXPECT_EQ(log.drops.size(), 1u);

  control.DestroyWindow();
  // Posted deferred deletions are processed before the count is checked. A window whose deletion
  // was only posted is therefore gone by then, and its record with it.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(FileDropRecordCount(), before);
  EXPECT_EQ(enabler.GetWindow(), nullptr);
}

// A procedure the window had before: it still sees every event the drop
// handling does not take, and gets the window back when the enabler goes.
int g_earlierProcEvents = 0;
// A custom event type that the drop handling has no reason to take, used to check that other
// events reach the earlier procedure.
const QEvent::Type kDropProbe = static_cast<QEvent::Type>(QEvent::User + 23);
// Counts the probe and any Drop that gets through, and returns false so the event goes on as if
// unhandled.
bool EarlierProc(QObject*, QEvent* e) {
  if (e->type() == kDropProbe || e->type() == QEvent::Drop) ++g_earlierProcEvents;
  return false;
}

// While the enabler lives, FileDropWindowProc replaces EarlierProc. The drop is taken, so the
// count stays 0, but the probe is passed on, making it 1. When the enabler goes, EarlierProc is
// back, and it is cleared before the control goes.
TEST_F(FileDropTest, InstallsItsProcedureOverTheWindowsEarlierOne) {
  g_earlierProcEvents = 0;
  CQzuWinControl control;
  ASSERT_EQ(control.Create(nullptr, 0, 0, 200, 100), 1);
  SetWindowProc(control.GetWidget(), &EarlierProc);
  {
    rg_TavelkinWenJianTuoFangLei shortLived;
    DropLog shortLog;
    CQzuReceiverRef shortRef = CQzuReceiverRef::Make(&shortLog);
    shortLived.dropEvent.Connect(&OnDrop, shortRef);
    shortLived.EnableFileDrop(control);
    EXPECT_EQ(GetWindowProc(control.GetWidget()), &rg_Tavelkin_MingLingJi::FileDropWindowProc);

    auto mime = FilesMime({"/d/one.txt"});
    ASSERT_TRUE(DragAndDrop(control.GetWidget(), mime.get()));
    EXPECT_EQ(shortLog.drops.size(), 1u);
    EXPECT_EQ(g_earlierProcEvents, 0);  // the drop was taken
    QEvent probe(kDropProbe);
    QCoreApplication::sendEvent(control.GetWidget(), &probe);
    EXPECT_EQ(g_earlierProcEvents, 1);
  }
  EXPECT_EQ(GetWindowProc(control.GetWidget()), &EarlierProc);
  SetWindowProc(control.GetWidget(), nullptr);
}

}  // namespace
