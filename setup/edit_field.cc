/*
 * Edits one line of text on the screen, by key and by mouse, until something ends the field. The
 * three entry points differ in the FieldRules they fill in; each runs a LineEditor and translates
 * its FieldEnd for the caller. Run waits for input and hands it to ExtendedKey, PlainKey or Click,
 * which return a value only when the field is to end. The console cursor must stand at the field's
 * first cell before the call, since the editor takes its position from there. The caller's string
 * is changed in place, also when the edit ends with Escape.
 */
#include "setup/edit_field.h"

#include <optional>

#include "platform/files.h"
#include "platform/keyboard.h"

namespace {

// BackToSource can arise only in a path field, from its target row.
enum class FieldEnd { Done, Escaped, BackToSource };

struct FieldRules {
  size_t capacity = 25;
  int clearWidth = 26;  // blanks written when an untouched field is cleared
  // A text longer than the field scrolls inside it: the field shows the part around the
  // cursor, and only the capacity stops typing.
  bool scrolls = false;
  bool path = false;
  // The two rows are read only when path is set.
  int sourceRow = 0;
  int targetRow = 0;
};

// Keeps the text position index_ and the screen column column_ in step: column_ is startColumn_ +
// index_ - first_. index_ runs from 1 to one past the text's end, where typing appends. In a plain
// field first_ stays 1.
class LineEditor {
 public:
  LineEditor(Toolkit& toolkit, std::string& text, const FieldRules& rules)
      : toolkit_(toolkit),
        text_(text),
        rules_(rules),
        startColumn_(toolkit.console.WhereX()),
        row_(toolkit.console.WhereY()),
        column_(startColumn_) {}

  FieldEnd Run() {
    // A plain field is not drawn here, so its text must be on the screen already.
    if (rules_.scrolls) Redraw();
    for (;;) {
      if (toolkit_.WaitKeyOrClick(false) == Toolkit::Input::Key) {
        const uint8_t code = toolkit_.ReadKey();
        // A first byte of 0 announces an extended key, whose scan code is the next byte.
        const auto end = code == 0 ? ExtendedKey(toolkit_.ReadKey()) : PlainKey(code);
        if (end) return *end;
      } else if (const auto end = Click(toolkit_.PointerCell()); end) {
        return *end;
      }
    }
  }

 private:
  using Result = std::optional<FieldEnd>;

  Result ExtendedKey(uint8_t scanCode) {
    switch (scanCode) {
      case platform::scan::kRight:
        if (rules_.scrolls) {
          if (index_ <= text_.size()) MoveTo(index_ + 1);
        } else if (column_ < kFieldColumnLimit && index_ <= text_.size()) {
          Move(+1);
        }
        // Set even when the cursor could not move: a cursor key shows that the text is to be
        // edited, so the next character must not clear it. Home leaves the flag as it was.
        touched_ = true;
        break;
      case platform::scan::kHome:
        if (rules_.scrolls) {
          MoveTo(1);
          break;
        }
        index_ = 1;
        column_ = startColumn_;
        PlaceCursor();
        break;
      case platform::scan::kEnd:
        if (rules_.scrolls) {
          MoveTo(text_.size() + 1);
        } else {
          while (column_ < kFieldColumnLimit && index_ <= text_.size()) Move(+1);
        }
        touched_ = true;
        break;
      case platform::scan::kLeft:
        if (rules_.scrolls) {
          if (index_ > 1) MoveTo(index_ - 1);
        } else if (column_ > kFieldFirstColumn && index_ > 1) {
          Move(-1);
        }
        touched_ = true;
        break;
      case platform::scan::kDown:
        return FieldEnd::Done;
      case platform::scan::kUp:
        if (rules_.path && row_ == rules_.targetRow) return FieldEnd::BackToSource;
        break;
      case platform::scan::kDelete:
        // index_ counts from 1 and erase from 0. With the cursor past the end there is nothing to
        // remove.
        if (index_ <= text_.size()) text_.erase(index_ - 1, 1);
        if (rules_.scrolls) {
          KeepInView();
          Redraw();
        } else {
          Rewrite();
        }
        break;
      default:
        break;
    }
    return std::nullopt;
  }

