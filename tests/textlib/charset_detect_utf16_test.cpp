// UTF-16 without a mark: told by its reading in either byte order, and, of
// the readings that are text, by the side its zero bytes stand on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "common/utf.h"
#include "test_support.h"
#include "textlib/charset_detect_utf16.h"
#include "textlib/text_controls.h"

namespace {

using qzu_test::Utf16Bytes;

std::u16string Detected(const std::string& bytes) { return DetectUnmarkedUtf16(bytes.data(), bytes.size()).Str(); }

TEST(DetectUnmarkedUtf16, TellsTheByteOrderByItsReading) {
  struct Case {
    const char* name;
    std::u16string text;
    bool utf16;  // in both byte orders
  } cases[] = {
      {"Chinese, then Latin-1 letters and a line break", u"中文Größe\r\n", true},
      // ß is DF and Ø D8: in the other order their units would be surrogates.
      {"Latin-1 letters D8 to DF after one Chinese character", u"中Größe", true},
      {"Ø and Þ", u"中ØÞ×ß", true},
      // 😀 is D83D DE00 and 一 4E00: zero bytes on the other side, fewer.
      {"a pair of surrogates", u"中😀 ok", true},
      {"一 among Latin letters", u"一二三 one two", true},
      {"more zero bytes on the low side", u"一年一度\x3000刀a", true},
      {"terminal colours", u"中\x1b[31mred\x1b[0m\r\n", true},
      {"ASCII", u"ok\r\n", true},
      // Zero bytes low in the first unit, and everyday symbols of Chinese
      // documents: the ideographic space, 一, box drawing and numbers.
      {"the paragraph indent", u"\x3000\x3000床前明月光，疑是地上霜。\r\n", true},
      {"一、", u"一、床前明月光\r\n", true},
      {"a box-drawing line", u"───────\r\n│ 名称 │\r\n", true},
      {"circled and parenthesised numbers", u"①⑴ 第一条\r\n", true},
      // No zero byte: Chinese, Japanese, Cyrillic and Greek writing alone.
      {"Chinese with no line break", u"参考手册", true},
      {"Japanese", u"日本語のテキスト。", true},
      {"Cyrillic", u"аспр", true},
      {"Cyrillic whose units turned round are Chinese too", u"баба", true},
      {"Greek", u"αβγδ", true},
      {"a lone high surrogate", u"中\xD83D ok", false},
      {"a lone low surrogate", u"中\xDE00 ok", false},
      {"U+FFFF", u"中\xFFFF ok", false},
      {"control characters no text has", u"中\x01\x02\x03\x04 ok", false},
      {"no zero byte and no control character", u"中文字符", false},
      // Read either way: "Aa" and "䄀愀".
      {"no order ahead", u"Aa\x4100\x6100", false},
      // Without a zero byte every unit must be of the writing that needs none.
      {"Hangul without a space", u"각간", false},
      {"Latin letters beyond Latin-1 alone", u"ěšč", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Detected(Utf16Bytes(c.text, true)), c.utf16 ? u"UTF-16" : u"");
    EXPECT_EQ(Detected(Utf16Bytes(c.text, false)), c.utf16 ? u"UTF-16BE" : u"");
  }
  // Half a unit at the end is no UTF-16 text; GBK and UTF-8 have no zero byte.
  EXPECT_EQ(Detected(Utf16Bytes(u"中文ab", true) + "x"), u"");
  // With a control character, GBK and UTF-8 read as UTF-16 give no writing;
  // ASCII joined by control characters stays what it is, though its units
  // would be Chinese ideographs.
  EXPECT_EQ(Detected("\xD6\xD0\xCE\xC4 ab\r\n"), u"");
  EXPECT_EQ(Detected("\xE4\xB8\xAD\xE6\x96\x87 ab\r\n"), u"");
  EXPECT_EQ(Detected("\xD1\xA7\xD0\xA3\x01\xC9\xBD\xCB\xAE\x01"), u"");  // 学校^A山水^A
  EXPECT_EQ(Detected("calking\x01"), u"");  // in UTF-16BE four ideographs
  EXPECT_EQ(Detected("ohm\x01"), u"");
  // So is ASCII or UTF-8 with a stray zero byte, one in a hundred bytes at
  // most.
  const std::string line = "Ein Text über alles, was eine Zeile braucht, mit einem verirrten";
  const std::string stray = line + std::string(1, '\0') + " Nullbyte in der Mitte, wie es vorkommt.\r\n";
  ASSERT_GE(stray.size(), 100u);
  EXPECT_EQ(Detected(stray), u"");
  EXPECT_EQ(Detected(""), u"");
}

// The control characters no text holds: a stray one or two in a short text,
// one in a hundred units in a long one; more make the reading no text.
TEST(DetectUnmarkedUtf16, ToleratesStrayControlCharactersUpToTheLimit) {
  struct Case {
    size_t units;  // of Chinese text with one space
    size_t controls;
    bool utf16;
  } cases[] = {{30, 2, true}, {30, 3, false}, {250, 2, true}, {250, 3, false}, {400, 4, true}, {400, 5, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.controls << " controls in " << c.units << " units");
    std::u16string text(c.units, u'国');
    text[c.units / 2] = u' ';  // a zero byte
    for (size_t i = 0; i < c.controls; ++i) text[1 + i * 3] = u'\x01';
    EXPECT_EQ(Detected(Utf16Bytes(text, true)), c.utf16 ? u"UTF-16" : u"");
    EXPECT_EQ(Detected(Utf16Bytes(text, false)), c.utf16 ? u"UTF-16BE" : u"");
  }
}

TEST(DetectUnmarkedUtf16, LooksAtTheFirstBlockOnly) {
  // The block ends inside a surrogate pair, and the text goes on with half
  // a unit and zero bytes on the other side: only the block tells.
  std::u16string text(kUnmarkedUtf16Block / 2 - 1, u'国');
  text += u"😀";
  std::string bytes = Utf16Bytes(text, true);
  bytes.insert(bytes.end() - 1, '\0');
  bytes += "x";
  for (size_t i = 0; i < 1000; i += 2) bytes[i] = 'a', bytes[i + 1] = '\0';
  ASSERT_GT(bytes.size(), kUnmarkedUtf16Block);
  EXPECT_EQ(Detected(bytes), u"UTF-16");
  // Within the block, the same ending is a lone surrogate.
  EXPECT_EQ(Detected(Utf16Bytes(u"中文 text\r\n中文\xD83D", true)), u"");
}

TEST(DetectUnmarkedUtf16, PoemLinesWithAsciiInsideAreUtf16) {
  std::ifstream in("/usr/share/games/fortunes/tang300", std::ios::binary);
  if (!in) GTEST_SKIP() << "the poems are missing: install fortunes-zh";
  size_t lines = 0, missed = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '%' || line[0] == '\x1b') continue;  // separators and headings
    const std::u16string verse = qzu::Utf8ToUtf16(line);
    if (verse.size() < 2 || verse[0] < 0x80) continue;
    // ASCII inside the line, and at its end.
    const std::u16string texts[] = {verse + u"\r\n", verse.substr(0, 2) + u" (No. 7) " + verse.substr(2)};
    for (const std::u16string& text : texts) {
      ++lines;
      if (Detected(Utf16Bytes(text, true)) != u"UTF-16") ++missed;
      if (Detected(Utf16Bytes(text, false)) != u"UTF-16BE") ++missed;
    }
  }
  EXPECT_GT(lines, 1000u);
  EXPECT_EQ(missed, 0u) << "of " << lines * 2;
}

