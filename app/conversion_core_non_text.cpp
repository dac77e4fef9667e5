#include "app/conversion_core_non_text.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

#include "textlib/charset_detect_utf16.h"
#include "textlib/control_byte_count.h"
#include "textlib/instruction_sets.h"
#include "textlib/text_controls.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define QZU_NON_TEXT_AVX2 1
#endif

namespace rg_Ombrine_app {

static_assert(std::endian::native == std::endian::little, "the counters read UTF-16LE units in place");

namespace {

#if defined(QZU_NON_TEXT_AVX2)
// The control characters among `units[0, n)`, n a multiple of 16, counted
// as CountUnitControls below does, sixteen units a step.
__attribute__((target("avx2"))) size_t CountWideUnitControls(const char16_t* units, size_t n) {
  const __m256i zero = _mm256_setzero_si256();
  __m256i controls = zero;  // at most n / 16 a lane: the caller's blocks keep it below 2^15
  for (size_t i = 0; i < n; i += 16) {
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(units + i));
    const __m256i below20 =
        _mm256_cmpeq_epi16(_mm256_and_si256(v, _mm256_set1_epi16(static_cast<short>(0xFFE0))), zero);
    const __m256i tabToCr = _mm256_sub_epi16(v, _mm256_set1_epi16(0x09));
    const __m256i isTabToCr = _mm256_andnot_si256(_mm256_cmpgt_epi16(tabToCr, _mm256_set1_epi16(4)),
                                                  _mm256_cmpgt_epi16(tabToCr, _mm256_set1_epi16(-1)));
    const __m256i subEsc = _mm256_sub_epi16(v, _mm256_set1_epi16(0x1A));
    const __m256i isSubEsc = _mm256_andnot_si256(_mm256_cmpgt_epi16(subEsc, _mm256_set1_epi16(1)),
                                                 _mm256_cmpgt_epi16(subEsc, _mm256_set1_epi16(-1)));
    const __m256i other = _mm256_or_si256(_mm256_andnot_si256(_mm256_or_si256(isTabToCr, isSubEsc), below20),
                                          _mm256_cmpeq_epi16(v, _mm256_set1_epi16(0x7F)));
    controls = _mm256_sub_epi16(controls, other);
  }
  const __m256i pairs = _mm256_madd_epi16(controls, _mm256_set1_epi16(1));
  __m128i sums = _mm_add_epi32(_mm256_castsi256_si128(pairs), _mm256_extracti128_si256(pairs, 1));
  sums = _mm_add_epi32(sums, _mm_srli_si128(sums, 8));
  sums = _mm_add_epi32(sums, _mm_srli_si128(sums, 4));
  return static_cast<size_t>(_mm_cvtsi128_si32(sums));
}
#endif

// The control characters among `units` no text uses, counted until more
// than `enough` are found (then the count is somewhere above it).
#if defined(__SSE2__)
size_t CountUnitControls(const char16_t* units, size_t size, size_t enough) {
  size_t count = 0;
  size_t start = 0;
#if defined(QZU_NON_TEXT_AVX2)
  if (InstructionsAvailable(kAvx2Instructions)) {
    constexpr size_t kWideBlockUnits = 4096;
    const size_t wide = size & ~size_t{15};
    for (; start < wide && count <= enough; start += std::min(kWideBlockUnits, wide - start))
      count += CountWideUnitControls(units + start, std::min(kWideBlockUnits, wide - start));
    if (count > enough) return count;
  }
#endif
  const size_t whole = size & ~size_t{7};
  const __m128i zero = _mm_setzero_si128();
  constexpr size_t kBlockUnits = 2048;  // per-lane counts stay far below 2^15
  for (size_t at = start; at < whole && count <= enough; at += kBlockUnits) {
    const size_t end = std::min(at + kBlockUnits, whole);
    __m128i controls = zero;
    for (size_t i = at; i < end; i += 8) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i));
      const __m128i below20 = _mm_cmpeq_epi16(_mm_and_si128(v, _mm_set1_epi16(static_cast<short>(0xFFE0))), zero);
      // Below 0x20 the differences are small, so signed compares read them.
      const __m128i tabToCr = _mm_sub_epi16(v, _mm_set1_epi16(0x09));
      const __m128i isTabToCr = _mm_andnot_si128(_mm_cmpgt_epi16(tabToCr, _mm_set1_epi16(4)),
                                                 _mm_cmpgt_epi16(tabToCr, _mm_set1_epi16(-1)));
      const __m128i subEsc = _mm_sub_epi16(v, _mm_set1_epi16(0x1A));
      const __m128i isSubEsc = _mm_andnot_si128(_mm_cmpgt_epi16(subEsc, _mm_set1_epi16(1)),
                                                _mm_cmpgt_epi16(subEsc, _mm_set1_epi16(-1)));
      const __m128i other = _mm_or_si128(_mm_andnot_si128(_mm_or_si128(isTabToCr, isSubEsc), below20),
                                         _mm_cmpeq_epi16(v, _mm_set1_epi16(0x7F)));
      controls = _mm_sub_epi16(controls, other);
    }
    // Eight lane counts to one: pairs of 16-bit lanes, then the halves.
    __m128i sums = _mm_madd_epi16(controls, _mm_set1_epi16(1));
    sums = _mm_add_epi32(sums, _mm_srli_si128(sums, 8));
    sums = _mm_add_epi32(sums, _mm_srli_si128(sums, 4));
    count += static_cast<size_t>(_mm_cvtsi128_si32(sums));
  }
  if (count > enough) return count;
  for (size_t i = whole; i < size; ++i) count += OtherControl(units[i]);
  return count;
}
#else
size_t CountUnitControls(const char16_t* units, size_t size, size_t enough) {
  size_t count = 0;
  for (size_t i = 0; i < size && count <= enough; ++i) count += OtherControl(units[i]);
  return count;
}
#endif

