#include "textlib/charset_detect_utf16.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "textlib/charset_detect_count.h"
#include "textlib/control_byte_count.h"
#include "textlib/text_controls.h"

namespace {

struct UnitRange {
  unsigned first, last;
};

// Writing that needs no zero byte in UTF-16: Greek and Cyrillic, general
// punctuation (— … “”), the symbols of Chinese documents (letterlike ℃ №,
// number forms Ⅰ ⅰ, arrows, mathematical signs, technical ⌒, enclosed
// alphanumerics ① ⑴ ⒈, box drawing, block elements, shapes ■ ○ ◆, various
// ★ ♀), CJK punctuation and kana, bopomofo, enclosed CJK ㈠ and
// compatibility ㎡, CJK ideographs, the vertical and small forms, and the
// full-width forms.
constexpr UnitRange kWritingRanges[] = {
    {0x0370, 0x04FF}, {0x2000, 0x206F}, {0x2100, 0x26FF}, {0x3000, 0x30FF}, {0x3100, 0x33FF},
    {0x3400, 0x4DBF}, {0x4E00, 0x9FFF}, {0xFE30, 0xFE6F}, {0xFF00, 0xFFEF},
};
// Everyday writing adds what brings zero bytes or spaces: ASCII and the
// text controls, Latin letters, and Hangul.
constexpr UnitRange kEverydayRangesToo[] = {{0x09, 0x0D}, {0x1A, 0x1B}, {0x20, 0x7E}, {0xA0, 0x24F}, {0xAC00, 0xD7A3}};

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

template <size_t N>
constexpr bool InRanges(unsigned u, const UnitRange (&ranges)[N]) {
  for (const UnitRange& r : ranges)
    if (u >= r.first && u <= r.last) return true;
  return false;
}

constexpr std::array<uint8_t, 0x10000> kUnitFlags = [] {
  std::array<uint8_t, 0x10000> flags{};
  for (unsigned u = 0; u < 0x10000; ++u) {
    const bool writing = InRanges(u, kWritingRanges);
    flags[u] = static_cast<uint8_t>((writing || InRanges(u, kEverydayRangesToo) ? kEveryday : 0) |
                                    (writing ? kWriting : 0) | (u >= 0x0370 && u <= 0x04FF ? kAlphabetic : 0) |
                                    (OtherControl(u) ? kControl : 0) | ((u & 0xFC00) == 0xD800 ? kHigh : 0) |
                                    ((u & 0xFC00) == 0xDC00 ? kLow : 0) | (u >= 0xFFFE ? kNoCharacter : 0));
  }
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

// Whether `p[0, size)` is ASCII or well-formed UTF-8, control characters and
// a character that the end cuts off aside.
bool Utf8AsItStands(const uint8_t* p, size_t size) {
  return CountUtf8Sequences(p, size - Utf8CutTailLength(p, size), 0).invalid == 0;
}

// Whether control characters, zero bytes among them, are at most one in a
// hundred bytes of `p[0, size)` (no stray one or two allowed: in a short
// text they are a share of its own).
bool FewControlBytes(const uint8_t* p, size_t size) {
  const size_t allowed = size * kControlsPerHundred / 100;
  size_t controls = 0;
  for (size_t i = 0; i < size; ++i)
    if (OtherControl(p[i]) && ++controls > allowed) return false;
  return true;
}

}  // namespace

CWString DetectUnmarkedUtf16(const void* data, size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  const bool cut = size > kUnmarkedUtf16Block;  // the text goes on past the block
  if (!cut && (size & 1)) return CWString();      // half a unit at its end: no UTF-16 text
  const size_t block = std::min(size, kUnmarkedUtf16Block);
  if (block == 0) return CWString();
  const ControlByteCounts counts = CountControlBytes(p, block);
  if (counts.controls == 0) return CWString();  // most text, after one quick look
  // ASCII or UTF-8 with a stray zero byte or control character, one in a
  // hundred bytes at most, is what it reads as (its units would mostly be
  // Chinese ideographs).
  if (counts.zero && FewControlBytes(p, block) && Utf8AsItStands(p, block)) return CWString();
  const size_t units = block / 2;
  // Both readings go on while they may be text: the wrong one mostly ends
  // within a few units, at a lone surrogate or a unit of no writing.
  const bool zeroFree = !counts.zero;
  const size_t allowedMissing = units - (units * 9 + 9) / 10;  // nine in ten units everyday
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
  const bool littleText = littleIn && little.Whole(units, cut), bigText = bigIn && big.Whole(units, cut);
  bool littleEndian;
  if (!zeroFree) {
    // Most zero bytes are the high halves of ASCII and Latin-1 units, but
    // characters such as 一 (U+4E00), the ideographic space (U+3000) and the
    // box drawing ─ (U+2500) put theirs on the other side: the order is the
    // one whose reading is text with more everyday characters, and with as
    // many, the one with the most zero bytes high. Little-endian puts the
    // high byte second.
    const long littleScore = littleText ? static_cast<long>(little.Everyday()) : -1;
    const long bigScore = bigText ? static_cast<long>(big.Everyday()) : -1;
    if (littleScore == bigScore && zerosAt[0] == zerosAt[1]) return CWString();
    littleEndian = littleScore != bigScore ? littleScore > bigScore : zerosAt[1] > zerosAt[0];
    // Nine in ten units of text are everyday characters.
    const Reading& r = littleEndian ? little : big;
    if (!(littleEndian ? littleText : bigText) || r.Everyday() * 10 < units * 9) return CWString();
  } else {
    // No zero byte: every unit is a character of writing that needs none.
    // Where both orders are such writing, Greek and Cyrillic letters tell
    // the order (аспр turned round is 〄䄄㼄䀄).
    const bool littleWriting = littleText && little.Writing() == units;
    const bool bigWriting = bigText && big.Writing() == units;
    if (!littleWriting && !bigWriting) return CWString();
    if (littleWriting && bigWriting && little.Alphabetic() == big.Alphabetic()) return CWString();
    littleEndian = littleWriting && bigWriting ? little.Alphabetic() > big.Alphabetic() : littleWriting;
    // Control characters among ASCII or UTF-8 are most likely what they
    // are; Greek and Cyrillic letters carry theirs in every high byte.
    if ((littleEndian ? little : big).Alphabetic() < units && Utf8AsItStands(p, block)) return CWString();
  }
  return CWString(littleEndian ? u"UTF-16" : u"UTF-16BE");
}
