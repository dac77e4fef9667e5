#pragma once
// CountControlBytes: the bytes of a text read in an ASCII-based charset (the
// system code page, UTF-8) that are control characters no text holds
// (OtherControl, textlib/text_controls.h), a zero byte among them. No byte
// below 0x40 continues a character in these charsets, so the bytes are
// counted as they are. Pure function of the bytes; any thread; vector
// instructions (AVX2 where the processor has it, SSE2 otherwise).
#include <cstddef>

struct ControlByteCounts {
  size_t controls = 0;  // control characters no text holds, zero bytes included
  bool zero = false;    // a zero byte is among them
};

// The counts of `size` bytes at `data`. Only text in UTF-16 holds a zero
// byte, and only its reading can tell more: the count may end at the first
// zero byte (somewhat past it), `controls` then counting what was seen.
ControlByteCounts CountControlBytes(const void* data, size_t size);
