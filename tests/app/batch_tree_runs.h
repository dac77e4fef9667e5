#pragma once
// A small tree of texts run through the conversion core in every mode of a
// batch (a new place, in place, 删除原文件), twice, with what each run must
// leave, for the tests of the file systems people keep their texts on (the
// stand-ins play them: see played_file_system.h).
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "app/conversion_core.h"
#include "conversion_fakes.h"
#include "played_file_system.h"
#include "test_support.h"

namespace qzu_test {

// A text of the tree, with what it becomes in UTF-8 without a mark.
struct TreeText {
  const char* path;
  std::string bytes, converted;
};
// GBK with CRLF, UTF-8 already, UTF-16LE with a mark, ASCII; Chinese names,
// three levels.
inline const TreeText kTreeTexts[] = {
    {"a.txt", BytesOfHex("D6D0 CEC4 0D0A CEC4 D7D6"), BytesOfHex("E4B8AD E69687 0D0A E69687 E5AD97")},
    {"子目录/b.txt", kChineseInUtf8, kChineseInUtf8},
    {"子目录/深/c.txt", BytesOfHex("FFFE 2D4E 8765"), kChineseInUtf8},
    {"子目录/深/d.txt", "plain\r\n", "plain\r\n"},
};

// Every entry below `root` that is not a folder, by relative path: a file
// with its bytes, anything else as "(not a file)". Hidden names count too,
// so that a temporary left behind shows.
inline std::map<std::string, std::string> FilesBelow(const std::filesystem::path& root) {
  namespace fs = std::filesystem;
  std::map<std::string, std::string> files;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    if (it->is_directory() && !it->is_symlink()) continue;
    const std::string name = it->path().lexically_relative(root).string();
    files[name] = it->is_regular_file() && !it->is_symlink() ? ReadFileText(it->path()) : "(not a file)";
  }
  return files;
}

// How a batch writes.
struct BatchMode {
  const char* name;
  bool newLocation, deleteOriginal;
};
inline const BatchMode kBatchModes[] = {
    {"新位置保存", true, false},
    {"in place", false, false},
    {"新位置保存, 删除原文件", true, true},
};

// The tree a batch in `mode` leaves from kTreeTexts.
inline std::map<std::string, std::string> ExpectedAfter(const BatchMode& mode) {
  std::map<std::string, std::string> files;
  for (const TreeText& t : kTreeTexts) {
    if (mode.newLocation) {
      files[std::string("转换结果/") + t.path] = t.converted;
      if (mode.deleteOriginal) files[std::string("原文件备份/") + t.path] = t.bytes;
      else files[t.path] = t.bytes;
    } else {
      files[t.path] = t.converted;
      // A text already in the output charset is left as it is, and kept no copy.
      if (t.converted != t.bytes) files[std::string("原文件备份/") + t.path] = t.bytes;
    }
  }
  return files;
}

// Puts the originals of kTreeTexts under `root` as new files, as copying them
// back does.
inline void LayOutTexts(const std::filesystem::path& root) {
  for (const TreeText& t : kTreeTexts) {
    const std::filesystem::path p = root / std::filesystem::u8path(t.path);
    std::filesystem::remove(p);
    WriteFileText(p, t.bytes);
  }
}

// Converts every text of kTreeTexts under `root` (the batch root) in `mode`,
// then again over the originals put back, and says what went wrong; empty
// when every file is right, nothing is lost and the second run added
// nothing. `settle` runs after each run (a one-owner file system played by
// handing everything to its owner).
inline std::string RunBatchTwice(const std::filesystem::path& root, const BatchMode& mode,
                                 const std::function<void(const std::filesystem::path&)>& settle = nullptr) {
  std::string wrong;
  LayOutTexts(root);
  if (settle) settle(root);
  const std::map<std::string, std::string> expected = ExpectedAfter(mode);
  for (int run = 1; run <= 2; ++run) {
    const std::string said = std::string(mode.name) + ", run " + std::to_string(run) + ": ";
    // The run after the first meets what it wrote, and the originals again.
    if (run > 1 && (mode.deleteOriginal || !mode.newLocation)) LayOutTexts(root);
    if (run > 1 && settle) settle(root);
    CoreRig rig;
    rig.batchRoot = CWString::FromSystemPath(root.string());
    rig.options.outputCharsetIndex = 2;  // UTF-8
    rig.options.stripBom = true;
    rig.options.saveToNewLocation = mode.newLocation;
    rig.options.deleteOriginal = mode.deleteOriginal;
    for (const TreeText& t : kTreeTexts) {
      CWString text, result;
      rig.core.ConvertOne(result, CWString::FromSystemPath((root / std::filesystem::u8path(t.path)).string()), 4, 1,
                          text, false);
      if (result != CWString(u"1")) wrong += said + t.path + " gave " + result.ToUtf8() + "; ";
      if (rig.core.SourceStayed()) wrong += said + t.path + " stayed; ";
    }
    if (settle) settle(root);
    const std::map<std::string, std::string> files = FilesBelow(root);
    for (const auto& [name, bytes] : expected) {
      const auto at = files.find(name);
      if (at == files.end()) wrong += said + name + " is missing; ";
      else if (at->second != bytes) wrong += said + name + " holds other bytes; ";
    }
    for (const auto& entry : files)
      if (!expected.count(entry.first)) wrong += said + "more: " + entry.first + "; ";
  }
  return wrong;
}

}  // namespace qzu_test
