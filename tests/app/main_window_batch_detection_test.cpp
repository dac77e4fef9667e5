// A batch through the real main window, offscreen, over trees whose files
// need detection to tell their charset: short Chinese words in GBK (whose
// bytes are also well-formed UTF-8), UTF-8 text that puts Latin words beside
// Greek ones, UTF-8 cut inside its last character, UTF-16 in either order
// without a mark whose first character is Chinese, puts its zero byte low or
// holds no zero byte at all, and random bytes that no reading makes text;
// and, under the filter "*", texts led by a NUL and binaries whose first or
// second byte is zero. Each comes out as the text it holds, or is skipped
// and named.
#include <gtest/gtest.h>

#include <QMessageBox>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "batch_window_fixture.h"
#include "platform/system_code_page.h"
#include "zero_led_files.h"

namespace fs = std::filesystem;

namespace {

std::string Le(const std::u16string& text) { return qzu_test::Utf16Bytes(text, true); }
std::string Be(const std::u16string& text) { return qzu_test::Utf16Bytes(text, false); }
std::string Utf8(const std::u16string& text) { return CWString(text).ToUtf8(); }

// Random bytes with one zero byte, the index-th of a seeded sequence. Read
// in the order the zero byte gives, those of index 16 and 26 pair every
// surrogate and hold few controls: only their share of everyday writing
// tells them from text.
std::string RandomBytesWithOneZero(int index) {
  std::mt19937 rng(3);
  for (int i = 0; i < index; ++i) qzu_test::RandomBytesWithOneZero(rng);
  return qzu_test::RandomBytesWithOneZero(rng);
}

// With QZU_SUMMARY_PNG set, the summary as its message box shows it, for a
// person to look at.
void SaveSummaryPicture(const qzu_test::BatchHooks::Box& summary) {
  const char* png = std::getenv("QZU_SUMMARY_PNG");
  if (!png) return;
  QMessageBox box;
  box.setWindowTitle(QString::fromStdString(summary.caption.ToUtf8()));
  box.setText(QString::fromStdString(summary.text.ToUtf8()));
  box.setIcon(QMessageBox::Information);
  box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
  box.adjustSize();
  EXPECT_TRUE(box.grab().save(QString::fromUtf8(png)));
}

struct File {
  const char* name;
  std::string bytes;     // what the file holds
  std::string expected;  // the result's text after its mark; empty: skipped
};

// The files written into `folder`, their paths in order.
template <size_t N>
std::vector<fs::path> WriteFiles(const fs::path& folder, const File (&files)[N]) {
  fs::create_directories(folder);
  std::vector<fs::path> paths;
  for (const File& f : files) {
    qzu_test::WriteFileText(folder / f.name, f.bytes);
    paths.push_back(folder / f.name);
  }
  return paths;
}

using BatchWindow = qzu_test::BatchWindowFixture;
using qzu_test::Gbk;
using qzu_test::W;

TEST_F(BatchWindow, DetectionTellsShortGbkWordsLatinBesideGreekCutUtf8AndUnmarkedUtf16) {
  ASSERT_EQ(GetSystemCodePage(), 936);
  const fs::path p = tree.path() / "P";
  const File files[] = {
      {"school.txt", Gbk("学校"), "学校"},
      {"one.txt", Gbk("一一"), "一一"},
      {"list.txt", Gbk("1,学校\r\n2,小学\r\n"), "1,学校\r\n2,小学\r\n"},
      {"ini.txt", Gbk("[学校]\r\nname=一一"), "[学校]\r\nname=一一"},
      {"level2.txt", Gbk("习佗"), "习佗"},
      {"physics.txt", "The wave function Ψ of Schrödinger", "The wave function Ψ of Schrödinger"},
      {"cafe.txt", "café α", "café α"},
      // The cut character becomes a replacement character, as other bad bytes do.
      {"cut.txt", std::string("好的，明天见").substr(0, 17), "好的，明天\xEF\xBF\xBD"},
      {"le.txt", Le(u"中文Größe\r\n"), "中文Größe\r\n"},
      {"be.txt", Be(u"中文Größe\r\n"), "中文Größe\r\n"},
  };
  hooks.answer = kIdCancel;
  DropOn(window->BatchEncodeButton, WriteFiles(p, files));

  for (const File& f : files)
    EXPECT_EQ(qzu_test::ReadFileText(p / "转换结果" / f.name), "\xEF\xBB\xBF" + f.expected) << f.name;
  ASSERT_EQ(hooks.boxes.size(), 1u);
  EXPECT_EQ(hooks.boxes[0].text.Str().rfind(u"已转换 10 个！", 0), 0u) << hooks.boxes[0].text.ToUtf8();
  SaveSummaryPicture(hooks.boxes[0]);
}

TEST_F(BatchWindow, UnmarkedUtf16InItsOwnOrderAndRandomBytesSkipped) {
  ASSERT_EQ(GetSystemCodePage(), 936);
  const fs::path p = tree.path() / "P";
  const std::u16string indent = u"\x3000\x3000床前明月光，疑是地上霜。\r\n";
  const std::u16string clause = u"一、总则\r\n第一条 本办法适用于全体员工。\r\n";
  const std::u16string table = u"┌──────┬──────┐\r\n│ 名称 │ 数量 │\r\n└──────┴──────┘\r\n";
  const File files[] = {
      {"indent-le.txt", Le(indent), Utf8(indent)},
      {"indent-be.txt", Be(indent), Utf8(indent)},
      {"clause-le.txt", Le(clause), Utf8(clause)},
      {"table-le.txt", Le(table), Utf8(table)},
      {"table-be.txt", Be(table), Utf8(table)},
      {"manual-le.txt", Le(u"参考手册"), "参考手册"},
      {"word-be.txt", Be(u"аспр"), "аспр"},
      {"random-1.txt", RandomBytesWithOneZero(16), ""},
      {"random-2.txt", RandomBytesWithOneZero(26), ""},
  };
  hooks.answer = kIdCancel;
  DropOn(window->BatchEncodeButton, WriteFiles(p, files));

  for (const File& f : files) {
    EXPECT_EQ(qzu_test::ReadFileText(p / f.name), f.bytes) << f.name;
    if (f.expected.empty())
      EXPECT_FALSE(fs::exists(p / "转换结果" / f.name)) << f.name;
    else
      EXPECT_EQ(qzu_test::ReadFileText(p / "转换结果" / f.name), "\xEF\xBB\xBF" + f.expected) << f.name;
  }
  ASSERT_EQ(hooks.boxes.size(), 1u);
  const std::u16string& summary = hooks.boxes[0].text.Str();
  EXPECT_EQ(summary.rfind(u"已转换 7 个！", 0), 0u) << hooks.boxes[0].text.ToUtf8();
  EXPECT_NE(summary.find(u"\r\n跳过 2 个非文本文件：\r\n  random-1.txt\r\n  random-2.txt\r\n确定后"), std::u16string::npos)
      << hooks.boxes[0].text.ToUtf8();
  SaveSummaryPicture(hooks.boxes[0]);
}

// The filter "*" takes in every file of a dropped folder: texts led by a NUL
// and binaries whose first or second byte is zero are skipped and named, as
// a zero byte anywhere else has them skipped; the texts beside them are
// converted.
TEST_F(BatchWindow, UnderTheFilterStarTextsLedByANulAndBinariesAreSkipped) {
  ASSERT_EQ(GetSystemCodePage(), 936);
  const std::vector<qzu_test::PlainText> texts = qzu_test::TextsOfAFewHundredBytes(400);
  for (const qzu_test::PlainText& t : texts)
    if (t.bytes.empty()) GTEST_SKIP() << t.name << " missing: install wamerican, wukrainian and fortunes-zh";
  const auto nulSecond = [](const std::string& text) { return text.substr(0, 1) + '\0' + text.substr(1); };
  const std::u16string indent = u"\x3000\x3000床前明月光，疑是地上霜。\r\n";
  const fs::path p = tree.path() / "P";
  const File files[] = {
      {"data.csv", "名称,数量\r\n苹果,3\r\n", "名称,数量\r\n苹果,3\r\n"},
      {"english.txt", std::string(1, '\0') + texts[0].bytes, ""},
      {"favicon.ico", qzu_test::FaviconHoldingAPng(), ""},
      {"font.ttf", qzu_test::TrueTypeFontStart(), ""},
      {"icon.ico", qzu_test::IconSavedByQt(), ""},
      {"indent.txt", Le(indent), Utf8(indent)},
      {"noise.bin", qzu_test::RandomBytesBeginning(0xE0, 0, 401, 9), ""},
      {"poems.txt", texts[3].bytes, texts[2].bytes},
      {"poems-gbk.txt", std::string(1, '\0') + texts[3].bytes, ""},
      {"poems-utf8.txt", nulSecond(texts[2].bytes), ""},
      {"run.log", "started\r\n", "started\r\n"},
      {"subtitles.srt", nulSecond(texts[1].bytes), ""},
      {"video.mp4", qzu_test::Mp4VideoStart(), ""},
  };
  WriteFiles(p / "F", files);
  window->FileFilterEdit.SetText(u"*");
  hooks.answer = kIdCancel;
  DropOn(window->BatchEncodeButton, {p / "F"});

  for (const File& f : files) {
    EXPECT_EQ(qzu_test::ReadFileText(p / "F" / f.name), f.bytes) << f.name;
    if (f.expected.empty())
      EXPECT_FALSE(fs::exists(p / "转换结果" / "F" / f.name)) << f.name;
    else
      EXPECT_EQ(qzu_test::ReadFileText(p / "转换结果" / "F" / f.name), "\xEF\xBB\xBF" + f.expected) << f.name;
  }
  ASSERT_EQ(hooks.boxes.size(), 1u);
  const std::u16string& summary = hooks.boxes[0].text.Str();
  EXPECT_EQ(summary.rfind(u"已转换 4 个！", 0), 0u) << hooks.boxes[0].text.ToUtf8();
  EXPECT_NE(summary.find(u"\r\n跳过 9 个非文本文件：\r\n  F/english.txt\r\n  F/favicon.ico\r\n  F/font.ttf\r\n"
                         u"  F/icon.ico\r\n  F/noise.bin\r\n  F/poems-gbk.txt\r\n  F/poems-utf8.txt\r\n"
                         u"  F/subtitles.srt\r\n  F/video.mp4\r\n确定后"),
            std::u16string::npos)
      << hooks.boxes[0].text.ToUtf8();
  SaveSummaryPicture(hooks.boxes[0]);
}

}  // namespace
