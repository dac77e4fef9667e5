#include "textlib/charset_detect_utf16_reading.h"

#include <algorithm>
#include <array>

#include "textlib/text_controls.h"

namespace {

// What a unit is, as flags, for every unit: one look-up a unit and order.
enum UnitFlag : uint8_t {
  kEveryday = 1,
  kWriting = 2,       // kWritingRanges
  kAlphabetic = 4,    // Greek and Cyrillic
  kControl = 8,       // OtherControl
  kHigh = 16,         // a high surrogate
  kLow = 32,          // a low surrogate, which counts two for its pair
  kNoCharacter = 64,  // U+FFFE and U+FFFF
};

constexpr std::array<uint8_t, 0x10000> kUnitFlags = [] {
  static_assert(kEveryday == kEverydayUnit && kWriting == kWritingUnit && kAlphabetic == kAlphabeticUnit);
  std::array<uint8_t, 0x10000> flags = PaintUnitWriting();
  for (unsigned u = 0; u < 0x80; ++u)
    if (OtherControl(u)) flags[u] |= kControl;
  for (unsigned u = 0xD800; u < 0xDC00; ++u) flags[u] |= kHigh;
  for (unsigned u = 0xDC00; u < 0xE000; ++u) flags[u] |= kLow;
  flags[0xFFFE] |= kNoCharacter;
  flags[0xFFFF] |= kNoCharacter;
  return flags;
}();

// The counts a unit of each kind adds, one count in each 16 bits (a block
// holds fewer than 2^16 units): everyday, writing, alphabetic, controls.
constexpr int kEverydayShift = 0, kWritingShift = 16, kAlphabeticShift = 32, kControlShift = 48;
constexpr std::array<uint64_t, 128> kCountsOfFlags = [] {
  std::array<uint64_t, 128> counts{};
  for (unsigned f = 0; f < 128; ++f) {
    const uint64_t pair = f & kLow ? 2 : 0;
    counts[f] = ((f & kEveryday ? 1 : pair) << kEverydayShift) | ((f & kWriting ? 1 : pair) << kWritingShift) |
                (uint64_t{f & kAlphabetic ? 1u : 0u} << kAlphabeticShift) |
                (uint64_t{f & kControl ? 1u : 0u} << kControlShift);
  }
  return counts;
}();

// What the units read in one byte order hold. A pair of surrogates counts
// two, on its low half.
struct Reading {
  uint64_t counts = 0;       // kCountsOfFlags summed
  unsigned pendingHigh = 0;  // kHigh when the unit before was a high surrogate
  unsigned broken = 0;       // not 0 after a lone surrogate, U+FFFE or U+FFFF

  void Add(unsigned u) {
    const unsigned f = kUnitFlags[u];
    counts += kCountsOfFlags[f];
    // A low surrogate exactly after a high one.
    broken |= (((pendingHigh << 1) ^ f) & kLow) | (f & kNoCharacter);
    pendingHigh = f & kHigh;
  }
  size_t Count(int shift) const { return static_cast<size_t>((counts >> shift) & 0xFFFF); }
  size_t Everyday() const { return Count(kEverydayShift); }
  size_t Writing() const { return Count(kWritingShift); }
  size_t Alphabetic() const { return Count(kAlphabeticShift); }

  // Whether the units so read can be text at all; `cut` allows a high
  // surrogate at the end.
  bool Whole(size_t units, bool cut) const {
    return !broken && (!pendingHigh || cut) && !TooManyControls(Count(kControlShift), units);
  }
  // Whether, after the first `read` of `units` units, the reading can no
  // longer be text: with `zeroFree` a unit of no writing, else more units of
  // no everyday writing than `allowedMissing`.
  bool Out(size_t read, size_t units, bool zeroFree, size_t allowedMissing) const {
    if (broken || TooManyControls(Count(kControlShift), units)) return true;
    const size_t whole = read - (pendingHigh ? 1 : 0);  // a pair counts once it is whole
    return zeroFree ? Writing() < whole : whole - Everyday() > allowedMissing;
  }
};

// The outcome of one order: a reading that went on to the end and is whole;
// without zero bytes, every unit writing.
Utf16OrderReading Outcome(const Reading& r, bool in, size_t units, bool zeroFree, bool cut) {
  Utf16OrderReading outcome;
  outcome.text = in && r.Whole(units, cut) && (!zeroFree || r.Writing() == units);
  if (outcome.text) (zeroFree ? outcome.alphabetic : outcome.everyday) = zeroFree ? r.Alphabetic() : r.Everyday();
  return outcome;
}

// The reading unit by unit, the reference for the vector build.
Utf16Reading ReadPlain(const uint8_t* p, size_t units, bool zeroFree, bool cut) {
  // Both readings go on while they may be text: the wrong one mostly ends
  // within a few units, at a lone surrogate or a unit of no writing.
  const size_t allowedMissing = AllowedMissingEveryday(units);
  Reading little, big;
  bool littleIn = true, bigIn = true;
  size_t zerosAt[2] = {0, 0};  // wanted only while both readings go on
  constexpr size_t kStep = 256;
  for (size_t start = 0; start < units && (littleIn || bigIn); start += kStep) {
    const size_t end = std::min(units, start + kStep);
    if (littleIn && bigIn) {
      for (size_t i = start; i < end; ++i) {
        const unsigned lo = p[2 * i], hi = p[2 * i + 1];
        zerosAt[0] += lo == 0;
        zerosAt[1] += hi == 0;
        little.Add(hi << 8 | lo);
        big.Add(lo << 8 | hi);
      }
    } else if (littleIn) {
      for (size_t i = start; i < end; ++i) little.Add(p[2 * i + 1] << 8 | p[2 * i]);
    } else {
      for (size_t i = start; i < end; ++i) big.Add(p[2 * i] << 8 | p[2 * i + 1]);
    }
    littleIn = littleIn && !little.Out(end, units, zeroFree, allowedMissing);
    bigIn = bigIn && !big.Out(end, units, zeroFree, allowedMissing);
  }
  Utf16Reading reading;
  reading.little = Outcome(little, littleIn, units, zeroFree, cut);
  reading.big = Outcome(big, bigIn, units, zeroFree, cut);
  if (reading.little.text && reading.big.text) {
    reading.evenZeros = zerosAt[0];
    reading.oddZeros = zerosAt[1];
  }
  return reading;
}

}  // namespace

Utf16Reading ReadUnmarkedUtf16With(int instructionSet, const uint8_t* p, size_t units, bool zeroFree, bool cut) {
#if QZU_UTF16_READING_AVX2
  if (instructionSet == kAvx2Instructions && InstructionsAvailable(kAvx2Instructions))
    return ReadUnmarkedUtf16Avx2(p, units, zeroFree, cut);
#endif
  (void)instructionSet;
  return ReadPlain(p, units, zeroFree, cut);
}

Utf16Reading ReadUnmarkedUtf16(const uint8_t* p, size_t units, bool zeroFree, bool cut) {
#if QZU_UTF16_READING_AVX2
  if (InstructionsAvailable(kAvx2Instructions)) return ReadUnmarkedUtf16Avx2(p, units, zeroFree, cut);
#endif
  return ReadPlain(p, units, zeroFree, cut);
}
