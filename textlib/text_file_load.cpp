/*
 * Loads a whole file's bytes, settles their charset by detection or by checking the given name's
 * mark, and converts them to UTF-16 after skipping that mark. Both LoadTextFile forms and
 * ReadTextFile go through Load, and ReadTextFile then copies the resulting UTF-16LE bytes into a
 * string.
 */
#include "textlib/text_file_load.h"

#include <cstring>

#include "textlib/charset_convert.h"
#include "textlib/charset_detect.h"

namespace {

bool StartsWith(const CQzuMem& bytes, const char* mark, size_t n) {
  return bytes.GetSize() >= n && std::memcmp(bytes.GetData(), mark, n) == 0;
}

// Only the three Unicode names are checked for a mark. The name is uppercased first, so "utf-16be"
// matches, and any other charset gets 0.
int MarkLengthOf(const CQzuMem& bytes, const CWString& charset) {
  const CWString upper = charset.ToUpperAscii();
  if (upper == u"UTF-8") return StartsWith(bytes, "\xEF\xBB\xBF", 3) ? 3 : 0;
  if (upper == u"UTF-16" || upper == u"UTF-16LE") return StartsWith(bytes, "\xFF\xFE", 2) ? 2 : 0;
  if (upper == u"UTF-16BE") return StartsWith(bytes, "\xFE\xFF", 2) ? 2 : 0;
  return 0;
}

bool Load(CQzuMem& bytes, const CWString& path, CWString& charset, rg_Ombrine_base::rg_LuoJiXingLei& hasMark,
          CQzuMem* rawBytes) {
  if (!path.IsEmpty()) {
    // Freeing on failure makes a missing file decode as empty rather than keep the caller's old
    // bytes.
    if (!ReadWholeFile(path, bytes)) bytes.Free();  // an unreadable file reads as empty
    if (rawBytes && !rawBytes->IsNull()) *rawBytes = bytes;
  }
  // This works on the bytes just read, or on the caller's buffer when the path is empty.
  const int markLength = TextCharsetOf(bytes, charset);
  hasMark.value = markLength != 0;
  CWString to(u"UTF-16");
  return ConvertCharset(bytes, charset, to, markLength);
}

}  // namespace

int TextCharsetOf(const CQzuMem& bytes, CWString& charset, bool& utf16ByZeroByte) {
  int markLength = 0;
  utf16ByZeroByte = false;
  if (charset.IsEmpty()) charset = DetectEncoding(bytes, markLength, utf16ByZeroByte);
  else markLength = MarkLengthOf(bytes, charset);
  return markLength;
}

int TextCharsetOf(const CQzuMem& bytes, CWString& charset) {
  bool utf16ByZeroByte;
  return TextCharsetOf(bytes, charset, utf16ByZeroByte);
}

bool LoadTextFile(CQzuMem& bytes, const CWString& path, CWString& charset, rg_Ombrine_base::rg_LuoJiXingLei& hasMark,
                  CQzuMem& rawBytes) {
  return Load(bytes, path, charset, hasMark, &rawBytes);
}

bool LoadTextFile(CQzuMem& bytes, const CWString& path, CWString& charset, rg_Ombrine_base::rg_LuoJiXingLei& hasMark) {
  return Load(bytes, path, charset, hasMark, nullptr);
}

CWString ReadTextFile(const CWString& path, CWString& charset, rg_Ombrine_base::rg_LuoJiXingLei& hasMark) {
  CQzuMem bytes;
  if (!Load(bytes, path, charset, hasMark, nullptr)) return CWString();
  // Example: 5 bytes give 2 whole units plus one leftover byte, so the string has 3 units and the
  // last is U+FFFD.
  const size_t units = bytes.GetSize() / 2;
  std::u16string text(units + (bytes.GetSize() & 1), u'\0');
  if (units) std::memcpy(text.data(), bytes.GetData(), units * 2);
  if (bytes.GetSize() & 1) text[units] = 0xFFFD;
  return CWString(std::move(text));
}
