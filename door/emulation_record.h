#pragma once
// The terminal emulation read from the emulation file: one record of 88 bytes kept exactly as
// read. Texts are a length byte followed by their characters; a length byte larger than the
// field's capacity is taken as the capacity.
#include <array>
#include <cstdint>
#include <string>

inline constexpr uint8_t kPlaceHolder0 = 0xE0;
inline constexpr uint8_t kPlaceHolder1 = 0xE1;

struct EmulationRecord {
  static constexpr int kSize = 88;
  std::array<uint8_t, kSize> bytes{};

  std::string Name() const { return Text(0, 20); }
  std::string LeadIn() const { return Text(21, 3); }
  uint8_t CoordBase() const { return bytes[25]; }
  bool DecimalCoords() const { return bytes[26] != 0; }
  bool ColumnFirst() const { return bytes[27] != 0; }
  std::string GotoTemplate() const { return Text(28, 5); }
  // Sent after a clear of the caller's screen, after the lead-in: VT terminals leave the
  // cursor where it was on a clear, ANSI-BBS ones home it. Empty in older files, which then
  // home through the cursor template.
  std::string Home() const { return Text(34, 2); }
  std::string LineFeed() const { return Text(37, 2); }
  std::string Backspace() const { return Text(40, 2); }
  std::string ClearScreen() const { return Text(46, 2); }
  std::string ClearAbove() const { return Text(49, 2); }
  std::string ClearBelow() const { return Text(52, 2); }
  std::string ClearEol() const { return Text(55, 2); }
  std::string ColorTemplate() const { return Text(58, 5); }
  std::string ScrollUp() const { return Text(70, 2); }
  std::string DeleteLine() const { return Text(79, 2); }

  // Field offsets and capacities, for writing a record.
  struct Field {
    int offset;
    int capacity;
  };
  static constexpr Field kName{0, 20}, kLeadIn{21, 3}, kGotoTemplate{28, 5}, kHome{34, 2},
      kLineFeed{37, 2}, kBackspace{40, 2}, kSpare2{43, 2}, kClearScreen{46, 2}, kClearAbove{49, 2},
      kClearBelow{52, 2}, kClearEol{55, 2}, kColorTemplate{58, 5}, kSpare3{64, 2}, kSpare4{67, 2},
      kScrollUp{70, 2}, kSpare5{73, 2}, kSpare6{76, 2}, kDeleteLine{79, 2}, kSpare7{82, 2},
      kSpare8{85, 2};
  static constexpr int kCoordBase = 25, kDecimalCoords = 26, kColumnFirst = 27;

  void SetText(Field field, const std::string& text);
  std::string Text(int offset, int capacity) const;
};
