#pragma once
// For textlib only: the reading of unmarked UTF-16 in both byte orders that
// DetectUnmarkedUtf16 (textlib/charset_detect_utf16.h) judges; callers ask
// that. The units of each order are sorted into kinds, the kinds counted, and
// the counts say whether the order can be text. One plain build, the
// reference, and one for AVX2 that reads 32 units of both orders a step;
// both give exactly the same outcome. Pure functions of the bytes; any thread.
#include <array>
#include <cstddef>
#include <cstdint>

#include "textlib/instruction_sets.h"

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
inline constexpr UnitRange kWritingRanges[] = {
    {0x0370, 0x04FF}, {0x2000, 0x206F}, {0x2100, 0x26FF}, {0x3000, 0x30FF}, {0x3100, 0x33FF},
    {0x3400, 0x4DBF}, {0x4E00, 0x9FFF}, {0xFE30, 0xFE6F}, {0xFF00, 0xFFEF},
};
// Everyday writing adds what brings zero bytes or spaces: ASCII and the
// text controls, Latin letters, and Hangul.
inline constexpr UnitRange kEverydayRangesToo[] = {
    {0x09, 0x0D}, {0x1A, 0x1B}, {0x20, 0x7E}, {0xA0, 0x24F}, {0xAC00, 0xD7A3}};

// Greek and Cyrillic letters.
inline constexpr UnitRange kAlphabeticRange = {0x0370, 0x04FF};

// The writing each unit is, as flags, painted from the ranges: far fewer
// steps at compile time than asking the ranges about every unit.
inline constexpr uint8_t kEverydayUnit = 1, kWritingUnit = 2, kAlphabeticUnit = 4;
constexpr std::array<uint8_t, 0x10000> PaintUnitWriting() {
  std::array<uint8_t, 0x10000> kinds{};
  for (const UnitRange& r : kWritingRanges)
    for (unsigned u = r.first; u <= r.last; ++u) kinds[u] |= kEverydayUnit | kWritingUnit;
  for (const UnitRange& r : kEverydayRangesToo)
    for (unsigned u = r.first; u <= r.last; ++u) kinds[u] |= kEverydayUnit;
  for (unsigned u = kAlphabeticRange.first; u <= kAlphabeticRange.last; ++u) kinds[u] |= kAlphabeticUnit;
  return kinds;
}

// What the units of one byte order read as. The counts are 0 where the order
// cannot be text; with zero bytes in the block only `everyday` is counted,
// without only `alphabetic`.
struct Utf16OrderReading {
  // With zero bytes: every surrogate stands in a pair (a high one the end of
  // the block cuts off, where the text goes on, excepted), no U+FFFE or
  // U+FFFF, no more control characters than TooManyControls allows, and
  // nine in ten units everyday writing, a pair counting two, once a high
  // surrogate cut off at the end is left aside. Without: whole pairs only,
  // and every unit writing (kWritingRanges) or in a pair.
  bool text = false;
  size_t everyday = 0;    // units of everyday writing, a pair counting two
  size_t alphabetic = 0;  // Greek and Cyrillic letters

  bool operator==(const Utf16OrderReading&) const = default;
};

struct Utf16Reading {
  Utf16OrderReading little, big;
  // The zero bytes at even and at odd offsets, counted where both orders
  // can be text (0 otherwise).
  size_t evenZeros = 0, oddZeros = 0;

  bool operator==(const Utf16Reading&) const = default;
};

// Units of everyday writing one reading with zero bytes may lack: one in ten.
constexpr size_t AllowedMissingEveryday(size_t units) { return units - (units * 9 + 9) / 10; }

// The reading of the `units` units at `p` (2 * units bytes) in both orders:
// `zeroFree` when those bytes hold no zero byte, `cut` when the text goes on
// past them. Each order stops being read where it can no longer be text.
Utf16Reading ReadUnmarkedUtf16(const uint8_t* p, size_t units, bool zeroFree, bool cut);
// The same with the given build (textlib/instruction_sets.h); the baseline,
// the plain reading, where that one is not available.
Utf16Reading ReadUnmarkedUtf16With(int instructionSet, const uint8_t* p, size_t units, bool zeroFree, bool cut);

#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && !defined(__AVX2__)
#define QZU_UTF16_READING_AVX2 1
// The AVX2 build; call it only where InstructionsAvailable(kAvx2Instructions).
Utf16Reading ReadUnmarkedUtf16Avx2(const uint8_t* p, size_t units, bool zeroFree, bool cut);
#else
#define QZU_UTF16_READING_AVX2 0
#endif
