// A batch to look at: the program starts as usual, makes a tree of small GBK
// files in a temporary folder and drops it on "批量编码" a second later.
//   batch_demo running   each file takes a moment, so the batch button reads
//                        "停止批量操作" and the title shows the progress
//   batch_demo summary   a few files, then the summary box; among them a
//                        picture and a program named .txt (skipped), a file
//                        whose result cannot be written (failed) and
//                        subtitles with emoji written as ANSI (replaced)
//   batch_demo links     the result folder beside the tree is a link another
//                        user (nobody) made: the box that stops the batch
//                        before its first file (run as root)
//   batch_demo ownlink   the result folder beside the tree is the user's own
//                        link to a folder elsewhere: the box that stops the
//                        batch, naming the link, what it names and what to do
//   batch_demo others    the backup folder beside the tree is a real folder
//                        nobody made in a folder anyone may write (as /tmp
//                        is), and the batch converts in place: the box that
//                        stops it (run as root)
//   batch_demo zeros     the filter "*" over texts led by a NUL and binaries
//                        whose first or second byte is zero (an icon, a font,
//                        a video, random bytes), beside a few texts: the
//                        summary names the skipped ones
// The tree is removed when the program ends.
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>

#include "app/startup.h"
#include "components/global_objects.h"
#include "framework/application_startup.h"
#include "framework/qt_platform_hooks.h"
#include "textlib/charset_convert.h"

namespace {

// The desktop hooks with a pause in every pump of the batch, so that a
// screenshot finds it running.
struct SlowHooks : CQtPlatformHooks {
  int pauseMs = 0;
  void PumpPendingMessages() override {
    if (pauseMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
    CQtPlatformHooks::PumpPendingMessages();
  }
};

void MakeTree(const std::string& root, int files) {
  const std::u16string text = u"批量转换的中文内容，第一行。\r\n第二行 second line。\r\n";
  CQzuMem bytes(text.data(), text.size() * 2);
  Utf16ToAnsi(bytes);
  QDir().mkpath(QString::fromStdString(root + "/sub"));
  for (int i = 0; i < files; ++i) {
    const std::string path = root + (i % 2 ? "/sub/" : "/") + "文件" + std::to_string(i) + ".txt";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.GetData()), static_cast<std::streamsize>(bytes.GetSize()));
  }
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The files of the summary mode that are not simply converted.
void AddTroubles(const std::string& root) {
  static const unsigned char kPng[] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D,
                                       0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01};
  WriteBytes(root + "/封面.txt", std::string(reinterpret_cast<const char*>(kPng), sizeof kPng));
  std::ifstream program("/bin/true", std::ios::binary);
  WriteBytes(root + "/sub/工具.txt", std::string(std::istreambuf_iterator<char>(program), {}));
  WriteBytes(root + "/字幕.txt", "好的👍，我们明天早上九点在学校门口见面。\r\n记得带上你的作业本。\r\n");
  WriteBytes(root + "/sub/字幕2.txt", "今天天气真好☀️，一起去公园散步吧。\r\n");
  // A folder where the result of 文件0.txt goes (the results of a dropped
  // folder go beside it): it cannot be written.
  const std::string parent = root.substr(0, root.rfind('/'));
  QDir().mkpath(QString::fromStdString(parent + "/转换结果/资料/文件0.txt"));
}

std::string InAnsi(const std::u16string& text) {
  CQzuMem bytes(text.data(), text.size() * 2);
  Utf16ToAnsi(bytes);
  return std::string(bytes.View());
}

std::string NoiseBytes(size_t size, unsigned seed) {
  std::mt19937 rng(seed);
  std::string bytes(size, '\0');
  for (char& b : bytes) b = static_cast<char>(rng());
  return bytes;
}

// The zeros mode's tree: texts with a NUL as their first or second byte and
// binaries that begin with a zero byte (skipped), and texts beside them.
void MakeZeroLedTree(const std::string& root) {
  QDir().mkpath(QString::fromStdString(root));
  std::string words;
  std::ifstream list("/usr/share/dict/american-english", std::ios::binary);
  for (std::string w; words.size() < 600 && std::getline(list, w);) words += w + " ";
  if (words.empty()) words = std::string(12, ' ') + "Dryads elderberries disqualification";
  WriteBytes(root + "/单词表.txt", std::string(1, '\0') + words);
  std::u16string poem;
  for (int i = 0; i < 8; ++i) poem += u"床前明月光，疑是地上霜。举头望明月，低头思故乡。\r\n";
  WriteBytes(root + "/静夜思.txt", std::string(1, '\0') + InAnsi(poem));
  std::string subtitles = "1\n00:00:01,200 --> 00:00:04,800\n";
  for (int i = 0; i < 8; ++i) subtitles += "Добрий вечір, ми з України. ";
  WriteBytes(root + "/字幕.srt", subtitles.substr(0, 1) + '\0' + subtitles.substr(1));
  // A favicon holding a PNG, a font's offset table and a video's ftyp box
  // before data as dense as compressed data is.
  QImage picture(48, 48, QImage::Format_ARGB32);
  std::mt19937 rng(7);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 48; ++x) picture.setPixel(x, y, qRgb(200 + rng() % 56, 100 + x + rng() % 40, 30 + y));
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  picture.save(&buffer, "PNG");
  std::string icon("\0\0\1\0\1\0\x30\x30\0\0\1\0\x20\0", 14);
  for (int i = 0; i < 4; ++i) icon += static_cast<char>(png.size() >> (8 * i));
  WriteBytes(root + "/favicon.ico", icon + std::string("\x16\0\0\0", 4) + png.toStdString());
  WriteBytes(root + "/字体.ttf", std::string("\0\1\0\0\0\x0C\0\x80\0\x03\0\x20", 12) + NoiseBytes(6000, 3));
  WriteBytes(root + "/视频.mp4", std::string("\0\0\0\x18" "ftypmp42\0\0\0\0" "mp42isom", 24) + NoiseBytes(16000, 4));
  WriteBytes(root + "/数据.bin", "\xE0" + std::string(1, '\0') + NoiseBytes(3000, 5));
  // Texts the filter "*" reaches.
  WriteBytes(root + "/清单.csv", "名称,数量\r\n苹果,3\r\n");
  WriteBytes(root + "/运行.log", "started 2024-05-01 09:00\r\n");
  const std::u16string indent = u"\x3000\x3000床前明月光，疑是地上霜。\r\n";
  WriteBytes(root + "/缩进.txt", std::string(reinterpret_cast<const char*>(indent.data()), indent.size() * 2));
}

