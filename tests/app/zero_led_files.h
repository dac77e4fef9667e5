#pragma once
// Files whose first or second byte is zero, for the app tests: texts of a few
// hundred bytes with a NUL put in front of them or behind their first byte
// (English words and Ukrainian subtitles of words from /usr/share/dict, Tang
// poems in UTF-8 and in GBK), and binaries that begin so as they are: icons, the start of a
// TrueType font, the start of an MP4 video and random bytes.
#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "common/mem.h"
#include "common/wstring.h"
#include "textlib/charset_convert.h"

namespace qzu_test {

// Lines of a word list or of a poem file, joined by `separator`, until the
// text holds at least `bytes` bytes; those with escapes, and the fortune
// separators, left out. Empty when the file is missing.
inline std::string TextOfLines(const char* path, size_t skipLines, const std::string& separator, size_t bytes) {
  std::ifstream in(path, std::ios::binary);
  std::string text;
  size_t line = 0;
  for (std::string s; text.size() < bytes && std::getline(in, s);) {
    if (line++ < skipLines || s.empty() || s[0] == '%' || s.find('\x1b') != std::string::npos) continue;
    text += (text.empty() ? "" : separator) + s;
  }
  return text.size() >= bytes ? text : std::string();
}

// A text of UTF-8 in the system code page (GBK), as an editor there saves it.
inline std::string InSystemCodePage(const std::string& utf8) {
  const CWString text = CWString::FromUtf8(utf8);
  CQzuMem bytes(text.GetBuffer(), static_cast<size_t>(text.Length()) * 2);
  Utf16ToAnsi(bytes);
  return std::string(bytes.View());
}

// The texts to put a NUL in, each about `bytes` long: English words,
// Ukrainian subtitles (whose first line is their number), Tang poems in
// UTF-8 and in GBK. Empty texts where the word lists or the poems are not
// installed.
struct PlainText {
  const char* name;
  std::string bytes;
};
inline std::vector<PlainText> TextsOfAFewHundredBytes(size_t bytes) {
  const std::string poems = TextOfLines("/usr/share/games/fortunes/tang300", 40, "\n", bytes);
  const std::string words = TextOfLines("/usr/share/dict/ukrainian", 30000, " ", bytes);
  return {
      {"English words", TextOfLines("/usr/share/dict/american-english", 20000, " ", bytes)},
      {"Ukrainian subtitles", words.empty() ? words : "1\n00:00:01,200 --> 00:00:04,800\n" + words},
      {"Tang poems in UTF-8", poems},
      {"Tang poems in GBK", poems.empty() ? poems : InSystemCodePage(poems)},
  };
}

// A picture `size` pixels square: a blue ring on a clear background, or, with
// `photo`, on a gradient from orange to white with the grain of a photograph.
inline QImage IconPicture(int size, bool photo) {
  QImage image(size, size, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  if (photo) {
    QLinearGradient gradient(0, 0, size, size);
    gradient.setColorAt(0, QColor(240, 120, 30));
    gradient.setColorAt(1, QColor(250, 240, 220));
    painter.fillRect(image.rect(), gradient);
  }
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(30, 90, 200), size / 8));
  painter.drawEllipse(QRectF(size / 8, size / 8, size * 3 / 4, size * 3 / 4));
  painter.end();
  if (photo) {
    std::mt19937 rng(7);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        const QColor c = image.pixelColor(x, y);
        const auto grain = [&rng](int v) { return std::clamp(v + static_cast<int>(rng() % 17) - 8, 0, 255); };
        image.setPixelColor(x, y, QColor(grain(c.red()), grain(c.green()), grain(c.blue())));
      }
  }
  return image;
}

inline std::string SavedImage(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, format)) return std::string();
  return bytes.toStdString();
}

// An icon as Qt saves it (00 00 01 00, a directory entry, a bitmap header,
// pixels and their mask): the ring on a clear background.
inline std::string IconSavedByQt() { return SavedImage(IconPicture(32, false), "ICO"); }

// A favicon as sites serve it: the icon header and one directory entry, then
// a picture of 48 by 48 pixels as a PNG.
inline std::string FaviconHoldingAPng() {
  const std::string png = SavedImage(IconPicture(48, true), "PNG");
  std::string icon("\0\0\1\0\1\0", 6);
  icon += std::string("\x30\x30\0\0\1\0\x20\0", 8);  // 48 by 48, one plane, 32 bits a pixel
  for (int i = 0; i < 4; ++i) icon += static_cast<char>(png.size() >> (8 * i));
  icon += std::string("\x16\0\0\0", 4);  // the picture's offset, 22
  return icon + png;
}

// Big-endian fields of a binary file.
inline void AppendBigEndian(std::string& out, uint32_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>(value >> (8 * i));
}

