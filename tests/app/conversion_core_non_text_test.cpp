// The check for files that are not text: bytes read in an ASCII-based
// charset and units read as UTF-16, against fixed answers, counted in one
// piece and while the file is read; and, through the conversion core, files
// that detection names UTF-16 by a zero first or second byte alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "app/conversion_core_non_text.h"
#include "common/mem.h"
#include "conversion_fakes.h"
#include "test_support.h"
#include "textlib/charset_detect.h"
#include "zero_led_files.h"

using namespace rg_Ombrine_app;

namespace {

using qzu_test::Utf16Bytes;

// Small 16-bit numbers after a two-letter tag, as a binary file holds them.
std::string SmallNumbers(bool littleEndian) {
  std::string bytes = "QZ";
  for (unsigned n = 1; n <= 200; ++n) {
    bytes += static_cast<char>(littleEndian ? n : 0);
    bytes += static_cast<char>(littleEndian ? 0 : n);
  }
  return bytes;
}

TEST(TheCheckForText, FixedAnswers) {
  const std::string gbk2 = "\xB1\xB8\xD7\xA2\x01\xCD\xEA\xB3\xC9\x01\n";      // 备注^A完成^A LF
  const std::string gbk3 = "\xB1\xB8\xD7\xA2\x01\x01\xCD\xEA\xB3\xC9\x01";  // 备注^A^A完成^A
  struct Case {
    const char* name;
    std::string bytes;
    bool text;
  } cases[] = {
      // A stray control character or two, in small files of an odd size
      // (no UTF-16 reading); a third is too many.
      {"UTF-8 with two controls", "备注\x01完成\x01\n", true},
      {"UTF-8 with three controls", "备注\x01完成\x01\x01", false},
      {"GBK with two controls", gbk2, true},
      {"GBK with three controls", gbk3, false},
      // Zero bytes are text only in UTF-16, as its reading in either order
      // tells: small numbers hold controls read one way and no writing read
      // the other.
      {"small numbers, little-endian", SmallNumbers(true), false},
      {"small numbers, big-endian", SmallNumbers(false), false},
      {"UTF-16LE", Utf16Bytes(u"中文Größe\r\n", true), true},
      {"UTF-16BE", Utf16Bytes(u"中文Größe\r\n", false), true},
      {"UTF-16LE after the paragraph indent", Utf16Bytes(u"\x3000\x3000床前明月光。\r\n", true), true},
      {"UTF-16BE after the paragraph indent", Utf16Bytes(u"\x3000\x3000床前明月光。\r\n", false), true},
      // Many controls and no zero byte: UTF-16 Chinese and Cyrillic are text,
      // ASCII joined by control characters is none.
      {"Chinese in UTF-16LE with no line break", Utf16Bytes(u"参考手册。参考手册。参考手册。", true), true},
      {"Cyrillic in UTF-16BE with no space", Utf16Bytes(u"аспраспр", false), true},
      {"ASCII fields joined by control characters", "name\x01age\x01city\x01zip\x01", false},
      {"ASCII with a stray zero byte", "A line of text with a stray zero byte in it, as a bad editor may leave" + std::string(1, '\0') + " one, and some more words after it.\r\n", false},
  };
  for (const Case& c : cases) EXPECT_EQ(BytesHoldNoText(c.bytes), !c.text) << c.name;
}

// Random bytes hold zero bytes where text never does; their UTF-16 reading,
// in either order, is no text.
TEST(TheCheckForText, RandomBytesWithOneZeroByteAreNoText) {
  std::mt19937 rng(3);
  for (int i = 0; i < 40; ++i) {
    const std::string bytes = qzu_test::RandomBytesWithOneZero(rng);
    EXPECT_TRUE(BytesHoldNoText(bytes)) << i;
    int mark = 0;
    EXPECT_FALSE(DetectEncoding(CQzuMem(bytes.data(), bytes.size()), mark).StartsWith(u"UTF-16")) << i;
  }
}

// The check for text counts in blocks of vectors: the verdict flips at the
// same count wherever the control characters and zero bytes stand, in a
// vector, across blocks, or in the tail after the last whole vector.
TEST(TheCheckForText, CountsEveryByteAndUnit) {
  // Odd sizes: many control bytes in an even number are UTF-16 CJK text.
  for (const size_t size : {size_t{301}, size_t{4079}, size_t{4081}, size_t{4097}, size_t{8161}, size_t{12347}}) {
    SCOPED_TRACE(size);
    const size_t allowed = std::max<size_t>(2, size / 100);  // more is no text
    for (const size_t stride : {size_t{1}, size_t{7}, size / allowed}) {
      SCOPED_TRACE(stride);
      std::string bytes(size, 'a');
      std::u16string units(size, u'中');
      // From the end backwards, so the tail and the last block get theirs.
      for (size_t i = 0; i < allowed; ++i) bytes[size - 1 - i * stride] = '\x01', units[size - 1 - i * stride] = u'\x7F';
      EXPECT_FALSE(BytesHoldNoText(bytes));
      EXPECT_FALSE(UnitsHoldNoText(units));
      std::string withText = bytes;
      std::replace(withText.begin(), withText.end(), 'a', '\x1b');  // ESC is text
      EXPECT_FALSE(BytesHoldNoText(withText));
      bytes[0] = '\x1f';
      units[0] = u'\x1f';
      EXPECT_TRUE(BytesHoldNoText(bytes));
      EXPECT_TRUE(UnitsHoldNoText(units));
    }
    // A zero byte in the tail, on either side, sends the bytes to their
    // reading as UTF-16, which a lone surrogate (D8D8) makes no text.
    std::string withSurrogate(size, 'a');
    withSurrogate[2] = withSurrogate[3] = '\xD8';
    EXPECT_FALSE(BytesHoldNoText(withSurrogate));
    for (const size_t at : {size - 1, size - 2}) {
      std::string zero = withSurrogate;
      zero[at] = '\0';
      EXPECT_TRUE(BytesHoldNoText(zero)) << at;
    }
  }
}

// The check counted while a file is read, piece by piece, gives the verdicts
// of the whole buffer, whatever the pieces and the mark.
TEST(TheCheckForText, CountedWhileReadingAgreesWithTheWholeBuffer) {
  const auto utf16le = [](const std::u16string& text) {
    return std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2);
  };
  std::vector<std::string> samples;
  for (const size_t size : {size_t{301}, size_t{4097}, size_t{70001}}) {
    std::string text(size, 'a');
    const size_t allowed = std::max<size_t>(2, size / 100);
    for (size_t i = 0; i < allowed; ++i) text[size - 1 - i * 7] = '\x01';
    samples.push_back(text);          // controls at the limit: text
    text[size / 2] = '\x02';
    samples.push_back(text);          // one more: no text
    samples.push_back(utf16le(std::u16string(size, u'a')));  // zero bytes on one side: UTF-16 text
    std::string zeros = utf16le(std::u16string(size, u'a'));
    zeros[zeros.size() - 2] = '\0';   // and one on the other side, in the last unit
    samples.push_back(zeros);
    samples.push_back(utf16le(std::u16string(size, u'\x01')));  // controls as UTF-16: no text
    samples.push_back(utf16le(std::u16string(size, u'中')));     // CJK as UTF-16: text
  }
  for (const std::string& sample : samples) {
    for (const std::string& mark : {std::string(), std::string("\xFF\xFE"), std::string("\xEF\xBB\xBF")}) {
      const CQzuMem file((mark + sample).data(), mark.size() + sample.size());  // aligned, as read
      const std::string_view bytes = file.View();
      for (const size_t piece : {size_t{1}, size_t{31}, size_t{4096}, size_t{65536}}) {
        SCOPED_TRACE(testing::Message() << sample.size() << " bytes, mark " << mark.size() << ", pieces of " << piece);
        NonTextByteCounter byteCounter;
        NonTextUnitCounter unitCounter;
        for (size_t n = std::min(piece, bytes.size());; n = std::min(n + piece, bytes.size())) {
          byteCounter.Grow(bytes.substr(0, n));
          unitCounter.Grow(bytes.substr(0, n));
          if (n == bytes.size()) break;
        }
        EXPECT_EQ(byteCounter.HoldsNoText(bytes, mark.size()), BytesHoldNoText(bytes.substr(mark.size())));
        if (mark.size() == 3) continue;  // no UTF-16 mark
        ASSERT_TRUE(unitCounter.Finish(bytes));
        const std::u16string_view units(reinterpret_cast<const char16_t*>(bytes.data() + mark.size()),
                                        (bytes.size() - mark.size()) / 2);
        EXPECT_EQ(unitCounter.HoldsNoText(units.size()), UnitsHoldNoText(units));
      }
    }
  }
}

