// The AVX2 build of the reading of unmarked UTF-16: 32 units of both byte
// orders a step. Every header is included before the target pragma, so that
// no function they define is built for AVX2 here and then taken by the
// linker for callers without it.
//
// The 64 bytes of 32 units split into their even and their odd bytes: in
// little-endian order the odd ones are the high bytes H of the units and the
// even ones their low bytes L, in big-endian order the other way round. What
// a unit is follows from H with few exceptions, so it is looked up by the
// halves of H, 32 units an instruction, in tables made from the ranges of
// textlib/charset_detect_utf16_reading.h:
// - for most H every L counts (一 to 鿿 all) or none does: two tables by the
//   high and the low four bits of H, whose flags meet for those H, and for
//   the surrogates;
// - for a few H one run of L counts (U+2000-206F, U+FF00-FFEF): a key made
//   from H names the H that owns it and the first and last L;
// - where H is 0 (ASCII, Latin-1), two tables by the halves of L tell text
//   from control characters.
// Counts go into bytes for a chunk of vectors, then into the totals. What
// text seldom holds, surrogates and U+FFFE/FFFF, is only noticed by the
// vectors; the units of the chunks that hold it are then read one by one.
#include "textlib/charset_detect_utf16_reading.h"

#if QZU_UTF16_READING_AVX2
#include <immintrin.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "textlib/text_controls.h"