// Every line of the Tang and Song poems alone, without a line break, as it
// stands and after each first character that puts a zero byte low ("　　",
// "一、", "───") or that is an everyday symbol of Chinese documents: never
// read in the wrong order; read as UTF-16 whenever it holds a zero byte, and
// almost always when it holds a control character (the rest, whose bytes
// are also ASCII or UTF-8 with control characters, stay as they are).
TEST(DetectUnmarkedUtf16, PoemLinesAloneAndAfterEachFirstCharacterAreInTheirOrder) {
  std::vector<std::u16string> lines;
  for (const char* path : {"/usr/share/games/fortunes/tang300", "/usr/share/games/fortunes/song100"}) {
    std::ifstream in(path, std::ios::binary);
    if (!in) GTEST_SKIP() << "the poems are missing: install fortunes-zh";
    for (std::string line; std::getline(in, line);) {
      for (size_t esc; (esc = line.find('\x1b')) != std::string::npos;) {  // colour codes
        const size_t m = line.find('m', esc);
        line.erase(esc, m == std::string::npos ? std::string::npos : m - esc + 1);
      }
      const std::u16string text = qzu::Utf8ToUtf16(line);
      if (std::any_of(text.begin(), text.end(), [](char16_t u) { return u >= 0x4E00 && u <= 0x9FFF; }))
        lines.push_back(text);
    }
  }
  const char16_t* const firsts[] = {u"", u"\x3000\x3000", u"一、", u"───", u"├─", u"①", u"⑴",
                                    u"……", u"★", u"Ⅰ．", u"（一）", u"㈠", u"№"};
  size_t total = 0, wrong = 0, zeroMissed = 0, controlTexts = 0, controlMissed = 0, noSign = 0;
  for (const char16_t* first : firsts) {
    for (const std::u16string& line : lines) {
      for (const bool littleEndian : {true, false}) {
        const std::string bytes = Utf16Bytes(first + line, littleEndian);
        const std::u16string detected = Detected(bytes);
        ++total;
        const bool zero = bytes.find('\0') != std::string::npos;
        const bool control = std::any_of(bytes.begin(), bytes.end(), [](char b) { return OtherControl(static_cast<unsigned char>(b)); });
        if (!detected.empty() && detected != (littleEndian ? u"UTF-16" : u"UTF-16BE")) {
          if (++wrong <= 5) ADD_FAILURE() << "wrong order: " << qzu::Utf16ToUtf8(first + line);
        } else if (zero && detected.empty()) {
          if (++zeroMissed <= 5) ADD_FAILURE() << "not UTF-16: " << qzu::Utf16ToUtf8(first + line);
        }
        if (!zero) {
          controlTexts += control;
          controlMissed += control && detected.empty();
          noSign += !control;
        }
      }
    }
  }
  std::printf("poem lines alone and after %zu first characters, UTF-16LE and UTF-16BE: %zu texts, %zu in the wrong "
              "order, %zu with a zero byte not UTF-16; without a zero byte %zu with a control character, %zu of them "
              "not UTF-16, and %zu with neither\n",
              std::size(firsts) - 1, total, wrong, zeroMissed, controlTexts, controlMissed, noSign);
  EXPECT_GT(lines.size(), 2500u);
  EXPECT_EQ(wrong, 0u);
  EXPECT_EQ(zeroMissed, 0u);
  EXPECT_LE(controlMissed * 100, controlTexts);
}