// A zero first or second byte names UTF-16 where the reading of the bytes
// names no byte order. Where that reading says they hold no UTF-16 text, the
// file holds none, as with a zero byte anywhere else: texts led by a NUL and
// binaries that begin with one are left alone. UTF-16 whose first character
// has a zero byte is converted, in even and odd length, and so is what the
// bytes of a short text cannot tell.
TEST(TheCheckForText, FilesWhoseFirstOrSecondByteIsZero) {
  struct Case {
    std::string name;
    std::string bytes;
    bool converted;
    std::string text;  // the result in UTF-8 after its mark, where it is certain
  };
  std::vector<Case> cases;
  // Each of even and of odd length.
  const auto both = [&cases](const std::string& name, const std::string& bytes, bool converted) {
    cases.push_back({name, bytes, converted, ""});
    cases.push_back({name + ", one byte more", bytes + "\n", converted, ""});
  };
  for (const qzu_test::PlainText& t : qzu_test::TextsOfAFewHundredBytes(400)) {
    if (t.bytes.empty()) GTEST_SKIP() << t.name << " missing: install wamerican, wukrainian and fortunes-zh";
    both(std::string(t.name) + " after a NUL", std::string(1, '\0') + t.bytes, false);
    both(std::string(t.name) + " with a NUL second", t.bytes.substr(0, 1) + '\0' + t.bytes.substr(1), false);
  }
  const std::string icon = qzu_test::IconSavedByQt();
  ASSERT_EQ(qzu_test::ToHex(reinterpret_cast<const uint8_t*>(icon.data()), 4), "00 00 01 00");
  both("an icon", icon, false);
  both("a favicon holding a PNG", qzu_test::FaviconHoldingAPng(), false);
  both("a TrueType font", qzu_test::TrueTypeFontStart(), false);
  both("an MP4 video", qzu_test::Mp4VideoStart(), false);
  for (unsigned seed = 1; seed <= 4; ++seed) {
    both("random bytes E0 00, seed " + std::to_string(seed), qzu_test::RandomBytesBeginning(0xE0, 0, 400, seed), false);
    both("random bytes 00 E0, seed " + std::to_string(seed), qzu_test::RandomBytesBeginning(0, 0xE0, 400, seed), false);
  }
  // UTF-16 whose first character has a zero byte; the odd byte is half a
  // unit, and the zero first or second byte names the order.
  for (const char16_t* first : {u"A. ", u"7 ", u"\u00E9t\u00E9 ", u"\u3000\u3000", u"\u4E00\u3001", u"\u2500\u2500 "}) {
    const std::u16string text = std::u16string(first) + u"床前明月光，疑是地上霜。\r\n举头望明月，低头思故乡。\r\n";
    for (const bool littleEndian : {true, false}) {
      const std::string name = CWString(text.substr(0, 2)).ToUtf8() + (littleEndian ? " in UTF-16LE" : " in UTF-16BE");
      const std::string bytes = qzu_test::Utf16Bytes(text, littleEndian);
      cases.push_back({name, bytes, true, CWString(text).ToUtf8()});
      cases.push_back({name + ", one byte more", bytes + "x", true, ""});
    }
  }
  // UTF-16 in writing the reading of unmarked UTF-16 does not count as
  // everyday, begun in ASCII: the zero first or second byte names its order.
  const std::u16string thai =
      u"Th: \u0E2A\u0E27\u0E31\u0E2A\u0E14\u0E35\u0E04\u0E23\u0E31\u0E1A \u0E02\u0E2D\u0E1A\u0E04\u0E38\u0E13\r\n";
  const std::u16string arabic =
      u"Ar: \u0645\u0631\u062D\u0628\u0627 \u0628\u0643\u0645 \u0641\u064A "
      u"\u0627\u0644\u0628\u0631\u0646\u0627\u0645\u062C\r\n";
  for (const std::u16string& line : {thai, arabic}) {
    const std::u16string text = line + line + line;
    for (const bool littleEndian : {true, false}) {
      const std::string name = CWString(line.substr(0, 2)).ToUtf8() + (littleEndian ? " in UTF-16LE" : " in UTF-16BE");
      const std::string bytes = qzu_test::Utf16Bytes(text, littleEndian);
      cases.push_back({name, bytes, true, CWString(text).ToUtf8()});
      cases.push_back({name + ", one byte more", bytes + "x", true, ""});
    }
  }
  // Detection's own examples, and short texts: 第一章 in UTF-16LE (2C 7B 00
  // 4E E0 7A) reads as ASCII with one NUL and a bad byte, so a short text
  // with one NUL keeps its reading.
  cases.push_back({"41 00 42 00", qzu_test::BytesOfHex("41004200"), true, "AB"});
  cases.push_back({"00 41 00 42", qzu_test::BytesOfHex("00410042"), true, "AB"});
  cases.push_back({"00 00", qzu_test::BytesOfHex("0000"), true, std::string(1, '\0')});
  cases.push_back({"00 alone", qzu_test::BytesOfHex("00"), false, ""});
  cases.push_back({"第一章 in UTF-16LE", qzu_test::BytesOfHex("2C7B004EE07A"), true, "第一章"});
  cases.push_back({"a short line after a NUL", std::string(1, '\0') + "Hello, world!\r\n", true, ""});
  cases.push_back({"a short word with a NUL second", std::string(1, 'D') + '\0' + "isqualified\n", true, ""});

  namespace fs = std::filesystem;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    qzu_test::Batch b;
    b.options.outputCharsetIndex = 2;  // UTF-8
    b.options.saveToNewLocation = true;
    qzu_test::WriteFileText(b.At("f.txt"), c.bytes);
    EXPECT_EQ(b.Convert(b.At("f.txt")), CWString(c.converted ? u"1" : u"0"));
    EXPECT_EQ(b.core.SkippedNonText(), !c.converted);
    EXPECT_EQ(fs::exists(b.At("转换结果/f.txt")), c.converted);
    if (!c.text.empty()) {
      EXPECT_EQ(qzu_test::ReadFileText(b.At("转换结果/f.txt")), "\xEF\xBB\xBF" + c.text);
    }
    EXPECT_EQ(qzu_test::ReadFileText(b.At("f.txt")), c.bytes);
  }
}

}  // namespace
