// The conversion core headless: every function in both directions on texts,
// list mode, and the Word messages.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>

#include "app/conversion_core.h"
#include "conversion_fakes.h"
#include "platform/hooks.h"
#include "test_support.h"

using namespace rg_Ombrine_app;
namespace fs = std::filesystem;

namespace {

struct Core : qzu_test::CoreRig {

  // The path argument is empty, so this is text mode: the core works on the text it is handed and
  // leaves its outcome in result. The input is copied first because the core is given a named
  // local rather than the caller's string.
  CWString Run(const CWString& input) {
    CWString text = input;
    CWString result;
    core.ConvertOne(result, CWString(), 0, 0, text, false);
    return result;
  }
};

// One row of the table test: the options to set, the text to feed in, and the text Run must give
// back. The name is printed with any failure.
struct Case {
  const char* name;
  ConversionFunction function;
  ConversionDirection direction;
  CharFormat format;
  std::u16string input;
  std::u16string expected;
};

using F = ConversionFunction;
// Short aliases keep each table row on one line.
constexpr auto E = ConversionDirection::Encode;
constexpr auto D = ConversionDirection::Decode;

// A single worked pair links several rows. 中 is U+4E2D, and 0x4E2D is 20013, which is why the hex
// and decimal reference rows agree. Its GBK bytes D6 D0 are 214,208 in decimal, and they appear as
// %D6%D0 in the GBK URL row. For Md5 the direction picks the case of the digest, not a reverse.
// For Dedupe, decode keeps one blank line but drops the repeated a.
TEST(ConversionCore, EveryFunctionInBothDirections) {
  const Case cases[] = {
      {"none", F::None, E, CharFormat::Ansi, u"abc 中", u"abc 中"},
      {"ucs2 encode", F::Ucs2, E, CharFormat::Ansi, u"中a", u"\\u4E2Da"},
      {"ucs2 decode", F::Ucs2, D, CharFormat::Ansi, u"\\u4E2Da", u"中a"},
      {"hex reference encode", F::UnicodeHex, E, CharFormat::Ansi, u"中", u"&#x4E2D;"},
      {"hex reference decode", F::UnicodeHex, D, CharFormat::Ansi, u"&#x4E2D;&amp;", u"中&"},
      {"decimal reference encode", F::UnicodeDecimal, E, CharFormat::Ansi, u"中", u"&#20013;"},
      {"decimal reference decode", F::UnicodeDecimal, D, CharFormat::Ansi, u"&#20013;", u"中"},
      {"url encode in GBK", F::Url, E, CharFormat::Ansi, u"中 a", u"%D6%D0%20a"},
      {"url decode in GBK", F::Url, D, CharFormat::Ansi, u"%D6%D0%20a", u"中 a"},
      {"url-utf8 encode", F::UrlUtf8, E, CharFormat::Ansi, u"中", u"%E4%B8%AD"},
      {"url-utf8 decode", F::UrlUtf8, D, CharFormat::Ansi, u"%E4%B8%AD", u"中"},
      {"hex bytes of UTF-16LE", F::BytesHex, E, CharFormat::Unicode, u"中", u"2D4E"},
      {"hex bytes of UTF-16BE", F::BytesHex, E, CharFormat::UnicodeBe, u"中", u"4E2D"},
      {"hex bytes of UTF-8", F::BytesHex, E, CharFormat::Utf8, u"中", u"E4B8AD"},
      {"hex bytes of GBK", F::BytesHex, E, CharFormat::Ansi, u"中", u"D6D0"},
      {"hex bytes back as UTF-8", F::BytesHex, D, CharFormat::Utf8, u"E4B8AD", u"中"},
      {"hex bytes back as UTF-16BE", F::BytesHex, D, CharFormat::UnicodeBe, u"4E2D", u"中"},
      {"decimal bytes", F::Bytes, E, CharFormat::Utf8, u"ab", u"97,98"},
      {"decimal bytes back", F::Bytes, D, CharFormat::Ansi, u"214,208", u"中"},
      {"base64", F::Base64, E, CharFormat::Utf8, u"abc", u"YWJj"},
      {"base64 back", F::Base64, D, CharFormat::Utf8, u"5Lit\r\n", u"中"},
      {"md5 encode is upper case", F::Md5, E, CharFormat::Ansi, u"abc", u"900150983CD24FB0D6963F7D28E17F72"},
      {"md5 decode is lower case", F::Md5, D, CharFormat::Ansi, u"abc", u"900150983cd24fb0d6963f7d28e17f72"},
      {"sha1", F::Sha1, E, CharFormat::Utf8, u"abc", u"A9993E364706816ABA3E25717850C26C9CD0D89D"},
      {"sha256", F::Sha256, D, CharFormat::Utf8, u"abc",
       u"ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"windows breaks", F::BreakWin, E, CharFormat::Ansi, u"a\rb\nc\r\nd", u"a\r\nb\r\nc\r\nd"},
      {"windows breaks: a lone CR is one CR LF", F::BreakWin, D, CharFormat::Ansi, u"a\r", u"a\r\n"},
      {"windows breaks: [rn] is a line break", F::BreakWin, E, CharFormat::Ansi, u"x[rn]y", u"x\r\ny"},
      {"unix breaks", F::BreakUnix, E, CharFormat::Ansi, u"a\r\nb\rc", u"a\nb\nc"},
      {"mac breaks", F::BreakMac, D, CharFormat::Ansi, u"a\r\nb\nc", u"a\rb\rc"},
      {"to traditional", F::Traditional, E, CharFormat::Ansi, u"头发", u"頭發"},
      {"to simplified", F::Traditional, D, CharFormat::Ansi, u"發展", u"发展"},
      {"upper case leaves other letters", F::UpperCase, E, CharFormat::Ansi, u"aä ｂz", u"Aä ｂZ"},
      {"lower case", F::UpperCase, D, CharFormat::Ansi, u"AbC", u"abc"},
      {"dedupe trims and skips empty lines", F::Dedupe, E, CharFormat::Ansi, u"a\r\n b\r\n\r\na\r\nb", u"a\r\nb"},
      {"dedupe decode keeps blanks", F::Dedupe, D, CharFormat::Ansi, u"a\r\n\r\n\r\na", u"a\r\n"},
      {"pinyin", F::Pinyin, E, CharFormat::Ansi, u"中文", u"zhongwen"},
      {"word encode of a text that names no file", F::WordToText, E, CharFormat::Ansi, u"abc",
       WordDocuments::kNotAWordFile},
      {"word decode without a target", F::WordToText, D, CharFormat::Ansi, u"abc", WordDocuments::kNoTargetFile},
  };
  for (const Case& c : cases) {
    // A fresh rig per row, so no option or message from an earlier row carries over.
    Core core;
    core.options.function = c.function;
    core.options.direction = c.direction;
    core.options.charFormat = c.format;
    // Both sides are compared as UTF-8 std::string so a failure prints readable text next to the
    // row's name.
    EXPECT_EQ(core.Run(c.input).ToUtf8(), CWString(c.expected).ToUtf8()) << c.name;
  }
}

TEST(ConversionCore, HtmlToTextLayouts) {
  // The page mixes a head, a heading, a paragraph, loose inline text, a br, a script and an image,
  // so each layout must show what it keeps and what it drops.
  const std::u16string page =
      u"<html><head><title>t</title></head><body><h1>标题</h1><p>第一段</p>a<br>b<script>x()</script>"
      u"<img src=\"p.png\"></body></html>";
  struct LayoutCase {
    HtmlLayout layout;
    ConversionDirection direction;
    std::u16string expected;
  };
  const LayoutCase cases[] = {
      {HtmlLayout::Typeset, E, u"\u3000\u3000标题\r\n\r\n\u3000\u3000第一段a\r\n\r\n\u3000\u3000b"},
      {HtmlLayout::TypesetImagesP, E,
       u"<p>\u3000\u3000标题</p>\r\n\r\n<p>\u3000\u3000第一段a</p>\r\n\r\n<p>\u3000\u3000b<img src=\"p.png\"></p>"},
  };
  for (const LayoutCase& c : cases) {
    Core core;
    core.options.function = F::HtmlToText;
    core.options.direction = c.direction;
    core.options.htmlLayout = c.layout;
    EXPECT_EQ(core.Run(page).ToUtf8(), CWString(c.expected).ToUtf8()) << static_cast<int>(c.layout);
  }
  Core basic;
  basic.options.function = F::HtmlToText;
  basic.options.direction = D;  // decode keeps the content of script and the like
  const CWString text = basic.Run(page);
  // The br becomes a CR LF rather than a closing tag, and the script body survives.
  EXPECT_TRUE(text.Contains(u"x()"));
  EXPECT_TRUE(text.Contains(u"</br>") == false);
  EXPECT_TRUE(text.Contains(u"a\r\nb"));
}

TEST(ConversionCore, ListsConvertEachLineAndJoinWithCrLf) {
  qzu_test::TempDir dir;
  // The two bytes xy encode to eHk=. b.txt is a UTF-8 BOM followed by 中, and it must encode as
  // 5Lit with no BOM bytes.
  qzu_test::WriteFile(dir.path() / "a.txt", {'x', 'y'});
  qzu_test::WriteFile(dir.path() / "b.txt", {0xEF, 0xBB, 0xBF, 0xE4, 0xB8, 0xAD});
  const CWString a = CWString::FromUtf8((dir.path() / "a.txt").string());
  const CWString b = CWString::FromUtf8((dir.path() / "b.txt").string());
  Core core;
  core.options.function = F::Base64;
  core.options.charFormat = CharFormat::Utf8;
  // The first line names a file, so every line is converted on its own and the results are joined
  // with CR LF. File lines are converted by their content, and other lines as the text they are.
  EXPECT_EQ(core.Run(a + u"\r\nabc").ToUtf8(), "eHk=\r\nYWJj");
  // The trailing empty line after b adds no trailing CR LF to the result.
  EXPECT_EQ(core.Run(a + u"\r\n" + b + u"\r\n").ToUtf8(), "eHk=\r\n5Lit");
  // Every line keeps its place, also after an empty first result.
  qzu_test::WriteFile(dir.path() / "empty.txt", {});
  const CWString empty = CWString::FromUtf8((dir.path() / "empty.txt").string());
  // The empty file converts to nothing, yet its slot and the blank third line stay, giving a
  // leading CR LF and an empty line between YWJj and ZGVm.
  EXPECT_EQ(core.Run(empty + u"\r\nabc\r\n\r\ndef").ToUtf8(), "\r\nYWJj\r\n\r\nZGVm");
  // A first line that names no file: the whole text is converted as it is.
  core.options.function = F::None;
  // With abc first, nothing is treated as a file name, not even the later line that names a.txt.
  EXPECT_EQ(core.Run(u"abc\r\n" + a), u"abc\r\n" + a);
  // The BOM is stripped here as well.
  EXPECT_EQ(core.Run(b), CWString(u"中"));  // a text naming a file stands for its content
  EXPECT_EQ(core.converted, 0);            // text mode counts nothing
}

TEST(ConversionCore, RawFormatWorksOnBytes) {
  qzu_test::TempDir dir;
  // Raw Base64 decoding writes its bytes under the program folder, so that folder is pointed at
  // the temporary directory.
  SetProgramFolder(CWString::FromUtf8(dir.str()));
  Core core;
  core.options.function = F::BytesHex;
  core.options.charFormat = CharFormat::Raw;
  // Raw takes the UTF-16LE code units themselves: 中 gives 2D 4E and a gives 61 00.
  EXPECT_EQ(core.Run(u"中a"), CWString(u"2D4E6100"));  // the text's UTF-16LE bytes
  core.options.function = F::Base64;
  core.options.direction = D;
  // Decoding under Raw does not return text. It returns the path of the file the bytes went into,
  // in the 解码结果 folder.
  const CWString written = core.Run(u"YWJj");
  EXPECT_EQ(written.ToUtf8(), dir.str() + "/解码结果/352441C2.未知扩展名");
  EXPECT_EQ(qzu_test::ReadFile(written.ToUtf8()), (std::vector<uint8_t>{'a', 'b', 'c'}));
}

// A Base64 decode of nothing writes no file, and one of a text holding
// characters outside the alphabet (blanks and line breaks aside) says so
// and decodes nothing.
TEST(ConversionCore, Base64DecodeOfBlankOrForeignTextWritesNothing) {
  qzu_test::TempDir dir;
  SetProgramFolder(CWString::FromUtf8(dir.str()));
  struct Base64Case {
    const char* name;
    CharFormat format;
    std::u16string input;
    std::u16string expected;
    bool message;
  };
  // The last two rows are the controls: blanks and line breaks between groups are ignored, and
  // padding at the very end is accepted. Padding followed by more data is refused.
  const Base64Case cases[] = {
      {"blank, raw", CharFormat::Raw, u" \r\n\t ", u"", false},
      {"empty, raw", CharFormat::Raw, u"", u"", false},
      {"foreign character, raw", CharFormat::Raw, u"YWJj!", u"", true},
      {"Chinese, raw", CharFormat::Raw, u"中文", u"", true},
      {"Chinese as UTF-8", CharFormat::Utf8, u"YW中Jj", u"", true},
      {"data after the padding", CharFormat::Utf8, u"YQ==YQ==", u"", true},
      {"line breaks and blanks between groups", CharFormat::Utf8, u" YW\r\nJj \r\n", u"abc", false},
      {"padding", CharFormat::Utf8, u"YQ==\r\n", u"a", false},
  };
  for (const Base64Case& c : cases) {
    Core core;
    core.options.function = F::Base64;
    core.options.direction = D;
    core.options.charFormat = c.format;
    EXPECT_EQ(core.Run(c.input), CWString(c.expected)) << c.name;
    // Each refused input raises exactly one message, and it names Base64. Blank or empty input
    // raises none.
    EXPECT_EQ(core.host.messages.size(), c.message ? 1u : 0u) << c.name;
    if (c.message) {
      EXPECT_TRUE(core.host.messages[0].Contains(u"Base64")) << c.name;
    }
    // Not even the output folder may appear. That matters mostly for the Raw rows, where a good
    // decode would write a file.
    EXPECT_FALSE(fs::exists(dir.path() / "解码结果")) << c.name << ": a file was written";
  }

  // A file of a batch that is not Base64 fails without a box and keeps its place.
  qzu_test::Batch b;
  b.options.function = F::Base64;
  b.options.direction = D;
  b.options.charFormat = CharFormat::Raw;
  qzu_test::WriteFileText(b.At("x.txt"), "not base64!");
  // The batch result 0 means no file was converted. This path shows no message box, leaves the
  // source as it was and makes no backup folder.
  EXPECT_EQ(b.Convert(b.At("x.txt")), CWString(u"0"));
  EXPECT_TRUE(b.host.messages.empty());
  EXPECT_EQ(qzu_test::ReadFileText(b.At("x.txt")), "not base64!");
  EXPECT_FALSE(fs::exists(b.At("原文件备份")));
}

TEST(ConversionCore, WordDocumentsThroughTheAutomation) {
  qzu_test::TempDir dir;
  const CWString doc = CWString::FromUtf8((dir.path() / "r.docx").string());
  // The PK 3 4 header makes the file exist and begin like a ZIP archive, which is the container of
  // a .docx.
  qzu_test::WriteFile(dir.path() / "r.docx", {'P', 'K', 3, 4});
  Core core;
  core.options.function = F::WordToText;
  core.options.wordLayout = WordLayout::TypesetP;
  // The fake keys documents by UTF-8 path. The CR separates the two paragraphs that TypesetP turns
  // into indented p blocks.
  core.wordProcessor.documents[doc.ToUtf8()] = u"一\r二";
  EXPECT_EQ(core.Run(doc), CWString(u"<p>\u3000\u3000一</p>\r\n\r\n<p>\u3000\u3000二</p>"));

  CWString text(u"<p>段</p>");
  // Writing to Word strips the p tags and indents the paragraph, so the stored text is two U+3000
  // spaces and 段.
  EXPECT_EQ(core.word.TextToWordFile(text, doc, core.options), CWString(WordDocuments::kSaved));
  EXPECT_EQ(core.wordProcessor.documents[doc.ToUtf8()], CWString(u"\u3000\u3000段"));
  CWString empty;
  EXPECT_EQ(core.word.TextToWordFile(empty, doc, core.options), CWString(WordDocuments::kEmptyText));
  core.wordProcessor.saveFails = true;  // a save that fails is no success
  CWString more(u"x");
  EXPECT_NE(core.word.TextToWordFile(more, doc, core.options), CWString(WordDocuments::kSaved));

  // An engine that cannot start makes EnsureWordEngine fail and report exactly one message,
  // kEngineFailed.
  core.wordProcessor.startable = false;
  EXPECT_FALSE(core.word.EnsureWordEngine(core.options));
  ASSERT_EQ(core.host.messages.size(), 1u);
  EXPECT_EQ(core.host.messages[0], CWString(WordDocuments::kEngineFailed));
}

// Files named in the input box are read and converted as text; one that
// holds no text is refused as a batch skips it, and nothing is written.
TEST(ConversionCore, AFileInTheInputBoxThatHoldsNoTextIsRefused) {
  // The bytes of a real executable act as a file that holds no text.
  const std::string program = qzu_test::ReadFileText("/bin/true");
  struct Case {
    const char* name;
    std::string bytes;
    int inputIndex;  // 0 detect, 3 UTF-16
    F function;
    bool text;
  } cases[] = {
      {"a program", program, 0, F::None, false},
      {"a program, to upper case", program, 0, F::UpperCase, false},
      {"control characters read as UTF-16", std::string(40, '\x01') + std::string(40, '\0'), 3, F::None, false},
      {"GBK text", "\xD6\xD0\xCE\xC4 ab\r\n", 0, F::None, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    qzu_test::Batch b;
    b.options.inputCharsetIndex = c.inputIndex;
    // Index 2 is the same output choice the log test marks as UTF-8.
    b.options.outputCharsetIndex = 2;
    b.options.function = c.function;
    const fs::path file = b.At("in.bin");
    qzu_test::WriteFileText(file, c.bytes);
    // The input text is the file's path itself, and the path argument stays empty, as if the path
    // had been typed into the box.
    CWString text = CWString::FromSystemPath(file.string()), result;
    b.core.ConvertOne(result, CWString(), 0, 0, text, false);
    EXPECT_EQ(b.core.SkippedNonText(), !c.text);
    EXPECT_EQ(result.IsEmpty(), !c.text) << result.ToUtf8();
    // The folder still holds only the input file: no result, no backup.
    EXPECT_EQ(std::distance(fs::directory_iterator(b.dir.path()), fs::directory_iterator()), 1);
    // The source bytes stay untouched whether or not the file was taken as text.
    EXPECT_EQ(qzu_test::ReadFileText(file), c.bytes);
  }
}

// A log with terminal colours holds ESC bytes, more than one in a hundred,
// and an odd number of bytes (no UTF-16 reading): it is still text.
TEST(ConversionCore, ALogWithTerminalColoursIsConverted) {
  qzu_test::Batch b;
  b.options.inputCharsetIndex = 1;   // GBK
  b.options.outputCharsetIndex = 2;  // UTF-8
  b.options.saveToNewLocation = true;
  const std::string log =
      "\x1b[32mOK\x1b[0m \xD6\xD0\n\x1b[1;31mERR\x1b[0m \xCE\xC4\n\x1b[33mWARN\x1b[0m x\n";
  // An odd byte count cannot be UTF-16, so only the ESC bytes could make the file look like
  // non-text.
  ASSERT_EQ(log.size() % 2, 1u);
  qzu_test::WriteFileText(b.At("run.log"), log);
  EXPECT_EQ(b.Convert(b.At("run.log")), CWString(u"1"));
  EXPECT_FALSE(b.core.SkippedNonText());
  // With saveToNewLocation the result goes to the 转换结果 tree. It starts with a UTF-8 BOM, keeps
  // every ESC sequence, and recodes D6 D0 and CE C4 to 中 and 文.
  EXPECT_EQ(qzu_test::ReadFileText(b.At("转换结果/run.log")),
            "\xEF\xBB\xBF\x1b[32mOK\x1b[0m 中\n\x1b[1;31mERR\x1b[0m 文\n\x1b[33mWARN\x1b[0m x\n");
}

// A text longer than one piece of the encoder, whose only character GBK
// lacks stands in the first piece, counts one replaced character, however
// many pieces follow.
TEST(ConversionCore, ACharacterTheCodePageLacksIsCountedOnceAcrossPieces) {
  // The replaced character is placed at two positions, near the start and far into the text, and
  // must be counted once at each.
  for (const size_t at : {size_t{0}, size_t{70000}}) {
    SCOPED_TRACE(at);
    qzu_test::Batch b;
    b.options.inputCharsetIndex = 3;   // UTF-16
    b.options.outputCharsetIndex = 1;  // GBK
    b.options.saveToNewLocation = true;
    std::u16string text(200000, u'中');
    // A line break falls at every index divisible by 100 from 100 on. Both positions at+1, 1 and
    // 70001, fall between breaks, so the 한 never overwrites one.
    for (size_t i = 100; i < text.size(); i += 100) text[i] = u'\n';
    text[at + 1] = u'한';  // not in GBK
    // The u16string's code units are written as bytes with no BOM, and index 3 reads them back as
    // UTF-16.
    qzu_test::WriteFileText(b.At("f.txt"), std::string(reinterpret_cast<const char*>(text.data()), text.size() * 2));
    EXPECT_EQ(b.Convert(b.At("f.txt")), CWString(u"1"));
    EXPECT_EQ(b.core.ReplacedCharacters(), 1);
    const std::string out = qzu_test::ReadFileText(b.At("转换结果/f.txt"));
    // Each 中 takes two GBK bytes and each break one. For at = 70000, the 70001 units before the 한
    // include 700 breaks, so its offset is 2 × 70001 − 700 = 139302. For at = 0 it is 2.
    EXPECT_EQ(out.substr(2 * (at + 1) - at / 100, 1), "?");  // each line break one byte
  }
}

}  // namespace
