#pragma once
// UTF-16 without a byte-order mark, told by its reading: where text holds
// zero bytes, or control characters no text holds, UTF-16 is the only text
// that does, and the order of its bytes is the one that reads as everyday
// writing. "　　" (U+3000) begins 00 30 in little-endian order, 一 (U+4E00)
// 00 4E, and "参考手册" in UTF-16LE holds no zero byte at all (C2 53 03 80 …):
// neither the first two bytes nor the side of the zero bytes tell the order.
// Both DetectEncoding and the check for files that are not text go by this
// one judgement: the name of the order, and where it names none, whether the
// bytes hold no UTF-16 text at all. Pure functions of the bytes; any thread.
#include <cstddef>

#include "common/wstring.h"

// The bytes a look at unmarked text reads: enough lines to tell, and no more
// however long the file.
inline constexpr size_t kUnmarkedUtf16Block = size_t{64} << 10;

// "UTF-16" (little-endian) or "UTF-16BE" when the first kUnmarkedUtf16Block
// bytes of `data` hold a zero byte or a control character no text holds
// (OtherControl, textlib/text_controls.h), and their reading in one order
// is text; "" otherwise (no such byte, no order ahead, half a unit at the
// end of the text, no reading that is text). Bytes that are ASCII or
// well-formed UTF-8 whose control characters, a stray zero byte among them,
// are at most one in a hundred are that text: their units would mostly read
// as Chinese ideographs.
// A reading is text when every surrogate stands in a pair (one that the end
// of the block cuts off excepted), it holds no U+FFFE or U+FFFF, no more
// control characters than TooManyControls allows, and:
// - with zero bytes: nine in ten of its units are everyday writing (ASCII
//   and the text controls, Latin, Greek and Cyrillic letters, punctuation,
//   the symbols Chinese documents use: letterlike symbols, Roman numerals,
//   arrows, mathematical signs, circled and parenthesised numbers, box
//   drawing, shapes; CJK ideographs and punctuation, kana, bopomofo, Hangul,
//   full-width forms). The order is the one whose reading holds more of
//   them, or with as many, the one with more zero bytes in the high half;
// - without a zero byte the text holds no ASCII, no line break and no space:
//   it is Chinese, Japanese, Greek or Cyrillic writing alone, every unit one
//   of its characters, punctuation or symbols (not Hangul: Korean writes
//   spaces, and the common characters of GBK read as Hangul syllables). Bytes
//   that are ASCII or well-formed UTF-8 apart from their control characters
//   are read so (fields of ASCII text joined by control characters would
//   read as Chinese), unless every unit is a Greek or Cyrillic letter.
CWString DetectUnmarkedUtf16(const void* data, size_t size);

// The judgement behind DetectUnmarkedUtf16, for bytes that a zero first or
// second byte would name UTF-16 where the reading names no order.
struct UnmarkedUtf16Judgement {
  CWString name;  // DetectUnmarkedUtf16 of the bytes
  // The bytes (their first kUnmarkedUtf16Block) hold a zero byte, and no
  // UTF-16 text: they are ASCII or well-formed UTF-8 whose control characters
  // are at most one in a hundred bytes, or neither order reads as everyday
  // text and the bytes are no UTF-16 of other writing either (Thai, Arabic,
  // Vietnamese...: that is well-formed UTF-16 in one order, with more zero
  // bytes than a stray one or two). Not said where the reading cannot tell:
  // both orders are text with as many everyday characters and as many zero
  // bytes on each side, or the bytes are fewer than a hundred with a stray
  // zero byte or control character or two (TooManyControls,
  // textlib/text_controls.h). Half a unit at the end of a text is left out
  // of this verdict, though it leaves the name empty.
  bool noUtf16Text = false;
};
UnmarkedUtf16Judgement JudgeUnmarkedUtf16(const void* data, size_t size);
