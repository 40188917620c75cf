/*
 * Turns a screen into messages carrying what differs from the last one sent. Changes compares each
 * cell with sent_, groups nearby changes of a row into one run, and records the run in sent_ as it
 * is appended. The caller must therefore deliver all the output in order: a dropped run is not
 * sent again until its cells change.
 */
#include "nodeplay/screen_sender.h"

namespace nodeplay {

void ScreenSender::Changes(const platform::VideoMemory& video, Cursor cursor, std::string& out) {
  for (int row = 1; row <= kRows; ++row) {
    auto changed = [&](int column) {
      const int at = platform::VideoMemory::Offset(column, row);
      return first_ || sent_[at] != video.bytes[at] || sent_[at + 1] != video.bytes[at + 1];
    };
    int column = 1;
    while (column <= kColumns) {
      if (!changed(column)) {
        ++column;
        continue;
      }
      int end = column;  // the last changed cell of the run
      // The limit moves with end: after changes at 10 and 13, which join, one at 17 is past 13 + 3
      // and starts a new run.
      for (int next = column + 1; next <= kColumns && next <= end + kJoinGap + 1; ++next) {
        if (changed(next)) end = next;
      }
      CellRun run;
      run.row = row;
      run.column = column;
      for (int c = column; c <= end; ++c) {
        const int at = platform::VideoMemory::Offset(c, row);
        run.cells.emplace_back(video.bytes[at], video.bytes[at + 1]);
        sent_[at] = video.bytes[at];
        sent_[at + 1] = video.bytes[at + 1];
      }
      Append(out, Type::kCells, CellsPayload(run));
      column = end + 1;
    }
  }
  first_ = false;
  if (cursor.column != cursor_.column || cursor.row != cursor_.row) {
    // A cursor outside the screen is neither sent nor remembered, as ParseCursor would refuse it.
    if (cursor.column >= 1 && cursor.column <= kColumns && cursor.row >= 1 && cursor.row <= kRows) {
      Append(out, Type::kCursor, CursorPayload(cursor));
      cursor_ = cursor;
    }
  }
}

}  // namespace nodeplay