namespace {

constexpr std::array<uint8_t, 0x10000> kUnitWriting = PaintUnitWriting();

// A unit that counts for its order: everyday writing where the block holds
// zero bytes, writing where it holds none, and the surrogates, which count
// once their pairs are whole.
constexpr bool Counted(unsigned u, bool everyday) {
  return (u >= 0xD800 && u <= 0xDFFF) || (kUnitWriting[u] & (everyday ? kEverydayUnit : kWritingUnit));
}

// What the L of the units with one high byte H that count are.
enum LowBytesKind : uint8_t { kNoLowByte, kEveryLowByte, kRunOfLowBytes, kOtherLowBytes };
struct LowBytes {
  uint8_t kind = kNoLowByte;
  uint8_t first = 0, last = 0;  // of a run
};

constexpr std::array<LowBytes, 256> LowBytesByHigh(bool everyday) {
  std::array<LowBytes, 256> out{};
  for (unsigned h = 0; h < 256; ++h) {
    int first = -1, last = -1, count = 0;
    for (unsigned l = 0; l < 256; ++l) {
      if (!Counted(h << 8 | l, everyday)) continue;
      if (first < 0) first = static_cast<int>(l);
      last = static_cast<int>(l);
      ++count;
    }
    LowBytes& b = out[h];
    b.kind = count == 0 ? kNoLowByte : count == 256 ? kEveryLowByte : count == last - first + 1 ? kRunOfLowBytes
                                                                                             : kOtherLowBytes;
    if (b.kind == kRunOfLowBytes) b.first = static_cast<uint8_t>(first), b.last = static_cast<uint8_t>(last);
  }
  return out;
}

// Flags of a byte by its two halves: for each set of low halves that some
// high halves take whole, one flag, set in byHigh for those high halves and
// in byLow for the low halves of the set; so byHigh[b >> 4] & byLow[b & 15]
// holds one of `flags` exactly for the bytes b of `member`. False when more
// than the flags' bits are wanted.
constexpr bool AddNibbleFlags(bool (&member)[256], uint8_t flags, uint8_t (&byHigh)[16], uint8_t (&byLow)[16]) {
  uint16_t sets[8] = {};
  uint8_t bits[8] = {};
  int used = 0;
  uint8_t free = flags;
  for (unsigned n = 0; n < 16; ++n) {
    uint16_t set = 0;
    for (unsigned l = 0; l < 16; ++l)
      if (member[n << 4 | l]) set = static_cast<uint16_t>(set | 1u << l);
    if (set == 0) continue;
    int k = 0;
    while (k < used && sets[k] != set) ++k;
    if (k == used) {
      if (free == 0) return false;
      sets[used] = set;
      bits[used] = static_cast<uint8_t>(free & -free);
      free = static_cast<uint8_t>(free & (free - 1));
      for (unsigned l = 0; l < 16; ++l)
        if (set >> l & 1) byLow[l] = static_cast<uint8_t>(byLow[l] | bits[used]);
      ++used;
    }
    byHigh[n] = static_cast<uint8_t>(byHigh[n] | bits[k]);
  }
  return true;
}

constexpr uint8_t kEveryLowByteFlags = 0x3F;  // byHigh/byLow: every L counts
constexpr uint8_t kHighSurrogateFlag = 0x40;
constexpr uint8_t kLowSurrogateFlag = 0x80;
constexpr uint8_t kAsciiCountedFlags = 0x0F;  // asciiByHigh/asciiByLow: H 0, L counts
constexpr uint8_t kAsciiControlFlags = 0x70;  // H 0, L a control character no text holds

struct Tables {
  uint8_t byHigh[16] = {}, byLow[16] = {};
  // key = (H & 15) ^ keyOfHigh[H >> 4]; keyed[key] is the H whose run it
  // names, or an H of another key; first and last bound the run (an empty
  // one where no H has it).
  uint8_t keyOfHigh[16] = {}, keyed[16] = {}, first[16] = {}, last[16] = {};
  uint8_t asciiByHigh[16] = {}, asciiByLow[16] = {};
  bool made = false;  // every H found a place
};

constexpr Tables MakeTables(bool everyday) {
  Tables t;
  const std::array<LowBytes, 256> lows = LowBytesByHigh(everyday);
  bool every[256] = {}, high[256] = {}, low[256] = {};
  for (unsigned h = 0; h < 256; ++h) {
    every[h] = lows[h].kind == kEveryLowByte;
    high[h] = h >= 0xD8 && h <= 0xDB;
    low[h] = h >= 0xDC && h <= 0xDF;
    // Only H 0 has units of other kinds, and only with zero bytes.
    if (lows[h].kind == kOtherLowBytes && (h != 0 || !everyday)) return t;
  }
  if (!AddNibbleFlags(every, kEveryLowByteFlags, t.byHigh, t.byLow) ||
      !AddNibbleFlags(high, kHighSurrogateFlag, t.byHigh, t.byLow) ||
      !AddNibbleFlags(low, kLowSurrogateFlag, t.byHigh, t.byLow))
    return t;
  bool keyUsed[16] = {};
  for (unsigned n = 0; n < 16; ++n) {
    bool placed = false;
    for (unsigned x = 0; x < 16 && !placed; ++x) {
      placed = true;
      for (unsigned l = 0; l < 16; ++l)
        if (lows[n << 4 | l].kind == kRunOfLowBytes && keyUsed[l ^ x]) placed = false;
      if (!placed) continue;
      t.keyOfHigh[n] = static_cast<uint8_t>(x);
      for (unsigned l = 0; l < 16; ++l) {
        const LowBytes& b = lows[n << 4 | l];
        if (b.kind != kRunOfLowBytes) continue;
        keyUsed[l ^ x] = true;
        t.keyed[l ^ x] = static_cast<uint8_t>(n << 4 | l);
        t.first[l ^ x] = b.first;
        t.last[l ^ x] = b.last;
      }
    }
    if (!placed) return t;
  }
  for (unsigned k = 0; k < 16; ++k) {
    if (keyUsed[k]) continue;
    t.keyed[k] = static_cast<uint8_t>((k ^ t.keyOfHigh[0] ^ 1) & 15);  // its key is k ^ 1
    t.first[k] = 0xFF;
    t.last[k] = 0x00;
  }
  if (everyday) {
    bool counted[256] = {}, control[256] = {};
    for (unsigned l = 0; l < 256; ++l) {
      counted[l] = Counted(l, true);
      control[l] = OtherControl(l);
    }
    if (!AddNibbleFlags(counted, kAsciiCountedFlags, t.asciiByHigh, t.asciiByLow) ||
        !AddNibbleFlags(control, kAsciiControlFlags, t.asciiByHigh, t.asciiByLow))
      return t;
  }
  t.made = true;
  return t;
}

constexpr Tables kEverydayTables = MakeTables(true);
constexpr Tables kWritingTables = MakeTables(false);
static_assert(kEverydayTables.made && kWritingTables.made, "the ranges no longer fit the tables");
// Greek and Cyrillic: the end of one H, then every L of the next.
constexpr unsigned kAlphabeticFirst = kAlphabeticRange.first, kAlphabeticLast = kAlphabeticRange.last;
static_assert((kAlphabeticFirst >> 8) + 1 == kAlphabeticLast >> 8 && (kAlphabeticLast & 0xFF) == 0xFF);
static_assert(kWritingTables.keyed[(kAlphabeticFirst >> 8 & 15) ^ kWritingTables.keyOfHigh[0]] ==
                  kAlphabeticFirst >> 8 &&
              kWritingTables.first[(kAlphabeticFirst >> 8 & 15) ^ kWritingTables.keyOfHigh[0]] ==
                  (kAlphabeticFirst & 0xFF));

constexpr size_t kVectorUnits = 32;
// Byte counts reach at most one a vector: a chunk stays far below 255.
constexpr size_t kChunkVectors = 16;
// The filler of the last vector, past the end of the units: U+2020 in both
// orders, which counts (†) and is nothing else.
constexpr uint8_t kFiller = 0x20;
static_assert(Counted(kFiller << 8 | kFiller, true) && Counted(kFiller << 8 | kFiller, false) &&
              !(kUnitWriting[kFiller << 8 | kFiller] & kAlphabeticUnit));

// What one order's units hold, so far.
struct OrderState {
  bool in = true;            // may still be text
  size_t counted = 0;        // units that count, surrogates one each
  size_t second = 0;         // controls (with zero bytes) or Greek and Cyrillic letters (without)
  bool pendingHigh = false;  // the last unit read was a high surrogate
  bool broken = false;       // a lone surrogate, U+FFFE or U+FFFF
};

unsigned UnitAt(const uint8_t* p, size_t i, bool little) {
  return little ? (p[2 * i + 1] << 8 | p[2 * i]) : (p[2 * i] << 8 | p[2 * i + 1]);
}

}  // namespace

