// The vector build of the reading of unmarked UTF-16 against the plain one:
// every unit, then random text at the edges of the ranges, with zero bytes,
// controls, surrogates paired, lone and cut off, and U+FFFE/FFFF, in sizes
// that cross the 16- and 32-unit vectors, the chunks and the block.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "textlib/charset_detect_utf16.h"
#include "textlib/charset_detect_utf16_reading.h"
#include "test_support.h"

namespace {

// The units as bytes in either order.
std::string Bytes(const std::vector<uint16_t>& units, bool littleEndian) {
  return qzu_test::Utf16Bytes(std::u16string(units.begin(), units.end()), littleEndian);
}

std::string Describe(const Utf16Reading& r) {
  const auto order = [](const Utf16OrderReading& o) {
    return std::string(o.text ? "text" : "no text") + " everyday " + std::to_string(o.everyday) + " alphabetic " +
           std::to_string(o.alphabetic);
  };
  return "little: " + order(r.little) + "; big: " + order(r.big) + "; zeros " + std::to_string(r.evenZeros) + "/" +
         std::to_string(r.oddZeros);
}

// Both builds read `bytes` alike, with and without zero bytes assumed and
// with the text cut or not; false when they do not (the difference
// reported). The plain reading's outcomes are added to `seen`.
struct Seen {
  size_t bothText = 0, oneText = 0, noText = 0;
};
bool ReadAlike(const std::string& bytes, Seen& seen, const std::string& what) {
  const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
  const size_t units = bytes.size() / 2;
  for (const bool zeroFree : {false, true}) {
    for (const bool cut : {false, true}) {
      const Utf16Reading plain = ReadUnmarkedUtf16With(kBaselineInstructions, p, units, zeroFree, cut);
      const Utf16Reading fast = ReadUnmarkedUtf16With(kAvx2Instructions, p, units, zeroFree, cut);
      if (!(plain == fast)) {
        ADD_FAILURE() << what << ", " << units << " units" << (zeroFree ? ", read without zero bytes" : "")
                      << (cut ? ", cut" : "") << "\n  plain: " << Describe(plain) << "\n  fast:  " << Describe(fast);
        return false;
      }
      (plain.little.text && plain.big.text ? seen.bothText : plain.little.text || plain.big.text ? seen.oneText
                                                                                                   : seen.noText) += 1;
    }
  }
  return true;
}

class Utf16ReadingBuilds : public testing::Test {
 protected:
  void SetUp() override {
    if (!InstructionsAvailable(kAvx2Instructions)) GTEST_SKIP() << "this processor has no AVX2";
  }
};

// Each unit three times (the first in a vector of its own, one across the
// edge of a vector, one last) among units that are writing in both orders:
// whether it counts, is a letter, a control or a surrogate shows in the
// outcome. Three controls in 40 units are too many, three units of no
// writing not yet.
TEST_F(Utf16ReadingBuilds, EveryUnitReadsAlike) {
  Seen seen;
  for (unsigned u = 0; u < 0x10000; ++u) {
    for (const bool withZero : {true, false}) {
      std::vector<uint16_t> units(40, 0x4E4E);
      if (withZero) units[0] = 0x0020;
      units[5] = units[31] = units[39] = static_cast<uint16_t>(u);
      if (!ReadAlike(Bytes(units, true), seen, "unit " + std::to_string(u))) return;
    }
  }
  EXPECT_GT(seen.bothText, 10000u);
  EXPECT_GT(seen.oneText, 10000u);
  EXPECT_GT(seen.noText, 10000u);
}

// The units at the edges of every range, and those of texts in both orders.
std::vector<uint16_t> Palette() {
  std::vector<uint16_t> palette = {0x0000, 0x0001, 0x0008, 0x0009, 0x000A, 0x000D, 0x000E, 0x0019, 0x001A,
                                   0x001B, 0x001C, 0x001F, 0x0020, 0x0041, 0x007E, 0x007F, 0x0080, 0x009F,
                                   0x00A0, 0x00FF, 0x0100, 0x024F, 0x0250, 0x036F, 0x0370, 0x03FF, 0x0400,
                                   0x04FF, 0x0500, 0x1FFF, 0x2000, 0x206F, 0x2070, 0x20FF, 0x2100, 0x26FF,
                                   0x2700, 0x2FFF, 0x3000, 0x30FF, 0x3100, 0x33FF, 0x3400, 0x4DBF, 0x4DC0,
                                   0x4DFF, 0x4E00, 0x9FFF, 0xA000, 0xABFF, 0xAC00, 0xD7A3, 0xD7A4, 0xD7FF,
                                   0xD800, 0xDBFF, 0xDC00, 0xDFFF, 0xE000, 0xFE2F, 0xFE30, 0xFE6F, 0xFE70,
                                   0xFEFF, 0xFF00, 0xFFEF, 0xFFF0, 0xFFFD, 0xFFFE, 0xFFFF, 0x0D0A, 0x0A0D,
                                   0x2020, 0x3030, 0x4E4E, 0x0303, 0x0404, 0x7E7E, 0xFEFE, 0xD8D8, 0xDCDC};
  return palette;
}

// Random text: mostly units that are everyday writing in both orders (so
// that both readings often go to the end), with a share of the palette,
// pairs of surrogates in either order, and runs that cross the vectors.
std::vector<uint16_t> RandomUnits(std::mt19937& rng, size_t size, int oddPercent) {
  static const uint16_t common[] = {0x2020, 0x4E4E, 0x3030, 0x0020, 0x2000, 0x0041, 0x4100, 0x6E4E, 0x0404, 0xFF0C};
  static const std::vector<uint16_t> palette = Palette();
  std::vector<uint16_t> units;
  while (units.size() < size) {
    const int r = static_cast<int>(rng() % 100);
    if (r < oddPercent) {
      units.push_back(palette[rng() % palette.size()]);
    } else if (r < oddPercent + 2) {
      // A pair in one order or the other.
      const bool little = rng() & 1;
      const uint16_t high = static_cast<uint16_t>(0xD800 + rng() % 0x400), low = static_cast<uint16_t>(0xDC00 + rng() % 0x400);
      units.push_back(little ? high : static_cast<uint16_t>(high << 8 | high >> 8));
      units.push_back(little ? low : static_cast<uint16_t>(low << 8 | low >> 8));
    } else if (r < oddPercent + 4) {
      units.insert(units.end(), 1 + rng() % 40, common[rng() % std::size(common)]);
    } else {
      units.push_back(common[rng() % std::size(common)]);
    }
  }
  units.resize(size);
  return units;
}

TEST_F(Utf16ReadingBuilds, RandomTextReadsAlike) {
  std::mt19937 rng(41);
  Seen seen;
  for (int round = 0; round < 6000; ++round) {
    // Sizes around the vectors and chunks, now and then up to a whole block.
    const size_t size = round % 100 == 0 ? kUnmarkedUtf16Block / 2 - rng() % 40 : round % 3 == 0 ? rng() % 70
                                                                                 : rng() % 2000;
    const int oddPercent = static_cast<int>(round % 4 == 0 ? rng() % 40 : rng() % 4);
    const std::vector<uint16_t> units = RandomUnits(rng, size, oddPercent);
    if (!ReadAlike(Bytes(units, true), seen, "round " + std::to_string(round))) return;
  }
  // Each outcome occurs often enough for the comparison to mean something.
  EXPECT_GT(seen.bothText, 2000u);
  EXPECT_GT(seen.oneText, 2000u);
  EXPECT_GT(seen.noText, 2000u);
}

// A surrogate pair across every edge of the vectors and chunks, and one cut
// by the end: a high surrogate last.
TEST_F(Utf16ReadingBuilds, SurrogatesAtTheEdgesReadAlike) {
  Seen seen;
  for (const size_t size : {size_t{31}, size_t{32}, size_t{33}, size_t{511}, size_t{512}, size_t{513}, size_t{1100}}) {
    for (size_t at = 0; at < size; ++at) {
      std::vector<uint16_t> units(size, 0x4E4E);
      units[0] = 0x0020;
      units[at] = 0xD83D;
      if (at + 1 < size) units[at + 1] = 0xDE00;
      if (!ReadAlike(Bytes(units, true), seen, "a pair at " + std::to_string(at))) return;
      if (!ReadAlike(Bytes(units, false), seen, "a pair in big-endian order at " + std::to_string(at))) return;
    }
  }
}

}  // namespace
