#include "textlib/charset_detect_utf16.h"

#include <algorithm>
#include <cstdint>

#include "textlib/charset_detect_count.h"
#include "textlib/charset_detect_utf16_reading.h"
#include "textlib/control_byte_count.h"
#include "textlib/text_controls.h"

namespace {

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

// Whether a stray zero byte or control character in `p[0, size)` cannot be
// told from UTF-16: under a hundred bytes, where FewControlBytes allows none,
// a text may still hold one or two (TooManyControls), and so few units say
// little about their reading. A short line of ASCII after a NUL and 第一章 in
// UTF-16LE (2C 7B 00 4E E0 7A) look much alike.
bool TooShortToTell(const uint8_t* p, size_t size) {
  if (size * kControlsPerHundred >= 100) return false;
  size_t controls = 0;
  for (size_t i = 0; i < size; ++i) controls += OtherControl(p[i]);
  return !TooManyControls(controls, size);
}

// Whether the `units` units at `p`, read in one byte order, are well-formed
// UTF-16 that text could be: every surrogate in a pair (a high one that the
// end of the block cuts off excepted, where the text goes on), no U+FFFE or
// U+FFFF, and no more control characters than TooManyControls allows.
// Whatever its writing.
bool WellFormedUtf16(const uint8_t* p, size_t units, bool littleEndian, bool cut) {
  const auto unit = [p, littleEndian](size_t i) -> unsigned {
    return littleEndian ? p[2 * i] | p[2 * i + 1] << 8 : p[2 * i] << 8 | p[2 * i + 1];
  };
  size_t controls = 0;
  for (size_t i = 0; i < units; ++i) {
    const unsigned u = unit(i);
    if (u >= 0xD800 && u <= 0xDBFF) {
      if (i + 1 == units) return cut;
      const unsigned next = unit(++i);
      if (next < 0xDC00 || next > 0xDFFF) return false;
    } else if ((u >= 0xDC00 && u <= 0xDFFF) || u >= 0xFFFE) {
      return false;
    } else {
      controls += OtherControl(u);
    }
  }
  return !TooManyControls(controls, units);
}

// Whether the bytes `p[0, size)`, whose reading is no everyday text in either
// order, may still be UTF-16 of a writing the reading does not count as
// everyday (Thai, Arabic, Devanagari, the letters of Vietnamese): such text is
// well-formed UTF-16 in its own order, and its spaces, digits and line breaks
// bring it more zero bytes than a stray one or two. A text led by a NUL has
// that NUL alone; a binary is no well-formed UTF-16 in either order.
bool MayBeOtherWriting(const uint8_t* p, size_t size, bool cut) {
  size_t zeros = 0;
  for (size_t i = 0; i < size && zeros <= kStrayControls; ++i) zeros += p[i] == 0;
  if (zeros <= kStrayControls) return false;
  return WellFormedUtf16(p, size / 2, true, cut) || WellFormedUtf16(p, size / 2, false, cut);
}

// kNoEverydayText: with zero bytes, neither order reads as everyday text;
// kNoUtf16Text: the bytes are ASCII or UTF-8 with a stray zero byte.
enum class Utf16Verdict { kLittleEndian, kBigEndian, kUntold, kNoEverydayText, kNoUtf16Text };

// The verdict on the whole units of `p[0, block)`, `cut` when the text goes
// on past them.
Utf16Verdict ReadVerdict(const uint8_t* p, size_t block, bool cut) {
  if (block == 0) return Utf16Verdict::kUntold;
  const ControlByteCounts counts = CountControlBytes(p, block);
  if (counts.controls == 0) return Utf16Verdict::kUntold;  // most text, after one quick look
  // ASCII or UTF-8 with a stray zero byte or control character, one in a
  // hundred bytes at most, is what it reads as (its units would mostly be
  // Chinese ideographs).
  if (counts.zero && FewControlBytes(p, block) && Utf8AsItStands(p, block)) return Utf16Verdict::kNoUtf16Text;
  const size_t units = block / 2;
  const bool zeroFree = !counts.zero;
  const Utf16Reading reading = ReadUnmarkedUtf16(p, units, zeroFree, cut);
  const Utf16OrderReading &little = reading.little, &big = reading.big;
  bool littleEndian;
  if (!zeroFree) {
    // Most zero bytes are the high halves of ASCII and Latin-1 units, but
    // characters such as 一 (U+4E00), the ideographic space (U+3000) and the
    // box drawing ─ (U+2500) put theirs on the other side: the order is the
    // one whose reading is text with more everyday characters, and with as
    // many, the one with the most zero bytes high. Little-endian puts the
    // high byte second.
    const long littleScore = little.text ? static_cast<long>(little.everyday) : -1;
    const long bigScore = big.text ? static_cast<long>(big.everyday) : -1;
    if (little.text && littleScore == bigScore && reading.evenZeros == reading.oddZeros) return Utf16Verdict::kUntold;
    littleEndian = littleScore != bigScore ? littleScore > bigScore : reading.oddZeros > reading.evenZeros;
    // Nine in ten units of text are everyday characters.
    const Utf16OrderReading& r = littleEndian ? little : big;
    if (!r.text || r.everyday * 10 < units * 9)
      return TooShortToTell(p, block) ? Utf16Verdict::kUntold : Utf16Verdict::kNoEverydayText;
  } else {
    // No zero byte: every unit is a character of writing that needs none.
    // Where both orders are such writing, Greek and Cyrillic letters tell
    // the order (аспр turned round is 〄䄄㼄䀄). Such bytes never meet the
    // zero-byte rule, so no verdict of no UTF-16 text is given here.
    if (!little.text && !big.text) return Utf16Verdict::kUntold;
    if (little.text && big.text && little.alphabetic == big.alphabetic) return Utf16Verdict::kUntold;
    littleEndian = little.text && big.text ? little.alphabetic > big.alphabetic : little.text;
    // Control characters among ASCII or UTF-8 are most likely what they
    // are; Greek and Cyrillic letters carry theirs in every high byte.
    if ((littleEndian ? little : big).alphabetic < units && Utf8AsItStands(p, block)) return Utf16Verdict::kUntold;
  }
  return littleEndian ? Utf16Verdict::kLittleEndian : Utf16Verdict::kBigEndian;
}

CWString NameOf(Utf16Verdict verdict) {
  if (verdict == Utf16Verdict::kLittleEndian) return CWString(u"UTF-16");
  if (verdict == Utf16Verdict::kBigEndian) return CWString(u"UTF-16BE");
  return CWString();
}

}  // namespace

CWString DetectUnmarkedUtf16(const void* data, size_t size) {
  const bool cut = size > kUnmarkedUtf16Block;  // the text goes on past the block
  if (!cut && (size & 1)) return CWString();      // half a unit at its end: no order named
  return NameOf(ReadVerdict(static_cast<const uint8_t*>(data), std::min(size, kUnmarkedUtf16Block), cut));
}

UnmarkedUtf16Judgement JudgeUnmarkedUtf16(const void* data, size_t size) {
  const bool cut = size > kUnmarkedUtf16Block;
  const bool halfUnit = !cut && (size & 1);
  const auto* p = static_cast<const uint8_t*>(data);
  const size_t block = cut ? kUnmarkedUtf16Block : size & ~size_t{1};
  const Utf16Verdict verdict = ReadVerdict(p, block, cut);
  UnmarkedUtf16Judgement judgement;
  if (!halfUnit) judgement.name = NameOf(verdict);
  judgement.noUtf16Text = verdict == Utf16Verdict::kNoUtf16Text ||
                          (verdict == Utf16Verdict::kNoEverydayText && !MayBeOtherWriting(p, block, cut));
  return judgement;
}