#pragma GCC push_options
#pragma GCC target("avx2")

namespace {

__m256i Table(const uint8_t (&t)[16]) {
  return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(t)));
}
__m256i Byte(uint8_t b) { return _mm256_set1_epi8(static_cast<char>(b)); }

uint64_t Sum(__m256i byteCounts) {
  const __m256i sums = _mm256_sad_epu8(byteCounts, _mm256_setzero_si256());
  const __m128i pair = _mm_add_epi64(_mm256_castsi256_si128(sums), _mm256_extracti128_si256(sums, 1));
  return static_cast<uint64_t>(_mm_cvtsi128_si64(pair)) + static_cast<uint64_t>(_mm_extract_epi64(pair, 1));
}

// The tables of one kind of counting, in registers.
struct Lookups {
  __m256i byHigh, byLow, keyOfHigh, keyed, first, last, asciiByHigh, asciiByLow;
  explicit Lookups(const Tables& t)
      : byHigh(Table(t.byHigh)), byLow(Table(t.byLow)), keyOfHigh(Table(t.keyOfHigh)), keyed(Table(t.keyed)),
        first(Table(t.first)), last(Table(t.last)), asciiByHigh(Table(t.asciiByHigh)),
        asciiByLow(Table(t.asciiByLow)) {}
};

// The byte counts of one order over a chunk.
struct OrderSums {
  __m256i counted, second, flags;  // flags: the surrogate flags of every unit, or-ed
  void Clear() { counted = second = flags = _mm256_setzero_si256(); }
};

// One byte of 32 units and its halves.
struct Bytes {
  __m256i value, high, low;  // high and low halves, 0 to 15
};

Bytes Halves(__m256i v) {
  const __m256i nibble = Byte(0x0F);
  return {v, _mm256_and_si256(_mm256_srli_epi16(v, 4), nibble), _mm256_and_si256(v, nibble)};
}

