/*
 * Checks address reading and both written forms, then a list of texts that must be refused whole.
 */
#include "league/ftn_address.h"

#include <gtest/gtest.h>

#include <vector>

namespace league {
namespace {

TEST(FtnAddress, ReadsZoneNetNodeAndPointAndWritesThemBack) {
  struct Case {
    const char* text;
    FtnAddress address;
    const char* written;
  };
  // The last row does not come back as written: "1:2/3.0" equals the address without a point, so
  // it is written "1:2/3".
  const std::vector<Case> cases = {
      {"1:1/2", {1, 1, 2, 0}, "1:1/2"},
      {"2:5020/999.1", {2, 5020, 999, 1}, "2:5020/999.1"},
      {"65535:65535/65535.65535", {65535, 65535, 65535, 65535}, "65535:65535/65535.65535"},
      {"1:2/3.0", {1, 2, 3, 0}, "1:2/3"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseFtnAddress(c.text), c.address) << c.text;
    EXPECT_EQ(FtnAddressText(c.address), c.written);
  }
  EXPECT_EQ(FtnAddressFileTag({2, 5020, 999, 1}), "2-5020-999-1");
}

TEST(FtnAddress, RefusesAnythingElse) {
  // Blanks at either end are refused too, so callers trim first.
  for (const char* text : {"", "1:2", "1:2/", ":2/3", "0:1/2", "1:2/3.", "1:2/3@fidonet", " 1:2/3",
                           "1:2/3 ", "65536:1/1", "1:1/1.99999", "1:-1/2", "a:b/c"}) {
    EXPECT_FALSE(ParseFtnAddress(text).has_value()) << text;
  }
}

}  // namespace
}  // namespace league
