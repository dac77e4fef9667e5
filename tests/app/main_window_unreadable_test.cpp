// A file named in the input box that cannot be read is refused with a word in
// the title: the result editor keeps what it held.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "main_window_settings_fixture.h"
#include "test_support.h"

using namespace rg_Ombrine_app;

namespace qzu_test {
namespace {

TEST_F(MainWindowWithSettings, AFileThatCannotBeReadIsRefusedWithAWordInTheTitle) {
  Window& w = OpenWithSettings();
  const auto pipe = folder.path() / "pipe.txt";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const auto subfolder = folder.path() / "folder.txt";
  std::filesystem::create_directory(subfolder);
  const auto text = folder.path() / "text.txt";
  WriteFileText(text, "\xD6\xD0\xCE\xC4");
  const CWString textPath = CWString::FromSystemPath(text.string());
  const struct {
    const char* name;
    std::filesystem::path path;
    bool hexOfRawBytes;  // "字节集(十六进制)" of the file's bytes as they are
  } cases[] = {
      {"a named pipe", pipe, false},
      {"a folder", subfolder, false},
      {"a folder, its raw bytes in hexadecimal", subfolder, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Click(c.hexOfRawBytes ? w.BytesHexToggle : w.NoneToggle);
    if (c.hexOfRawBytes) w.RawRadio.SetChecked(true);
    w.ResultEditor.SetCodeEditText(u"earlier result");
    w.InputEditor.SetCodeEditText(CWString::FromSystemPath(c.path.string()));
    Click(w.EncodeButton);
    EXPECT_EQ(w.ResultEditor.GetCodeEditText().ToUtf8(), "earlier result");
    EXPECT_TRUE(w.GetCaption().EndsWith(u"无法读取文件，未转换")) << w.GetCaption().ToUtf8();
    // A file that reads clears the word.
    Click(w.NoneToggle);
    w.InputEditor.SetCodeEditText(textPath);
    Click(w.EncodeButton);
    EXPECT_EQ(w.ResultEditor.GetCodeEditText().ToUtf8(), "中文");
    EXPECT_FALSE(w.GetCaption().Contains(u"无法读取")) << w.GetCaption().ToUtf8();
  }
  // Of a list, the files that read give their results and the title tells
  // that one did not.
  w.InputEditor.SetCodeEditText(textPath + u"\r\n" + CWString::FromSystemPath(pipe.string()) + u"\r\n" + textPath);
  Click(w.EncodeButton);
  EXPECT_EQ(w.ResultEditor.GetCodeEditText().ToUtf8(), "中文\r\n\r\n中文");
  EXPECT_TRUE(w.GetCaption().EndsWith(u"无法读取文件，未转换")) << w.GetCaption().ToUtf8();
  Discard();
}

}  // namespace
}  // namespace qzu_test