// Counts the 32 units of one order whose high bytes are `h` and low bytes
// `l`; `zeroHigh` marks where h is 0.
template <bool kZeroFree>
inline __attribute__((always_inline)) void CountUnits(const Lookups& t, const Bytes& h, const Bytes& l,
                                                      __m256i zeroHigh, OrderSums& sums) {
  const __m256i one = Byte(1);
  const __m256i flags = _mm256_and_si256(_mm256_shuffle_epi8(t.byHigh, h.high), _mm256_shuffle_epi8(t.byLow, h.low));
  sums.flags = _mm256_or_si256(sums.flags, flags);
  const __m256i every = _mm256_min_epu8(_mm256_and_si256(flags, Byte(kEveryLowByteFlags)), one);
  const __m256i key = _mm256_xor_si256(h.low, _mm256_shuffle_epi8(t.keyOfHigh, h.high));
  const __m256i keyed = _mm256_cmpeq_epi8(_mm256_shuffle_epi8(t.keyed, key), h.value);
  const __m256i first = _mm256_shuffle_epi8(t.first, key), last = _mm256_shuffle_epi8(t.last, key);
  const __m256i inRun = _mm256_and_si256(
      keyed, _mm256_and_si256(_mm256_cmpeq_epi8(_mm256_max_epu8(l.value, first), l.value),
                              _mm256_cmpeq_epi8(_mm256_min_epu8(l.value, last), l.value)));
  sums.counted = _mm256_sub_epi8(_mm256_add_epi8(sums.counted, every), inRun);
  if constexpr (kZeroFree) {
    // The run of the first H of Greek and Cyrillic, and every unit of the next.
    const __m256i alphabetic =
        _mm256_or_si256(_mm256_and_si256(inRun, _mm256_cmpeq_epi8(h.value, Byte(kAlphabeticFirst >> 8))),
                        _mm256_cmpeq_epi8(h.value, Byte(kAlphabeticLast >> 8)));
    sums.second = _mm256_sub_epi8(sums.second, alphabetic);
  } else {
    // Where H is not 0 the look-up by the high half of L gives 0.
    const __m256i index = _mm256_or_si256(l.high, _mm256_andnot_si256(zeroHigh, Byte(0x80)));
    const __m256i ascii =
        _mm256_and_si256(_mm256_shuffle_epi8(t.asciiByHigh, index), _mm256_shuffle_epi8(t.asciiByLow, l.low));
    sums.counted = _mm256_add_epi8(sums.counted, _mm256_min_epu8(_mm256_and_si256(ascii, Byte(kAsciiCountedFlags)), one));
    sums.second = _mm256_add_epi8(sums.second, _mm256_min_epu8(_mm256_and_si256(ascii, Byte(kAsciiControlFlags)), one));
  }
}

struct ChunkSums {
  OrderSums little, big;
  __m256i evenZeros, oddZeros;  // counted while both orders are read
  __m256i maybeNoCharacter;     // both bytes FE or FF: U+FFFE or U+FFFF in one order perhaps
};

// Reads `vectors` vectors from `vector` on; the one at `lastAt` comes from
// `last`.
template <bool kZeroFree, bool kLittle, bool kBig>
void ReadChunk(const Lookups& t, const uint8_t* p, size_t vector, size_t vectors, size_t lastAt,
               const uint8_t* last, ChunkSums& s) {
  const __m256i lowByte = _mm256_set1_epi16(0x00FF);
  const __m256i zero = _mm256_setzero_si256();
  s.little.Clear();
  s.big.Clear();
  s.evenZeros = s.oddZeros = s.maybeNoCharacter = zero;
  for (size_t v = vector; v < vector + vectors; ++v) {
    const uint8_t* at = v == lastAt ? last : p + v * kVectorUnits * 2;
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 32));
    // The units come out in the order 0-7, 16-23, 8-15, 24-31: counts do
    // not mind.
    const Bytes even = Halves(_mm256_packus_epi16(_mm256_and_si256(a, lowByte), _mm256_and_si256(b, lowByte)));
    const Bytes odd = Halves(_mm256_packus_epi16(_mm256_srli_epi16(a, 8), _mm256_srli_epi16(b, 8)));
    __m256i evenZero = zero, oddZero = zero;
    if constexpr (!kZeroFree) {
      evenZero = _mm256_cmpeq_epi8(even.value, zero);
      oddZero = _mm256_cmpeq_epi8(odd.value, zero);
      const __m256i both = _mm256_min_epu8(even.value, odd.value);
      s.maybeNoCharacter = _mm256_or_si256(s.maybeNoCharacter, _mm256_cmpeq_epi8(_mm256_and_si256(both, Byte(0xFE)), Byte(0xFE)));
      if constexpr (kLittle && kBig) {
        s.evenZeros = _mm256_sub_epi8(s.evenZeros, evenZero);
        s.oddZeros = _mm256_sub_epi8(s.oddZeros, oddZero);
      }
    }
    if constexpr (kLittle) CountUnits<kZeroFree>(t, odd, even, oddZero, s.little);
    if constexpr (kBig) CountUnits<kZeroFree>(t, even, odd, evenZero, s.big);
  }
}

// The surrogates of units [from, to) of one order, one by one.
void PairSurrogates(const uint8_t* p, size_t from, size_t to, bool little, OrderState& s) {
  for (size_t i = from; i < to && !s.broken; ++i) {
    const unsigned u = UnitAt(p, i, little);
    s.broken = ((u & 0xFC00) == 0xDC00) != s.pendingHigh;
    s.pendingHigh = (u & 0xFC00) == 0xD800;
  }
}