// Where the reading names no order, whether it says the bytes hold no UTF-16
// text: what a zero first or second byte would otherwise name UTF-16.
// Lines of writing outside the everyday set, each begun in ASCII.
const char16_t kThai[] = u"Th: \u0E2A\u0E27\u0E31\u0E2A\u0E14\u0E35\u0E04\u0E23\u0E31\u0E1A "
                         u"\u0E22\u0E34\u0E19\u0E14\u0E35\u0E15\u0E49\u0E2D\u0E19\u0E23\u0E31\u0E1A "
                         u"\u0E02\u0E2D\u0E1A\u0E04\u0E38\u0E13\u0E21\u0E32\u0E01\r\n";
const char16_t kVietnamese[] = u"Vi: Ng\u01B0\u1EDDi Vi\u1EC7t s\u1ED1ng \u1EDF \u0111\u1EA5t n\u01B0\u1EDBc "
                               u"\u0111\u1EB9p, nhi\u1EC1u r\u1EEBng v\u00E0 bi\u1EC3n.\r\n";
const char16_t kArabic[] = u"Ar: \u0645\u0631\u062D\u0628\u0627 \u0628\u0643\u0645 \u0641\u064A "
                           u"\u0627\u0644\u0628\u0631\u0646\u0627\u0645\u062C\r\n";

// Thai words run together as Thai writes them: no zero byte of their own.
const char16_t kThaiWords[] =
    u"\u0E2A\u0E27\u0E31\u0E2A\u0E14\u0E35\u0E04\u0E23\u0E31\u0E1A"
    u"\u0E22\u0E34\u0E19\u0E14\u0E35\u0E15\u0E49\u0E2D\u0E19\u0E23\u0E31\u0E1A"
    u"\u0E02\u0E2D\u0E1A\u0E04\u0E38\u0E13\u0E21\u0E32\u0E01";