std::atomic<bool> g_checkEnabled{true};

// The verdict on `bytes` from their counts: a zero byte, or many control
// characters no text holds, only text in UTF-16 may have, as its reading
// tells. Where a zero first or second byte named UTF-16 alone, the reading
// named no order; the bytes are no text where it says they are no UTF-16
// text either (a second look, only for these few files).
bool NoTextByCounts(std::string_view bytes, const ControlByteCounts& counts, CheckedCharset charset) {
  if (bytes.empty() || !g_checkEnabled.load(std::memory_order_relaxed)) return false;
  if (!counts.zero && !TooManyControls(counts.controls, bytes.size())) return false;
  if (charset == CheckedCharset::kUtf16ByZeroByte) return JudgeUnmarkedUtf16(bytes.data(), bytes.size()).noUtf16Text;
  return DetectUnmarkedUtf16(bytes.data(), bytes.size()).IsEmpty();
}

}  // namespace

bool BytesHoldNoText(std::string_view bytes, CheckedCharset charset) {
  return NoTextByCounts(bytes, CountControlBytes(bytes.data(), bytes.size()), charset);
}

void NonTextByteCounter::Grow(std::string_view bytes) {
  if (m_zero) return;  // settled: only the reading tells
  const size_t upTo = bytes.size() & ~size_t{31};
  if (upTo <= m_counted) return;
  const ControlByteCounts counts = CountControlBytes(bytes.data() + m_counted, upTo - m_counted);
  m_controls += counts.controls;
  m_zero = counts.zero;
  m_counted = upTo;
}

bool NonTextByteCounter::HoldsNoText(std::string_view bytes, size_t markLength, CheckedCharset charset) {
  if (!TextCheckEnabled()) return false;
  markLength = std::min(markLength, bytes.size());
  // The marks (EF BB BF, FF FE, FE FF) hold neither zero bytes nor controls:
  // the counts of the whole file are those after the mark.
  bool markCounted = m_counted <= bytes.size();
  for (size_t i = 0; i < markLength && markCounted; ++i)
    markCounted = bytes[i] != 0 && !OtherControl(static_cast<unsigned char>(bytes[i]));
  if (!markCounted) return rg_Ombrine_app::BytesHoldNoText(bytes.substr(markLength), charset);
  Grow(bytes);
  ControlByteCounts counts;
  counts.controls = m_controls;
  counts.zero = m_zero;
  if (!counts.zero) {
    const ControlByteCounts tail = CountControlBytes(bytes.data() + m_counted, bytes.size() - m_counted);
    counts.controls += tail.controls;
    counts.zero = tail.zero;
  }
  return NoTextByCounts(bytes.substr(markLength), counts, charset);
}

void NonTextUnitCounter::Grow(std::string_view bytes) {
  if (m_counted > bytes.size() || reinterpret_cast<uintptr_t>(bytes.data()) % alignof(char16_t) != 0) return;
  const size_t upTo = bytes.size() & ~size_t{31};
  if (upTo <= m_counted) return;
  // The buffer's start is aligned for units, and m_counted keeps them so.
  m_controls += CountUnitControls(reinterpret_cast<const char16_t*>(bytes.data() + m_counted), (upTo - m_counted) / 2,
                                  SIZE_MAX);
  m_counted = upTo;
}

bool NonTextUnitCounter::Finish(std::string_view bytes) {
  if (m_counted > bytes.size() || reinterpret_cast<uintptr_t>(bytes.data()) % alignof(char16_t) != 0) return false;
  Grow(bytes);
  // A last odd byte is no unit; the mark's unit (U+FEFF) is no control.
  m_controls += CountUnitControls(reinterpret_cast<const char16_t*>(bytes.data() + m_counted),
                                  (bytes.size() - m_counted) / 2, SIZE_MAX);
  m_counted = bytes.size();
  return true;
}

bool NonTextUnitCounter::HoldsNoText(size_t unitCount) const {
  return TextCheckEnabled() && TooManyControls(m_controls, unitCount);
}

void SetTextCheckEnabled(bool enabled) { g_checkEnabled.store(enabled, std::memory_order_relaxed); }
bool TextCheckEnabled() { return g_checkEnabled.load(std::memory_order_relaxed); }

bool UnitsHoldNoText(std::u16string_view units) {
  if (!TextCheckEnabled()) return false;
  return TooManyControls(CountUnitControls(units.data(), units.size(), ControlsForNoText(units.size())), units.size());
}

}  // namespace rg_Ombrine_app
