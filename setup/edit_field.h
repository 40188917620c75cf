#pragma once
// One-line text editors at the cursor. They overwrite: a typed character replaces the one under
// the cursor and the text grows only past its end. The first printable key of a field the user
// has not moved in replaces the whole text. Nothing is ever typed into column 63 or beyond: a
// scrolling field moves its text to the left instead.
#include <cstddef>
#include <string>

#include "setup/toolkit.h"

// Columns of the editing limits: the cursor never moves left of the first, and text stops
// before the second.
inline constexpr int kFieldFirstColumn = 17;
inline constexpr int kFieldColumnLimit = 63;

// The installer's cancel label on row 16: a click on it leaves a field as Escape does.
inline constexpr int kCancelRow = 16;
inline constexpr int kCancelFirstColumn = 33;
inline constexpr int kCancelLastColumn = 47;

// Edits text in place, starting at the cursor, up to capacity characters. escaped tells
// whether the user left with Escape (or the cancel label); every change is kept either way.
void EditField(Toolkit& toolkit, std::string& text, size_t capacity, bool& escaped);
// The same for a text that may be longer than the field (a path): it scrolls inside the field,
// which shows the part around the cursor, and only the capacity stops typing.
void EditScrollingField(Toolkit& toolkit, std::string& text, size_t capacity, bool& escaped);

enum class PathExit { Finished, BackToSource, Cancelled };

// Edits one of the installer's two path fields (a path as long as the system takes, scrolling
// inside the field) in yellow on black; the cursor's row tells which one. Up or a click on the
// source row goes back from the target field; a click on the target row finishes the source
// field.
PathExit EditPath(Toolkit& toolkit, std::string& text, int sourceRow, int targetRow);
