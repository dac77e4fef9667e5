/*
 * Builds, tears down, copies, streams and sizes the main window, and routes its events to the
 * handlers. The constructor connects the folder walker and the three drop enablers through
 * MainWindowEvents, and the destructor detaches that receiver before any member goes. CopyFrom,
 * SaveToStream and LoadFromStream all take the controls in ControlMembers order. They then take
 * the other members in one fixed order: Direction, the three helpers, BatchRoot, ConvertedCount,
 * the clock and the three drop enablers. The stream form therefore depends on both orders.
 * OnMainWindowCreated loads the settings and registers the window as the main window.
 * OnMainWindowClose may hold the close until a batch ends, then saves the settings and lets the
 * Word objects go.
 */
#include "app/main_window.h"

#include "common/dpi.h"
#include "components/global_objects.h"
#include "components/icon_render_cache.h"
#include "components/title_hint.h"
#include "framework/screen_area.h"
#include "framework/window_fit.h"
#include "platform/hooks.h"

namespace rg_Ombrine_app {

QZU_IMPLEMENT_CLASS(rg_ZhuChuangKouLei, rg_Ombrine_MFCJieMian_base::CQzuWinForm, "rg_Ombrine_app::rg_ZhuChuangKouLei")

namespace {
// The static cast is right only when the receiver is this window class. MainWindowEvents is made
// from `this`, and the connections in the constructor pass it.
rg_ZhuChuangKouLei* Self(CQzuObject* receiver) { return static_cast<rg_ZhuChuangKouLei*>(receiver); }
}  // namespace

// MainWindowEvents is set in the initializer list so that it exists before the body connects any
// event to it.
rg_ZhuChuangKouLei::rg_ZhuChuangKouLei() : MainWindowEvents(CQzuReceiverRef::Make(this)) {
  Direction = 0;
  ConvertedCount = 0;
  SetMinMaxButtons(true, true);
  SetBorderStyle(1);
  SetEscCloses(false);
  SetCentredOnScreen(true);
  SetCaption(kMainWindowTitle);
  // A folder walker with no receiver attached would find its files with nothing to handle them.
  // Both its events go to this window.
  FolderWalker.folderEvent.Connect(&FileListReadyCallback, MainWindowEvents);
  FolderWalker.skippedFolderEvent.Connect(&SkippedFolderCallback, MainWindowEvents);
  // All three drop enablers share one callback; the handler tells them apart by the sender.
  BatchEncodeDrop.dropEvent.Connect(&FilesDroppedCallback, MainWindowEvents);
  BatchDecodeDrop.dropEvent.Connect(&FilesDroppedCallback, MainWindowEvents);
  InputDrop.dropEvent.Connect(&FilesDroppedCallback, MainWindowEvents);
}

rg_ZhuChuangKouLei::~rg_ZhuChuangKouLei() {
  // No handler may start (or still run) while the members go.
  MainWindowEvents->Detach();
  // The pointer is cleared only while it still names this window, so another window's registration
  // is left alone.
  if (MainWindowPointer() == this) SetMainWindowPointer(nullptr);
}

// ---- object operations ----

std::vector<CQzuWinControl*> rg_ZhuChuangKouLei::ControlMembers() const {
  // Callers such as CopyFrom and LoadFromStream change the controls, so the pointers are handed
  // out non-const. The list must stay in declaration order; a control added elsewhere in it shifts
  // every later control in saved streams and in copies.
  auto* self = const_cast<rg_ZhuChuangKouLei*>(this);
  auto& w = *self;
  return {&w.PinyinPanel,
          &w.PinyinFormatEdit,
          &w.CapitalizeCheck,
          &w.PinyinRatioList,
          &w.ToneCheck,
          &w.ReplaceFormatCheck,
          &w.EncodeButton,
          &w.WordTxtPanel,
          &w.WordTypesetRadio,
          &w.WordTxtLabel,
          &w.WordTypesetPRadio,
          &w.WordBasicRadio,
          &w.EncodeIncludesPanel,
          &w.LineBreaksCheck,
          &w.EncodeIncludesLabel,
          &w.AsciiCheck,
          &w.JoinersCheck,
          &w.TxtPanel,
          &w.HtmlTypesetImagesRadio,
          &w.HtmlTypesetRadio,
          &w.HtmlTxtLabel,
          &w.HtmlTypesetImagesPRadio,
          &w.HtmlBasicRadio,
          &w.TxtExtensionList,
          &w.BreakWinToggle,
          &w.DecodeButton,
          &w.WordToTextToggle,
          &w.Ucs2Toggle,
          &w.UnicodeDecimalToggle,
          &w.UrlToggle,
          &w.Base64Toggle,
          &w.UnicodeHexToggle,
          &w.UpperCaseToggle,
          &w.TraditionalToggle,
          &w.BytesToggle,
          &w.BytesHexToggle,
          &w.BreakUnixToggle,
          &w.BreakMacToggle,
          &w.HtmlToTextToggle,
          &w.DedupeToggle,
          &w.DedupPanel,
          &w.SubIndexEdit,
          &w.SeparatorEdit,
          &w.RemoveDuplicatesRadio,
          &w.SeparatorLabel,
          &w.KeepDuplicatedRadio,
          &w.KeepUniqueRadio,
          &w.SubSeparatorEdit,
          &w.SubSeparatorLabel,
          &w.SubIndexLabel,
          &w.DedupModeLabel,
          &w.UrlUtf8Toggle,
          &w.Md5Toggle,
          &w.Sha1Toggle,
          &w.PinyinToggle,
          &w.Sha256Toggle,
          &w.NoneToggle,
          &w.CharFormatPanel,
          &w.UbeRadio,
          &w.UnicodeRadio,
          &w.RawRadio,
          &w.CharFormatLabel,
          &w.Utf8Radio,
          &w.AnsiRadio,
          &w.BatchGroup,
          &w.BatchEncodeButton,
          &w.FileFilterEdit,
          &w.ConvertFileNamesCheck,
          &w.DeleteOriginalCheck,
          &w.SaveToNewLocationCheck,
          &w.StripBomCheck,
          &w.WalkSubfoldersCheck,
          &w.InputCharsetList,
          &w.OutputCharsetList,
          &w.BatchDecodeButton,
          &w.EditorsPanel,
          &w.PasteButton,
          &w.CopyButton,
          &w.InputEditor,
          &w.ResultEditor,
          &w.InputCaption,
          &w.ResultCaption,
          &w.SwapButton,
          &w.WrapButton,
          &w.BannerStrip};
}

bool rg_ZhuChuangKouLei::IsEqual(const CQzuObject& other) const { return &other == this; }

int rg_ZhuChuangKouLei::CopyFrom(const CQzuObject& source) {
  QZU_COPY_FROM_PREAMBLE(rg_ZhuChuangKouLei, source)
  CQzuWinForm::CopyFrom(src);
  const std::vector<CQzuWinControl*> mine = ControlMembers();
  const std::vector<CQzuWinControl*> theirs = src.ControlMembers();
  // Both vectors come from the same function, so they have the same length and pair control with
  // control by index.
  for (size_t i = 0; i < mine.size(); ++i) mine[i]->CopyFrom(*theirs[i]);
  Direction = src.Direction;
  WordEngine.CopyFrom(src.WordEngine);
  PinyinConverter.CopyFrom(src.PinyinConverter);
  FolderWalker.CopyFrom(src.FolderWalker);
  BatchRoot = src.BatchRoot;
  ConvertedCount = src.ConvertedCount;
  BatchClock.CopyFrom(src.BatchClock);
  BatchEncodeDrop.CopyFrom(src.BatchEncodeDrop);
  BatchDecodeDrop.CopyFrom(src.BatchDecodeDrop);
  InputDrop.CopyFrom(src.InputDrop);
  return 1;
}

void rg_ZhuChuangKouLei::SaveToStream(CQzuStream& s) const {
  CQzuWinForm::SaveToStream(s);
  for (const CQzuWinControl* member : ControlMembers()) {
    // Each member is written only while the stream is still good, so the first failure ends the
    // save with the later members unwritten.
    if (!s.Ok()) return;
    member->SaveToStream(s);
  }
  if (!s.Ok()) return;
  s.WriteInt32(Direction);
  for (const CQzuObject* member :
       std::initializer_list<const CQzuObject*>{&WordEngine, &PinyinConverter, &FolderWalker}) {
    if (!s.Ok()) return;
    member->SaveToStream(s);
  }
  if (!s.Ok()) return;
  s.WriteText(BatchRoot);
  s.WriteInt32(ConvertedCount);
  for (const CQzuObject* member :
       std::initializer_list<const CQzuObject*>{&BatchClock, &BatchEncodeDrop, &BatchDecodeDrop, &InputDrop}) {
    if (!s.Ok()) return;
    member->SaveToStream(s);
  }
}

void rg_ZhuChuangKouLei::LoadFromStream(CQzuStream& s) {
  CQzuWinForm::LoadFromStream(s);
  for (CQzuWinControl* member : ControlMembers()) {
    if (!s.Ok()) return;
    member->LoadFromStream(s);
  }
  // Reading Direction fails either on a bad stream or when the value cannot be read. Either way
  // the load stops and the members after it keep their current values.
  if (!s.Ok() || !s.ReadInt32(Direction)) return;
  for (CQzuObject* member : std::initializer_list<CQzuObject*>{&WordEngine, &PinyinConverter, &FolderWalker}) {
    if (!s.Ok()) return;
    member->LoadFromStream(s);
  }
  // BatchRoot and ConvertedCount are read in the order they were written; a failed read stops the
  // load before the clock and drop enablers.
  if (!s.Ok() || !s.ReadText(BatchRoot) || !s.ReadInt32(ConvertedCount)) return;
  for (CQzuObject* member :
       std::initializer_list<CQzuObject*>{&BatchClock, &BatchEncodeDrop, &BatchDecodeDrop, &InputDrop}) {
    if (!s.Ok()) return;
    member->LoadFromStream(s);
  }
}

int rg_ZhuChuangKouLei::DefaultWidth() const { return ScaleByDpiFactor(kMainWindowWidth); }
int rg_ZhuChuangKouLei::DefaultHeight() const { return ScaleByDpiFactor(kMainWindowHeight); }

void rg_ZhuChuangKouLei::PrepareCreateParams(rg_Ombrine_MFCJieMian_base::CQzuCreateParams& params) {
  CQzuWinForm::PrepareCreateParams(params);
  // Only a top-level window with no envelope and no explicit size is fitted to the screen; any
  // given size or parent keeps the base class's parameters.
  if (params.parent || GetEnvelope() || params.width != qzu_win::kCwUseDefault ||
      params.height != qzu_win::kCwUseDefault)
    return;
  // Before any control exists: the controls and their fonts are made at the
  // factor chosen here.
  const QRect area = AvailableScreenArea();
  // With no screen area known, the default size from the base class stays.
  if (area.isEmpty()) return;
  const WindowFit fit = FitWindowToArea(QSize(kMainWindowWidth, kMainWindowHeight), GetDpiFactor(), area.size());
  // The scale changes here, before CreateChildren builds any control, so every control and font is
  // made at the new factor.
  if (fit.factor != GetDpiFactor()) {
    ApplyUiScale(fit.factor);
    // The banner chose its pictures' size step when it was constructed.
    BannerStrip.PickBannerBitmaps();
  }
  // The fitted client size is used even when the factor stays, for example when the window must
  // shrink to the area and scroll.
  params.width = fit.clientSize.width();
  params.height = fit.clientSize.height();
}

// ---- the conversion core's host ----

void rg_ZhuChuangKouLei::SetTitleHint(const CWString& message, const CWString& countdown) {
  ::SetTitleHint(message, countdown);
}

void rg_ZhuChuangKouLei::ShowInformation(const CWString& text) {
  ShowMessageBox(text, u"信息:", kMbOk | kMbIconInformation);
}

// ---- lifecycle ----

void rg_ZhuChuangKouLei::CreateChildren() { BuildMainWindowUi(); }

intptr_t rg_ZhuChuangKouLei::OnMainWindowCreated() {
  // The settings load ends by parking the option panels over the banner.
  BindSettings(kBindLoad);
  // The drop targets are bound here because the buttons and editor have windows only after the
  // children are built.
  BatchEncodeDrop.EnableFileDrop(BatchEncodeButton);
  BatchDecodeDrop.EnableFileDrop(BatchDecodeButton);
  InputDrop.EnableFileDrop(InputEditor);
  // The batch group's picture stays under the batch controls.
  if (BatchGroup.Display().HasWindow()) BatchGroup.Display().SendToBottom();
  // The window is registered as the main window only after settings and drop targets are in place.
  SetMainWindowPointer(this);
  return 0;
}

intptr_t rg_ZhuChuangKouLei::OnMainWindowShown() {
  // Layout runs before the help text so the editor already has its final size.
  OnMainWindowResize();
  // A text restored from the settings (or the sample text of a first start)
  // stays; only an empty editor shows the help text.
  if (InputEditor.GetCodeEditText().IsEmpty()) InputEditor.SetCodeEditText(rg_Tavelkin_MingLingJi::AboutText());
  UpdateOptionPanels();
  return 0;
}

intptr_t rg_ZhuChuangKouLei::OnMainWindowClose() {
  // A running batch finishes its current file first; the close comes back
  // once it has ended.
  if (DeferCloseUntilBatchEnds()) return 1;
  BindSettings(kBindSave);
  // Word objects exist only if this run started the engine. The flag is cleared first, then the
  // documents are closed, then the interface references are released from the current document up
  // to the application.
  if (WordEngine.started) {
    // Only the documents this run opened are closed: the office may hold
    // documents of the user's own, and it is left running.
    WordEngine.started = 0;
    WordEngine.CloseAllWordDocuments();
    WordEngine.currentDocument.ReleaseInstance();
    WordEngine.paragraphs.ReleaseInstance();
    WordEngine.documents.ReleaseInstance();
    WordEngine.application.ReleaseInstance();
  }
  // The icon cache is written only when it changed, as the last step before the close goes ahead
  // with 0.
  SaveIconCacheIfChanged();
  return 0;
}

// ---- thunks ----

intptr_t rg_ZhuChuangKouLei::MainWindowCreatedCallback(CQzuObject* r, CQzuObject*, intptr_t) {
  return Self(r)->OnMainWindowCreated();
}
intptr_t rg_ZhuChuangKouLei::MainWindowResizeCallback(CQzuObject* r, CQzuObject*, intptr_t, int, int) {
  // Width and height are dropped; OnMainWindowResize takes no arguments.
  return Self(r)->OnMainWindowResize();
}
intptr_t rg_ZhuChuangKouLei::MainWindowCloseCallback(CQzuObject* r, CQzuObject*, intptr_t) {
  return Self(r)->OnMainWindowClose();
}
intptr_t rg_ZhuChuangKouLei::MainWindowShownCallback(CQzuObject* r, CQzuObject*, intptr_t) {
  return Self(r)->OnMainWindowShown();
}
// Every button shares this thunk, so OnButtonClick must tell the buttons apart by sender.
intptr_t rg_ZhuChuangKouLei::ButtonClickCallback(CQzuObject* r, CQzuObject* sender, intptr_t) {
  return Self(r)->OnButtonClick(sender);
}
intptr_t rg_ZhuChuangKouLei::OptionCheckChangedCallback(CQzuObject* r, CQzuObject* sender, intptr_t) {
  return Self(r)->OnOptionCheckChanged(sender);
}

}  // namespace rg_Ombrine_app