  Result PlainKey(uint8_t code) {
    switch (code) {
      case key::kEnter:
        return FieldEnd::Done;
      case key::kEscape:
        return FieldEnd::Escaped;
      case key::kBackspace:
        if (rules_.scrolls) {
          if (index_ > 1) {
            // The character left of the cursor: in "abc" with index_ 4, erase(2, 1) removes the
            // "c" and index_ becomes 3. The plain branch below steps back first and so erases at
            // index_ - 1.
            text_.erase(index_ - 2, 1);
            --index_;
            KeepInView();
            Redraw();
          }
        } else if (column_ > kFieldFirstColumn && index_ > 1) {
          Move(-1);
          text_.erase(index_ - 1, 1);
          Rewrite();
        }
        touched_ = true;
        break;
      default:
        if (code >= 32 && code <= 126) Type(static_cast<char>(code));
        break;
    }
    return std::nullopt;
  }

  // The first character typed into an untouched field replaces the whole text. After that, typing
  // overwrites the character under the cursor and appends only at the end; it does not insert.
  void Type(char ch) {
    if (!touched_) {
      text_.clear();
      index_ = 1;
      first_ = 1;
      column_ = startColumn_;
      toolkit_.mouse.Hide();
      toolkit_.console.GotoXY(startColumn_, row_);
      toolkit_.WriteBlanks(rules_.clearWidth);
      PlaceCursor();
      toolkit_.mouse.Show();
      touched_ = true;
    }
    if (rules_.scrolls) {
      TypeScrolling(ch);
      return;
    }
    // With a capacity of 25, index_ 26 is refused, so the text does not grow beyond 25 characters
    // by typing.
    if (column_ >= kFieldColumnLimit || index_ > rules_.capacity) return;
    if (index_ > text_.size()) {
      text_.push_back(ch);
    } else {
      text_[index_ - 1] = ch;
    }
    toolkit_.mouse.Hide();
    // Written at the console cursor, which is not placed again afterwards; the counters below
    // follow its advance by one cell.
    toolkit_.console.Write(static_cast<uint8_t>(ch));
    toolkit_.mouse.Show();
    ++index_;
    ++column_;
  }

  Result Click(Cell cell) {
    // Tested before the rows, so the cancel cells end the field in every mode.
    if (cell.row == kCancelRow && cell.column >= kCancelFirstColumn &&
        cell.column <= kCancelLastColumn) {
      return FieldEnd::Escaped;
    }
    if (rules_.path && row_ != cell.row) {
      if (row_ == rules_.targetRow && cell.row == rules_.sourceRow) return FieldEnd::BackToSource;
      // Going on from source to target is the same as finishing the source field, so it needs no
      // end of its own.
      if (row_ == rules_.sourceRow && cell.row == rules_.targetRow) return FieldEnd::Done;
    }
    if (cell.row == row_) {
      // Walks from the first visible character towards the clicked cell and stops at the text's
      // end, so a click in the blanks behind the text puts the cursor just after it.
      index_ = first_;
      column_ = startColumn_;
      while (column_ < kFieldColumnLimit && index_ <= text_.size() && column_ < cell.column) {
        ++index_;
        ++column_;
      }
      PlaceCursor();
      touched_ = true;
    }
    return std::nullopt;
  }

  void Move(int step) {
    index_ += step;
    column_ += step;
    PlaceCursor();
  }

  void PlaceCursor() { toolkit_.console.GotoXY(column_, row_); }

  // The cells of a scrolling field: from its start to the column limit.
  size_t Width() const { return static_cast<size_t>(kFieldColumnLimit - startColumn_); }

  void TypeScrolling(char ch) {
    if (index_ > rules_.capacity) return;
    if (index_ > text_.size()) {
      text_.push_back(ch);
    } else {
      text_[index_ - 1] = ch;
    }
    // While the cursor's next cell is still inside the field, one written cell is enough. With a
    // width of 10 and first_ 1, typing at index_ 10 fails this test; index_ becomes 11 and the
    // field moves on to first_ 2.
    if (index_ + 1 - first_ < Width()) {
      toolkit_.mouse.Hide();
      toolkit_.console.Write(static_cast<uint8_t>(ch));
      toolkit_.mouse.Show();
      ++index_;
      ++column_;
      return;
    }
    ++index_;
    KeepInView();
    Redraw();
  }

