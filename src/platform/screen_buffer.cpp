// The DOS text console, emulated once for both backends: an 80 x 25 grid of
// CP437 bytes and attributes, a window that clips and scrolls, and a cursor
// kept inside the window. The cursor wraps as soon as a character lands in
// the window's last column, which is why writing the bottom-right cell of a
// full-screen window scrolls it.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/console.h"

namespace murlo {

ScreenBuffer::ScreenBuffer() {
  for (auto& row : cells_)
    for (auto& cell : row) cell = Cell{' ', 7};
}

void ScreenBuffer::SetWindow(int left, int top, int right, int bottom) {
  if (left < 1 || top < 1 || right > kColumns || bottom > kRows || left > right || top > bottom)
    return;
  left_ = left;
  top_ = top;
  right_ = right;
  bottom_ = bottom;
  cursorColumn_ = left;
  cursorRow_ = top;
}

void ScreenBuffer::ClearWindow() {
  for (int row = top_; row <= bottom_; ++row)
    FillBlank(&cells_[row - 1][left_ - 1], right_ - left_ + 1);
  dirtyRows_ |= WindowRows();
  cursorColumn_ = left_;
  cursorRow_ = top_;
}

void ScreenBuffer::ClearToEndOfLine() {
  FillBlank(&cells_[cursorRow_ - 1][cursorColumn_ - 1], right_ - cursorColumn_ + 1);
  dirtyRows_ |= 1u << (cursorRow_ - 1);
}

void ScreenBuffer::MoveCursor(int column, int row) {
  int screenColumn = left_ + column - 1;
  int screenRow = top_ + row - 1;
  if (column < 1 || row < 1 || screenColumn > right_ || screenRow > bottom_) return;
  cursorColumn_ = screenColumn;
  cursorRow_ = screenRow;
}

void ScreenBuffer::FillBlank(Cell* cells, int count) const {
  // Four cells a store: the row a conversation scrolls in with every line.
  const Cell blank{' ', attribute_};
  Cell four[4] = {blank, blank, blank, blank};
  uint64_t pattern;
  static_assert(sizeof four == sizeof pattern);
  std::memcpy(&pattern, four, sizeof pattern);
  int i = 0;
  for (; i + 4 <= count; i += 4) std::memcpy(cells + i, &pattern, sizeof pattern);
  for (; i < count; ++i) cells[i] = blank;
}

void ScreenBuffer::ScrollWindowUp() {
  // Row by row, or the whole window at once when it spans the screen's
  // width: a conversation scrolls the window with every line.
  const int width = right_ - left_ + 1;
  if (width == kColumns) {
    std::memmove(cells_[top_ - 1], cells_[top_],
                 sizeof(Cell) * kColumns * static_cast<std::size_t>(bottom_ - top_));
  } else {
    for (int row = top_; row < bottom_; ++row)
      std::copy_n(&cells_[row][left_ - 1], width, &cells_[row - 1][left_ - 1]);
  }
  FillBlank(&cells_[bottom_ - 1][left_ - 1], width);
  dirtyRows_ |= WindowRows();
}

void ScreenBuffer::LineFeed() {
  if (cursorRow_ < bottom_)
    ++cursorRow_;
  else
    ScrollWindowUp();
}

uint32_t ScreenBuffer::WindowRows() const {
  // Bits top_ - 1 ... bottom_ - 1; bottom_ is at most 25.
  return ((uint32_t{1} << bottom_) - 1) & ~((uint32_t{1} << (top_ - 1)) - 1);
}

inline void ScreenBuffer::PutGlyph(uint8_t character) {
  cells_[cursorRow_ - 1][cursorColumn_ - 1] = Cell{character, attribute_};
  dirtyRows_ |= 1u << (cursorRow_ - 1);
  if (cursorColumn_ < right_) {
    ++cursorColumn_;
  } else {
    cursorColumn_ = left_;
    LineFeed();
  }
}

void ScreenBuffer::WriteChar(uint8_t character) {
  switch (character) {
    case 13:
      cursorColumn_ = left_;
      return;
    case 10:
      LineFeed();
      return;
    case 8:
      if (cursorColumn_ > left_) --cursorColumn_;
      return;
    case 7:
      ++bellCount_;
      return;
    default:
      PutGlyph(character);
  }
}

void ScreenBuffer::Write(std::string_view text) {
  for (char c : text) {
    const auto character = static_cast<uint8_t>(c);
    if (character > 13) {
      PutGlyph(character);  // no control byte: the common case, without the switch
    } else {
      WriteChar(character);
    }
  }
}

void ScreenBuffer::WriteNumber(long number) {
  char digits[24];
  int length = std::snprintf(digits, sizeof digits, "%ld", number);
  Write(std::string_view(digits, static_cast<std::size_t>(length)));
}

std::string ScreenBuffer::RowText(int row) const {
  std::string text(kColumns, ' ');
  for (int column = 0; column < kColumns; ++column)
    text[column] = static_cast<char>(cells_[row - 1][column].character);
  return text;
}

std::string ScreenBuffer::Text() const {
  std::string text;
  for (int row = 1; row <= kRows; ++row) {
    std::string line = RowText(row);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    text += line;
    text += '\n';
  }
  return text;
}

}  // namespace murlo