std::u16string Lines(const char16_t* line) { return std::u16string(line) + line + line; }

TEST(JudgeUnmarkedUtf16, SaysNoUtf16TextOnlyWhereItsReadingCanTell) {
  const std::string words = "Dryads elderberries disqualification, as a word list runs on for a hundred bytes.";
  const std::string indent = Utf16Bytes(u"\x3000\x3000床前明月光，疑是地上霜。\r\n", true);
  std::string random(400, '\0');
  std::mt19937 rng(2);
  for (char& b : random) b = static_cast<char>(rng());
  random[0] = '\xE0', random[1] = '\0';
  // Latin-1, no UTF-8: only the reading judges it.
  const std::string latin1 = std::string(1, '\0') +
                             "Caf\xE9 cr\xE8me, cr\xEApes, p\xE2t\xE9 s\xE9rieux: le d\xE9j\xE0-vu na\xEFve d'un "
                             "r\xE9sum\xE9 \xE0 lire en Latin-1, o\xF9 rien n'est UTF-8.";
  ASSERT_GE(latin1.size(), 100u);
  const std::u16string thai(kThaiWords);
  struct Case {
    const char* name;
    std::string bytes;
    const char16_t* utf16;
    bool noUtf16Text;
  } cases[] = {
      // ASCII with one NUL in a hundred bytes and more, even and odd.
      {"ASCII after a NUL", std::string(1, '\0') + words + words, u"", true},
      {"ASCII after a NUL, odd", std::string(1, '\0') + words + words + ".", u"", true},
      {"ASCII after a NUL, 100 bytes", (std::string(1, '\0') + words + words).substr(0, 100), u"", true},
      {"random bytes E0 00", random, u"", true},
      {"the start of an icon", qzu_test::BytesOfHex("0000010001002020000001002000A8100000"), u"", true},
      // UTF-16 is text in both orders, and with half a unit at its end the
      // name is left to the zero first or second byte.
      {"UTF-16LE after the paragraph indent", indent, u"UTF-16", false},
      {"the same with half a unit", indent + "x", u"", false},
      {"UTF-16 read alike in both orders", Utf16Bytes(u"Aa\x4100\x6100", true), u"", false},
      // Writing the reading does not count as everyday, after ASCII: well
      // formed in its order, with the zero bytes of its spaces.
      {"Thai in UTF-16LE", Utf16Bytes(Lines(kThai), true), u"", false},
      {"Thai in UTF-16BE, odd", Utf16Bytes(Lines(kThai), false) + ".", u"", false},
      {"Vietnamese in UTF-16BE", Utf16Bytes(Lines(kVietnamese), false), u"", false},
      {"Arabic in UTF-16LE", Utf16Bytes(Lines(kArabic), true), u"", false},
      // A stray zero byte or two are no sign of such writing, a third is.
      {"Thai with two spaces", Utf16Bytes(thai + u' ' + thai + u' ' + thai, true), u"", true},
      {"Thai with three spaces", Utf16Bytes(thai + u' ' + thai + u' ' + thai + u' ' + thai, true), u"", false},
      // Under a hundred bytes, a stray zero byte or two tell nothing.
      {"00 00", qzu_test::BytesOfHex("0000"), u"", false},
      {"a short line after a NUL", std::string(1, '\0') + "Hello, world!\r\n", u"", false},
      {"no zero byte", "Hello, world!\r\n", u"", false},
      // A hundred bytes are enough to tell, 99 (98 in whole units) are not.
      {"Latin-1 after a NUL, 100 bytes", latin1.substr(0, 100), u"", true},
      {"Latin-1 after a NUL, 99 bytes", latin1.substr(0, 99), u"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const UnmarkedUtf16Judgement judgement = JudgeUnmarkedUtf16(c.bytes.data(), c.bytes.size());
    EXPECT_EQ(judgement.name, c.utf16);
    EXPECT_EQ(judgement.name, Detected(c.bytes));
    EXPECT_EQ(judgement.noUtf16Text, c.noUtf16Text);
  }
}

}  // namespace