void FindNoCharacter(const uint8_t* p, size_t from, size_t to, bool little, OrderState& s) {
  for (size_t i = from; i < to && !s.broken; ++i) s.broken = UnitAt(p, i, little) >= 0xFFFE;
}

// Takes the sums of the chunk of units [from, to), `filler` units after
// them, into one order's state, and tells whether it can still be text.
template <bool kZeroFree>
void Settle(const OrderSums& sums, bool maybeNoCharacter, const uint8_t* p, size_t from, size_t to, size_t filler,
            size_t units, bool little, OrderState& s) {
  s.counted += Sum(sums.counted) - filler;
  s.second += Sum(sums.second);
  const __m256i surrogates = _mm256_set1_epi8(static_cast<char>(kHighSurrogateFlag | kLowSurrogateFlag));
  if (s.pendingHigh || !_mm256_testz_si256(sums.flags, surrogates)) PairSurrogates(p, from, to, little, s);
  if (maybeNoCharacter) FindNoCharacter(p, from, to, little, s);
  // As the plain reading, with every surrogate counted: a pair counts two,
  // and a high surrogate at the end, not yet, is left out of the units read
  // too.
  if constexpr (kZeroFree)
    s.in = !s.broken && s.counted == to;
  else
    s.in = !s.broken && !TooManyControls(s.second, units) && to - s.counted <= AllowedMissingEveryday(units);
}

// A high surrogate at the end may wait for the rest of the text where it
// goes on, but then, like a pair, it counts only once it is whole; without
// zero bytes every unit must be writing.
template <bool kZeroFree>
Utf16OrderReading Outcome(const OrderState& s, bool cut) {
  Utf16OrderReading o;
  o.text = s.in && !(s.pendingHigh && (kZeroFree || !cut));
  if (o.text) (kZeroFree ? o.alphabetic : o.everyday) = kZeroFree ? s.second : s.counted - s.pendingHigh;
  return o;
}

template <bool kZeroFree>
Utf16Reading Read(const uint8_t* p, size_t units, bool cut) {
  static const Lookups lookups(kZeroFree ? kWritingTables : kEverydayTables);
  const size_t whole = units / kVectorUnits, vectors = (units + kVectorUnits - 1) / kVectorUnits;
  uint8_t last[kVectorUnits * 2];
  std::memset(last, kFiller, sizeof last);
  std::memcpy(last, p + whole * kVectorUnits * 2, (units - whole * kVectorUnits) * 2);
  OrderState little, big;
  size_t evenZeros = 0, oddZeros = 0;
  ChunkSums sums;
  for (size_t vector = 0; vector < vectors && (little.in || big.in); vector += kChunkVectors) {
    const size_t n = std::min(kChunkVectors, vectors - vector);
    const bool both = little.in && big.in;
    if (both)
      ReadChunk<kZeroFree, true, true>(lookups, p, vector, n, whole, last, sums);
    else if (little.in)
      ReadChunk<kZeroFree, true, false>(lookups, p, vector, n, whole, last, sums);
    else
      ReadChunk<kZeroFree, false, true>(lookups, p, vector, n, whole, last, sums);
    const size_t from = vector * kVectorUnits, to = std::min(units, (vector + n) * kVectorUnits);
    const size_t filler = (vector + n) * kVectorUnits - to;
    const bool maybeNoCharacter = !kZeroFree && !_mm256_testz_si256(sums.maybeNoCharacter, sums.maybeNoCharacter);
    if (both) {
      evenZeros += Sum(sums.evenZeros);
      oddZeros += Sum(sums.oddZeros);
    }
    if (little.in) Settle<kZeroFree>(sums.little, maybeNoCharacter, p, from, to, filler, units, true, little);
    if (big.in) Settle<kZeroFree>(sums.big, maybeNoCharacter, p, from, to, filler, units, false, big);
  }
  Utf16Reading reading;
  reading.little = Outcome<kZeroFree>(little, cut);
  reading.big = Outcome<kZeroFree>(big, cut);
  if (reading.little.text && reading.big.text) {
    reading.evenZeros = evenZeros;
    reading.oddZeros = oddZeros;
  }
  return reading;
}

}  // namespace

Utf16Reading ReadUnmarkedUtf16Avx2(const uint8_t* p, size_t units, bool zeroFree, bool cut) {
  return zeroFree ? Read<true>(p, units, cut) : Read<false>(p, units, cut);
}

#pragma GCC pop_options
#endif
