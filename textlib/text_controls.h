#pragma once
// The control characters text holds, and those no text uses, and how many of
// those a text may hold: the one rule that both the check for files that are
// not text and the detection of UTF-16 without a mark go by.
#include <algorithm>
#include <cstddef>

// Control characters a text may hold: TAB, LF, VT, FF, CR, SUB (an old end
// of file) and ESC (terminal colours in logs).
constexpr bool TextControl(unsigned c) { return (c >= 0x09 && c <= 0x0D) || c == 0x1A || c == 0x1B; }
// The others below 0x20, and DEL.
constexpr bool OtherControl(unsigned c) { return (c < 0x20 && !TextControl(c)) || c == 0x7F; }

// A text of `size` characters may hold a stray one or two of the others, or
// one in a hundred; more make it no text.
inline constexpr size_t kStrayControls = 2;
inline constexpr size_t kControlsPerHundred = 1;
constexpr bool TooManyControls(size_t controls, size_t size) {
  return controls > kStrayControls && controls * 100 > size * kControlsPerHundred;
}
// The fewest of them that make `size` characters no text.
constexpr size_t ControlsForNoText(size_t size) {
  return std::max(kStrayControls, size * kControlsPerHundred / 100) + 1;
}
