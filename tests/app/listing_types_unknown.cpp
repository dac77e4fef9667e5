// readdir and readdir64 of this program stand before the C library's (and
// before a sanitizer's, which the next one found is then): they hand on what
// the next one gives, with its type taken away while a ListingTypesUnknown
// lives.
#include "listing_types_unknown.h"

#include <dirent.h>
#include <dlfcn.h>

#include <atomic>

namespace {

std::atomic<int> g_unknown{0};

template <typename Entry>
Entry* Forget(Entry* entry) {
  if (entry && g_unknown.load() > 0) entry->d_type = DT_UNKNOWN;
  return entry;
}

template <typename Function>
Function Next(const char* name) {
  static_assert(sizeof(Function) == sizeof(void*));
  return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" struct dirent* readdir(DIR* dir) {
  using Readdir = struct dirent* (*)(DIR*);
  static const Readdir next = Next<Readdir>("readdir");
  return Forget(next(dir));
}

extern "C" struct dirent64* readdir64(DIR* dir) {
  using Readdir64 = struct dirent64* (*)(DIR*);
  static const Readdir64 next = Next<Readdir64>("readdir64");
  return Forget(next(dir));
}

namespace qzu_test {

ListingTypesUnknown::ListingTypesUnknown() { ++g_unknown; }
ListingTypesUnknown::~ListingTypesUnknown() { --g_unknown; }

}  // namespace qzu_test