  // Moves the cursor of a scrolling field to a place in the text, the field following it.
  void MoveTo(size_t index) {
    index_ = index;
    const size_t before = first_;
    KeepInView();
    if (first_ != before) {
      Redraw();
    } else {
      column_ = startColumn_ + static_cast<int>(index_ - first_);
      PlaceCursor();
    }
  }

  // The cursor stays inside the field, and the field stays full while the text allows.
  void KeepInView() {
    const size_t width = Width();
    // Must come first: it makes index_ at least first_, without which the unsigned subtractions
    // below would wrap round.
    if (index_ < first_) first_ = index_;
    if (index_ - first_ >= width) first_ = index_ - width + 1;
    // The visible text and the cursor cell after it take size + 2 - first_ cells. With a width of
    // 10, first_ 7 and a text cut from 15 to 14 characters that is 9, so first_ goes back to 16 -
    // 10 = 6 and the field is full again.
    if (first_ > 1 && text_.size() + 2 - first_ < width) {
      first_ = text_.size() + 2 > width ? text_.size() + 2 - width : 1;
    }
    column_ = startColumn_ + static_cast<int>(index_ - first_);
  }

  // The part of the text the field shows, blanks after its end.
  void Redraw() {
    const size_t width = Width();
    std::string shown = first_ <= text_.size() ? text_.substr(first_ - 1, width) : std::string();
    // Padding to the full width wipes what the field showed before, so a shortened text leaves no
    // remains.
    shown.resize(width, ' ');
    toolkit_.mouse.Hide();
    toolkit_.console.GotoXY(startColumn_, row_);
    toolkit_.console.Write(shown);
    PlaceCursor();
    toolkit_.mouse.Show();
  }

  // The text from the field's start and one blank after it, for the character removed.
  void Rewrite() {
    // For plain fields only, as it writes from the text's first character and does not cut at a
    // width.
    toolkit_.mouse.Hide();
    toolkit_.console.GotoXY(startColumn_, row_);
    toolkit_.WriteInRow(text_ + " ");
    PlaceCursor();
    toolkit_.mouse.Show();
  }

  Toolkit& toolkit_;
  std::string& text_;
  const FieldRules rules_;
  // Declared before column_, which is initialised from it; members are initialised in the order of
  // declaration.
  const int startColumn_;
  const int row_;
  int column_;
  size_t index_ = 1;  // cursor position in the text, from 1
  size_t first_ = 1;  // the text's first character in the field (a scrolling field moves it)
  // Decides whether the next typed character replaces the text or edits it.
  bool touched_ = false;
};

}  // namespace

void EditField(Toolkit& toolkit, std::string& text, size_t capacity, bool& escaped) {
  FieldRules rules;
  rules.capacity = capacity;
  escaped = LineEditor(toolkit, text, rules).Run() == FieldEnd::Escaped;
}

void EditScrollingField(Toolkit& toolkit, std::string& text, size_t capacity, bool& escaped) {
  FieldRules rules;
  rules.capacity = capacity;
  rules.scrolls = true;
  escaped = LineEditor(toolkit, text, rules).Run() == FieldEnd::Escaped;
}

// Sets its own colours, unlike the other two entry points, which write in those already set.
PathExit EditPath(Toolkit& toolkit, std::string& text, int sourceRow, int targetRow) {
  toolkit.SetColors(colour::kYellow, colour::kBlack);
  FieldRules rules;
  rules.capacity = platform::kMaxPathLength;
  rules.clearWidth = 47;
  rules.scrolls = true;
  rules.path = true;
  rules.sourceRow = sourceRow;
  rules.targetRow = targetRow;
  switch (LineEditor(toolkit, text, rules).Run()) {
    case FieldEnd::Escaped:
      return PathExit::Cancelled;
    case FieldEnd::BackToSource:
      return PathExit::BackToSource;
    // Enter, Down and a click from the source row to the target row all arrive here.
    case FieldEnd::Done:
      break;
  }
  return PathExit::Finished;
}
