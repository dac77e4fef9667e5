#include "components/global_objects.h"

#include <QCoreApplication>

#include <cstdlib>
#include <memory>

namespace rg_Tavelkin_MingLingJi {

namespace {

// Members in the order of construction; destroyed in the reverse one.
struct GlobalObjectSet {
  rg_TavelkinWangZhiChongDingXiangLei urlRedirect;
  rg_TavelkinShuRuKuangLei inputBox;
  CWString aboutText;
  BannerTextSet bannerTexts;
};

// The holder itself is never destroyed, so exit() does not destroy the set
// on its own: called while the application runs (Qt calls it when the
// display's connection breaks), it would have the input box let go of its
// window after Qt's own static objects, which hiding a window still uses,
// are gone. The set goes with the application object, or by DestroyAtExit.
std::unique_ptr<GlobalObjectSet>& TheSet() {
  static auto* set = new std::unique_ptr<GlobalObjectSet>();
  return *set;
}

// The exit handler of a set made before any application object: a process
// that ends with no application object left destroys the set; one that ends
// by exit() while an application object still runs keeps it, windows and
// all, until the process is gone.
void DestroyAtExit() {
  if (!QCoreApplication::instance()) DestroyGlobalObjects();
}

GlobalObjectSet& Set() {
  CreateGlobalObjects();
  return *TheSet();
}

}  // namespace

void CreateGlobalObjects() {
  if (TheSet()) return;
  TheSet() = std::make_unique<GlobalObjectSet>();
  // Once per process: the routine finds whatever set exists at the end.
  static const bool registered = [] {
    if (QCoreApplication::instance()) qAddPostRoutine(&DestroyGlobalObjects);
    else std::atexit(&DestroyAtExit);
    return true;
  }();
  (void)registered;
}

void DestroyGlobalObjects() { TheSet().reset(); }

bool GlobalObjectsExist() { return TheSet() != nullptr; }

rg_TavelkinWangZhiChongDingXiangLei& UrlRedirectGlobal() { return Set().urlRedirect; }
rg_TavelkinShuRuKuangLei& InputBoxGlobal() { return Set().inputBox; }
CWString& AboutText() { return Set().aboutText; }
BannerTextSet& BannerTexts() { return Set().bannerTexts; }

int ShowInputBox(const CWString& content, const CWString& prompt, const CWString& title, CWString* result) {
  return InputBoxGlobal().ShowInputBox(content, prompt, title, result);
}

}  // namespace rg_Tavelkin_MingLingJi
