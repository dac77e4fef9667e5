/*
 * Writes the GUID as braced upper-case hexadecimal text: data1, data2, data3, then data4's first
 * two bytes and last six.
 */
#include "components/gdiplus_status.h"

#include <cstdio>

namespace rg_Qurix_gdiplus {

CWString QzuGuid::ToText() const {
  // The braced text is 38 characters, so it fits with its terminator.
  char text[40];
  std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", data1, data2, data3, data4[0],
                data4[1], data4[2], data4[3], data4[4], data4[5], data4[6], data4[7]);
  return CWString::FromUtf8(text);
}

}  // namespace rg_Qurix_gdiplus
