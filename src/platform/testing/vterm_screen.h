#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace tavix {

// A terminal emulator (libvterm) for tests: feed it the bytes a program sends and read back the
// cells, the cursor and the lines that scrolled off the top. Columns and rows count from 1.
class VTermScreenModel {
 public:
  // A cell colour as the terminal resolved it: its own default, a palette index or RGB.
  struct Colour {
    enum class Kind { kDefault, kIndexed, kRgb };
    Kind kind = Kind::kDefault;
    int index = 0;
    std::uint32_t rgb = 0;

    static Colour Default() { return {}; }
    static Colour Indexed(int paletteIndex) { return {Kind::kIndexed, paletteIndex, 0}; }
    friend bool operator==(const Colour&, const Colour&) = default;
  };

  struct CellView {
    char32_t character = U' ';
    Colour foreground;
    Colour background;
    bool blink = false;
    bool bold = false;
  };

  struct Position {
    int column = 1;
    int row = 1;
    friend bool operator==(const Position&, const Position&) = default;
  };

  VTermScreenModel(int columns, int rows);
  ~VTermScreenModel();
  VTermScreenModel(const VTermScreenModel&) = delete;
  VTermScreenModel& operator=(const VTermScreenModel&) = delete;

  void Feed(std::string_view bytes);
  void Resize(int columns, int rows);

  int Columns() const { return columns_; }
  int Rows() const { return rows_; }
  // The row's characters over the full width, blanks as spaces.
  std::u32string RowText(int row) const;
  CellView CellAt(int column, int row) const;
  Position Cursor() const;
  // The lines scrolled off the top, oldest first, with trailing blanks removed.
  const std::vector<std::u32string>& Scrollback() const { return scrollback_; }
  int Bells() const { return bells_; }

 private:
  friend struct VTermCallbacks;

  VTerm* vterm_;
  VTermScreen* screen_;
  int columns_;
  int rows_;
  std::vector<std::u32string> scrollback_;
  int bells_ = 0;
};

std::string ToUtf8(std::u32string_view text);

}  // namespace tavix
