#pragma once
// Folder listings as some file systems give them: while a ListingTypesUnknown
// lives, every entry that readdir(3) hands this process (through any caller)
// has the type DT_UNKNOWN, so that the code that lists folders must look at
// an entry itself to know what it is.
namespace qzu_test {

class ListingTypesUnknown {
 public:
  ListingTypesUnknown();
  ~ListingTypesUnknown();
  ListingTypesUnknown(const ListingTypesUnknown&) = delete;
  ListingTypesUnknown& operator=(const ListingTypesUnknown&) = delete;
};

}  // namespace qzu_test
