/*
 * Decides whether a vector build may run: the baseline always, AVX2 only when the processor
 * reports it and no veto is set.
 */
#include "textlib/instruction_sets.h"

#include <cstdlib>
#include <cstring>

namespace {

bool Avx2Usable() {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
  const char* off = std::getenv("QZU_NO_AVX2");
  if (off && *off && std::strcmp(off, "0") != 0) return false;
  return __builtin_cpu_supports("avx2");
#else
  return false;
#endif
}

}  // namespace

bool InstructionsAvailable(int instructionSet) {
  // A static local, so the probe runs once and its initialization is thread-safe.
  static const bool avx2 = Avx2Usable();
  return instructionSet == kBaselineInstructions || (instructionSet == kAvx2Instructions && avx2);
}
