#include "textlib/control_byte_count.h"

#include <algorithm>
#include <cstdint>

#include "textlib/instruction_sets.h"
#include "textlib/text_controls.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define QZU_CONTROL_COUNT_AVX2 1
#endif

namespace {

// The counts go through the bytes in blocks and look at what they have found
// after each: a zero byte ends them. A block of bytes is 255 vectors of 16:
// each lane counts to 255 at most.
constexpr size_t kBlockBytes = 255 * 16;

// Counts the bytes of `p[0, n)`, n a multiple of 16 at most kBlockBytes.
#if defined(__SSE2__)
void CountBlock(const unsigned char* p, size_t n, ControlByteCounts& counts) {
  const __m128i zero = _mm_setzero_si128();
  __m128i controls = zero;  // a count per lane, at most 255
  __m128i zeros = zero;
  for (size_t i = 0; i < n; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    const __m128i below20 = _mm_cmpeq_epi8(_mm_min_epu8(v, _mm_set1_epi8(0x1F)), v);
    const __m128i tabToCr = _mm_sub_epi8(v, _mm_set1_epi8(0x09));
    const __m128i isTabToCr = _mm_cmpeq_epi8(_mm_min_epu8(tabToCr, _mm_set1_epi8(4)), tabToCr);
    const __m128i subEsc = _mm_sub_epi8(v, _mm_set1_epi8(0x1A));
    const __m128i isSubEsc = _mm_cmpeq_epi8(_mm_min_epu8(subEsc, _mm_set1_epi8(1)), subEsc);
    const __m128i other = _mm_or_si128(_mm_andnot_si128(_mm_or_si128(isTabToCr, isSubEsc), below20),
                                       _mm_cmpeq_epi8(v, _mm_set1_epi8(0x7F)));
    controls = _mm_sub_epi8(controls, other);
    zeros = _mm_or_si128(zeros, _mm_cmpeq_epi8(v, zero));
  }
  const __m128i sums = _mm_sad_epu8(controls, zero);
  counts.controls += static_cast<size_t>(_mm_cvtsi128_si32(sums)) +
                     static_cast<size_t>(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
  counts.zero |= _mm_movemask_epi8(zeros) != 0;
}
#else
void CountBlock(const unsigned char* p, size_t n, ControlByteCounts& counts) {
  for (size_t i = 0; i < n; ++i) {
    counts.controls += OtherControl(p[i]);
    counts.zero |= p[i] == 0;
  }
}
#endif

#if defined(QZU_CONTROL_COUNT_AVX2)
// Thirty-two bytes a step, each sorted by two table look-ups: one by its low
// four bits, one by its high four, whose flags meet only for the control
// characters no text uses (0x00-0x08, 0x0E-0x19, 0x1C-0x1F and 0x7F).
constexpr size_t kWideBlockBytes = 255 * 32;

__attribute__((target("avx2"))) void CountWideBlock(const unsigned char* p, size_t n, ControlByteCounts& counts) {
  // Flag 1: high half 0 and low half not 9-D; flag 2: high half 1 and low
  // half not A-B; flag 4: 0x7F.
  const __m256i byLow = _mm256_setr_epi8(3, 3, 3, 3, 3, 3, 3, 3, 3, 2, 0, 0, 2, 2, 3, 7,  //
                                         3, 3, 3, 3, 3, 3, 3, 3, 3, 2, 0, 0, 2, 2, 3, 7);
  const __m256i byHigh = _mm256_setr_epi8(1, 2, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0,  //
                                          1, 2, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0);
  const __m256i nibble = _mm256_set1_epi8(0x0F);
  const __m256i one = _mm256_set1_epi8(1);
  const __m256i zero = _mm256_setzero_si256();
  __m256i controls = zero;  // a count per lane, at most 255
  __m256i zeros = zero;
  for (size_t i = 0; i < n; i += 32) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
    const __m256i low = _mm256_shuffle_epi8(byLow, _mm256_and_si256(v, nibble));
    const __m256i high = _mm256_shuffle_epi8(byHigh, _mm256_and_si256(_mm256_srli_epi16(v, 4), nibble));
    controls = _mm256_add_epi8(controls, _mm256_min_epu8(_mm256_and_si256(low, high), one));
    zeros = _mm256_or_si256(zeros, _mm256_cmpeq_epi8(v, zero));
  }
  const __m256i sums = _mm256_sad_epu8(controls, zero);
  const __m128i half = _mm_add_epi64(_mm256_castsi256_si128(sums), _mm256_extracti128_si256(sums, 1));
  counts.controls += static_cast<size_t>(_mm_cvtsi128_si64(half)) +
                     static_cast<size_t>(_mm_cvtsi128_si64(_mm_srli_si128(half, 8)));
  counts.zero |= _mm256_movemask_epi8(zeros) != 0;
}
#endif

}  // namespace

ControlByteCounts CountControlBytes(const void* data, size_t size) {
  ControlByteCounts counts;
  const auto* p = static_cast<const unsigned char*>(data);
  size_t whole = 0;
#if defined(QZU_CONTROL_COUNT_AVX2)
  if (InstructionsAvailable(kAvx2Instructions)) {
    const size_t wide = size & ~size_t{31};
    for (; whole < wide; whole += kWideBlockBytes) {
      CountWideBlock(p + whole, std::min(kWideBlockBytes, wide - whole), counts);
      if (counts.zero) return counts;
    }
    whole = wide;
  }
#endif
  for (const size_t vectors = size & ~size_t{15}; whole < vectors;) {
    const size_t n = std::min(kBlockBytes, vectors - whole);
    CountBlock(p + whole, n, counts);
    whole += n;
    if (counts.zero) return counts;
  }
  for (size_t i = whole; i < size; ++i) {
    counts.controls += OtherControl(p[i]);
    counts.zero |= p[i] == 0;
  }
  return counts;
}
