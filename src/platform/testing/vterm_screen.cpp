/*
 * Runs a libvterm terminal in memory, so that the effect of terminal output can be read back as
 * characters, colours and a cursor position. Bytes go in through Feed, and libvterm parses them
 * and updates its own screen, which CellAt, RowText and Cursor query afresh on each call. Lines
 * that scroll off the top and bells can't be queried later, so callbacks record them in the model
 * while Feed runs. Columns and rows count from 1 here and from 0 in libvterm.
 */
#include "platform/testing/vterm_screen.h"

#include <vterm.h>

#include <stdexcept>

namespace tavix {

namespace {

VTermScreenModel::Colour ColourOf(const VTermColor& colour, bool foreground) {
  using Colour = VTermScreenModel::Colour;
  // The default flags come first because libvterm sets them beside the indexed or RGB type, so a
  // default colour would also match a test below.
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour)) {
    return Colour::Default();
  }
  if (VTERM_COLOR_IS_INDEXED(&colour)) {
    return Colour::Indexed(colour.indexed.idx);
  }
  // Packed as 0xRRGGBB: red 255, green 128, blue 0 gives 0xFF8000.
  const std::uint32_t rgb = (std::uint32_t{colour.rgb.red} << 16) |
                            (std::uint32_t{colour.rgb.green} << 8) | colour.rgb.blue;
  return Colour{Colour::Kind::kRgb, 0, rgb};
}

std::u32string LineText(int columns, const VTermScreenCell* cells) {
  std::u32string text;
  for (int column = 0; column < columns; ++column) {
    const char32_t character = cells[column].chars[0];
    text.push_back(character == 0 ? U' ' : character);
  }
  // Blanks at the end go whether erased or written as spaces, so an empty row becomes an empty
  // string; RowText keeps them.
  while (!text.empty() && text.back() == U' ') {
    text.pop_back();
  }
  return text;
}

}  // namespace

struct VTermCallbacks {
  static int PushLine(int columns, const VTermScreenCell* cells, void* user) {
    static_cast<VTermScreenModel*>(user)->scrollback_.push_back(LineText(columns, cells));
    return 1;
  }
  static int RingBell(void* user) {
    ++static_cast<VTermScreenModel*>(user)->bells_;
    return 1;
  }
  // Static, because libvterm keeps the pointer to this table rather than a copy.
  static constexpr VTermScreenCallbacks kCallbacks = {
      .damage = nullptr,
      .moverect = nullptr,
      .movecursor = nullptr,
      .settermprop = nullptr,
      .bell = RingBell,
      .resize = nullptr,
      .sb_pushline = PushLine,
      .sb_popline = nullptr,
  };
};

VTermScreenModel::VTermScreenModel(int columns, int rows)
    : vterm_(vterm_new(rows, columns)), columns_(columns), rows_(rows) {
  if (vterm_ == nullptr) {
    throw std::runtime_error("vterm_new failed");
  }
  vterm_set_utf8(vterm_, 1);
  screen_ = vterm_obtain_screen(vterm_);
  // libvterm hands `this` back to the callbacks, so the model must stay at the same address while
  // the terminal lives.
  vterm_screen_set_callbacks(screen_, &VTermCallbacks::kCallbacks, this);
  vterm_screen_reset(screen_, 1);
}

VTermScreenModel::~VTermScreenModel() {
  // This frees the screen as well, which belongs to the terminal.
  vterm_free(vterm_);
}

void VTermScreenModel::Feed(std::string_view bytes) {
  vterm_input_write(vterm_, bytes.data(), bytes.size());
}

void VTermScreenModel::Resize(int columns, int rows) {
  vterm_set_size(vterm_, rows, columns);
  columns_ = columns;
  rows_ = rows;
}

std::u32string VTermScreenModel::RowText(int row) const {
  std::u32string text;
  for (int column = 1; column <= columns_; ++column) {
    text.push_back(CellAt(column, row).character);
  }
  return text;
}

VTermScreenModel::CellView VTermScreenModel::CellAt(int column, int row) const {
  VTermScreenCell cell{};
  // VTermPos takes the row first: column 3, row 25 becomes {24, 2}.
  vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
  CellView view;
  view.character = cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
  view.foreground = ColourOf(cell.fg, true);
  view.background = ColourOf(cell.bg, false);
  view.blink = cell.attrs.blink != 0;
  view.bold = cell.attrs.bold != 0;
  return view;
}

VTermScreenModel::Position VTermScreenModel::Cursor() const {
  VTermPos position{};
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &position);
  return Position{position.col + 1, position.row + 1};
}

std::string ToUtf8(std::u32string_view text) {
  std::string out;
  for (char32_t c : text) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      // U+2588 becomes E2 96 88.
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

}  // namespace tavix