// The start of a TrueType font: its offset table (00 01 00 00), the directory
// of four tables and the tables head, hhea, maxp and the horizontal metrics
// of 64 glyphs.
inline std::string TrueTypeFontStart() {
  std::string head, hhea, maxp, hmtx;
  AppendBigEndian(head, 0x00010000, 4);  // version
  AppendBigEndian(head, 0x00020000, 4);  // font revision
  AppendBigEndian(head, 0x1C3A5B2E, 4);  // checksum adjustment
  AppendBigEndian(head, 0x5F0F3CF5, 4);  // magic number
  AppendBigEndian(head, 0x000B, 2);      // flags
  AppendBigEndian(head, 2048, 2);        // units per em
  for (int i = 0; i < 2; ++i) AppendBigEndian(head, 0, 4), AppendBigEndian(head, 0xDA56A3C1 + i, 4);  // dates
  for (const int v : {-1208, -491, 3965, 2238}) AppendBigEndian(head, static_cast<uint16_t>(v), 2);  // bounds
  for (const int v : {0, 8, 2, 1, 0}) AppendBigEndian(head, static_cast<uint16_t>(v), 2);
  AppendBigEndian(hhea, 0x00010000, 4);
  for (const int v : {1901, -483, 0, 4062, -1208, -491, 3965, 1, 0, 0, 0, 0, 0, 0, 0, 64})
    AppendBigEndian(hhea, static_cast<uint16_t>(v), 2);
  AppendBigEndian(maxp, 0x00005000, 4);
  AppendBigEndian(maxp, 64, 2);
  std::mt19937 rng(11);
  for (int glyph = 0; glyph < 64; ++glyph) {
    AppendBigEndian(hmtx, 600 + rng() % 900, 2);  // advance width
    AppendBigEndian(hmtx, rng() % 200, 2);        // left side bearing
  }
  const std::pair<const char*, const std::string*> tables[] = {{"head", &head}, {"hhea", &hhea}, {"hmtx", &hmtx},
                                                                {"maxp", &maxp}};
  std::string font;
  AppendBigEndian(font, 0x00010000, 4);
  for (const int v : {4, 64, 2, 0}) AppendBigEndian(font, v, 2);  // tables, search range, selector, shift
  uint32_t offset = 12 + 16 * 4;
  for (const auto& [tag, table] : tables) {
    font += tag;
    uint32_t sum = 0;
    for (size_t i = 0; i < table->size(); ++i) sum += static_cast<uint8_t>((*table)[i]) << (24 - 8 * (i % 4));
    AppendBigEndian(font, sum, 4);
    AppendBigEndian(font, offset, 4);
    AppendBigEndian(font, static_cast<uint32_t>(table->size()), 4);
    offset += (static_cast<uint32_t>(table->size()) + 3) & ~3u;
  }
  for (const auto& [tag, table] : tables) font += *table + std::string((4 - table->size() % 4) % 4, '\0');
  return font;
}

// The start of an MP4 video: its ftyp box (00 00 00 18 66 74 79 70 …), a moov
// box with the movie header, and an mdat box of 16,000 bytes of coded video.
inline std::string Mp4VideoStart() {
  std::string video;
  AppendBigEndian(video, 0x18, 4);
  video += std::string("ftypmp42") + std::string(4, '\0') + "mp42isom";
  std::string mvhd;
  AppendBigEndian(mvhd, 0, 4);  // version and flags
  AppendBigEndian(mvhd, 0xE1A2B3C4, 4);
  AppendBigEndian(mvhd, 0xE1A2B3C9, 4);
  AppendBigEndian(mvhd, 1000, 4);    // time scale
  AppendBigEndian(mvhd, 95040, 4);   // duration
  AppendBigEndian(mvhd, 0x00010000, 4);
  AppendBigEndian(mvhd, 0x0100, 2);
  mvhd += std::string(10, '\0');
  for (const uint32_t m : {0x00010000u, 0u, 0u, 0u, 0x00010000u, 0u, 0u, 0u, 0x40000000u}) AppendBigEndian(mvhd, m, 4);
  mvhd += std::string(24, '\0');
  AppendBigEndian(mvhd, 2, 4);  // the next track
  AppendBigEndian(video, static_cast<uint32_t>(16 + mvhd.size()), 4);
  video += "moov";
  AppendBigEndian(video, static_cast<uint32_t>(8 + mvhd.size()), 4);
  video += "mvhd" + mvhd;
  AppendBigEndian(video, 8 + 16000, 4);
  video += "mdat";
  std::mt19937 rng(5);
  for (int i = 0; i < 16000; ++i) video += static_cast<char>(rng());
  return video;
}

// `size` random bytes that begin with `first` and `second` (E0 00, say).
inline std::string RandomBytesBeginning(uint8_t first, uint8_t second, size_t size, unsigned seed) {
  std::mt19937 rng(seed);
  std::string bytes(size, '\0');
  for (char& b : bytes) b = static_cast<char>(rng());
  bytes[0] = static_cast<char>(first);
  bytes[1] = static_cast<char>(second);
  return bytes;
}

}  // namespace qzu_test