// The result folder beside the tree, made beforehand by nobody as a link to
// a folder of theirs.
void PlantResultLink(const std::string& root) {
  const std::string parent = root.substr(0, root.rfind('/'));
  const std::string theirs = parent + "/别人的文件夹";
  QDir().mkpath(QString::fromStdString(theirs));
  const std::string link = parent + "/转换结果";
  if (::symlink(theirs.c_str(), link.c_str()) != 0 || ::lchown(link.c_str(), 65534, 65534) != 0 ||
      ::chown(theirs.c_str(), 65534, 65534) != 0)
    std::fprintf(stderr, "batch_demo links: the link cannot be given to nobody (not root?)\n");
}

// The result folder beside the tree, the user's own link to a folder
// elsewhere.
void MakeOwnResultLink(const std::string& root) {
  const std::string parent = root.substr(0, root.rfind('/'));
  const std::string elsewhere = parent + "/别处";
  QDir().mkpath(QString::fromStdString(elsewhere));
  if (::symlink(elsewhere.c_str(), (parent + "/转换结果").c_str()) != 0)
    std::fprintf(stderr, "batch_demo ownlink: the link cannot be made\n");
}

// The backup folder beside the tree, made beforehand by nobody in the
// folder that holds the tree, which anyone may write.
void MakeOthersBackupFolder(const std::string& root) {
  const std::string parent = root.substr(0, root.rfind('/'));
  const std::string backup = parent + "/原文件备份";
  QDir().mkpath(QString::fromStdString(backup));
  if (::chmod(parent.c_str(), 01777) != 0 || ::chown(backup.c_str(), 65534, 65534) != 0)
    std::fprintf(stderr, "batch_demo others: the folder cannot be given to nobody (not root?)\n");
}

}  // namespace

int main(int argc, char** argv) {
  const bool links = argc >= 2 && std::strcmp(argv[1], "links") == 0;
  const bool others = argc >= 2 && std::strcmp(argv[1], "others") == 0;
  const bool ownLink = argc >= 2 && std::strcmp(argv[1], "ownlink") == 0;
  const bool zeros = argc >= 2 && std::strcmp(argv[1], "zeros") == 0;
  const bool running =
      !links && !others && !ownLink && !zeros && (argc < 2 || std::strcmp(argv[1], "summary") != 0);
  PrepareQtEnvironment();
  QApplication app(argc, argv);
  InitializeFramework();
  rg_Tavelkin_MingLingJi::CreateGlobalObjects();
  SlowHooks hooks;
  hooks.pauseMs = running ? 40 : 0;
  InstallPlatformHooks(&hooks);
  QTemporaryDir scratch;
  const std::string root = scratch.path().toStdString() + "/资料";
  if (zeros) MakeZeroLedTree(root);
  else MakeTree(root, running ? 400 : 6);
  if (links) PlantResultLink(root);
  else if (others) MakeOthersBackupFolder(root);
  else if (ownLink) MakeOwnResultLink(root);
  else if (!running && !zeros) AddTroubles(root);

  rg_Ombrine_app::rg_startup_class program;
  if (rg_Ombrine_app::StartProgram(program) != 0) return 1;
  rg_Ombrine_app::rg_ZhuChuangKouLei& window = program.MainWindow();
  QTimer::singleShot(1000, [&] {
    window.WalkSubfoldersCheck.SetButtonChecked(1);
    window.WalkSubfoldersCheck.RedrawButton();
    window.FileFilterEdit.SetText(zeros ? u"*" : u"*.txt");
    if (!running) {
      window.SaveToNewLocationCheck.SetButtonChecked(others ? 0 : 1);
      window.OutputCharsetList.SelectDropDownItem(zeros ? 2 : 1);  // UTF-8, ANSI
    }
    rg_Ombrine_base::rg_WenBenShuZuLei folders;
    folders.Add(CWString::FromUtf8(root));
    window.RunBatch(rg_Ombrine_base::rg_WenBenShuZuLei(), folders, window.BatchEncodeButton);
  });
  const int code = app.exec();
  InstallPlatformHooks(nullptr);
  return code;
}
