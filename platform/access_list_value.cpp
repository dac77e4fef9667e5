#include "platform/access_list_value.h"

namespace {

constexpr size_t kHeaderSize = 4;
constexpr size_t kEntrySize = 8;
constexpr uint32_t kVersion = 2;

uint16_t Read16(const std::string& value, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(value[at]) | static_cast<uint8_t>(value[at + 1]) << 8);
}

uint32_t Read32(const std::string& value, size_t at) {
  return static_cast<uint32_t>(Read16(value, at)) | static_cast<uint32_t>(Read16(value, at + 2)) << 16;
}

void Append16(std::string& value, uint16_t n) {
  value += static_cast<char>(n & 0xFF);
  value += static_cast<char>(n >> 8);
}

void Append32(std::string& value, uint32_t n) {
  Append16(value, static_cast<uint16_t>(n & 0xFFFF));
  Append16(value, static_cast<uint16_t>(n >> 16));
}

}  // namespace

bool ParseAccessList(const std::string& value, std::vector<AclEntry>& entries) {
  entries.clear();
  if (value.size() < kHeaderSize || (value.size() - kHeaderSize) % kEntrySize != 0 || Read32(value, 0) != kVersion)
    return false;
  for (size_t at = kHeaderSize; at < value.size(); at += kEntrySize)
    entries.push_back({Read16(value, at), static_cast<uint16_t>(Read16(value, at + 2) & 07), Read32(value, at + 4)});
  return true;
}

std::string AccessListValue(const std::vector<AclEntry>& entries, mode_t bits) {
  bool masked = false;
  for (const AclEntry& entry : entries) masked = masked || entry.tag == kAclMask;
  std::string value;
  value.reserve(kHeaderSize + entries.size() * kEntrySize);
  Append32(value, kVersion);
  for (const AclEntry& entry : entries) {
    uint16_t permissions = entry.permissions;
    if (entry.tag == kAclUserObj)
      permissions = static_cast<uint16_t>((bits >> 6) & 07);
    else if (entry.tag == kAclMask || (entry.tag == kAclGroupObj && !masked))
      permissions = static_cast<uint16_t>((bits >> 3) & 07);
    else if (entry.tag == kAclOther)
      permissions = static_cast<uint16_t>(bits & 07);
    Append16(value, entry.tag);
    Append16(value, permissions);
    Append32(value, entry.id);
  }
  return value;
}
