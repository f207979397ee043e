#include "textin/textin.h"

#include <algorithm>
#include <string_view>

#include "pc/key_stroke.h"
#include "screen/console.h"
#include "screen/keyboard.h"
#include "screen/primitives.h"
#include "sound/music.h"

namespace zq {

namespace {

// The BIOS keeps the low byte of the video controller's port at 0040:0063;
// it reads 180 (port 3B4h) on a monochrome adapter.
constexpr uint16_t kBiosDataSegment = 0;
constexpr uint16_t kControllerPortOffset = 1123;
constexpr uint8_t kMonochromePortByte = 180;

// Two short notes, E then C, for a character the field does not accept.
constexpr std::string_view kErrorSound = "L16O3EC";

constexpr char kBlank = ' ';

// Cursor scan lines: an underline while overwriting, a block while
// inserting, on a colour and a monochrome cell.
struct CursorShape {
  int start;
  int stop;
};
constexpr CursorShape kOverwriteColour{6, 7};
constexpr CursorShape kOverwriteMonochrome{12, 13};
constexpr CursorShape kInsertColour{0, 7};
constexpr CursorShape kInsertMonochrome{0, 13};

// One call's editing state. Positions are 1-based: position p is work text
// character p - 1 and sits in screen column first_column_ + p - 1.
class LineField {
 public:
  LineField(Machine& m, std::string_view original, int16_t max_length,
            bool digits_only, bool upper_case, int attribute)
      : m_(m),
        original_(original),
        max_length_(max_length),
        digits_only_(digits_only),
        upper_case_(upper_case),
        attribute_(attribute),
        first_column_(CursorColumn(m)) {}

  // Edits until the field is left; returns false (and does nothing) when
  // the original text does not fit the field.
  bool Run(int16_t help_topic, SoundMode& sound_mode,
           const std::function<void(int16_t)>& show_help) {
    if (!StartOver(original_)) return false;
    for (;;) {
      if (inserting_ && text_length_ < edit_column_) SetInserting(false);
      if (edit_column_ > max_length_) break;
      const std::string key = KeyPoll(m_);
      if (key.empty()) {
        // Nothing in the field changes but by a key: sleep until one comes
        // (the cursor blinks in the front end meanwhile).
        WaitForTypedKey(m_);
        continue;
      }
      const bool goes_on = key.size() == 1
                               ? OnCharacter(key[0])
                               : OnExtended(static_cast<uint8_t>(key[1]),
                                            help_topic, sound_mode, show_help);
      if (!goes_on) break;
    }
    SetInserting(false);
    HideCursor(m_);
    return true;
  }

  // The entered text: the first text_length_ characters of the work text.
  std::string Text() const { return work_.substr(0, text_length_); }
  int16_t ExitCode() const { return exit_code_; }

 private:
  // Sets the field up from `text` and shows it; false when it is too long.
  bool StartOver(std::string_view text) {
    monochrome_ = PeekByte(m_, kBiosDataSegment, kControllerPortOffset) ==
                  kMonochromePortByte;
    exit_code_ = kFieldNext;
    inserting_ = false;
    text_length_ = static_cast<int>(text.size());
    if (text_length_ > max_length_) return false;
    work_ = std::string(text);
    work_.resize(static_cast<size_t>(max_length_), kBlank);
    MoveTo(1);
    Draw(work_);
    ShowCursor(m_);
    SetInserting(false);
    return true;
  }

  // A single-byte key: printable characters are typed, a few control
  // characters act. Returns false when the field is left.
  bool OnCharacter(char c) {
    if (static_cast<uint8_t>(c) >= ' ') return Type(c);
    switch (c) {
      case key::kBackspace:
        if (edit_column_ > 1) {
          MoveTo(edit_column_ - 1);
          Delete();
        }
        return true;
      case key::kTab:
      case key::kEnter:
        return Leave(kFieldNext);
      case key::kEsc:
        return Leave(kFieldEscape);
      default:
        return true;
    }
  }

  // Puts `c` into the field at the edit position, overwriting or inserting.
  bool Type(char c) {
    if (upper_case_ && c >= 'a' && c <= 'z') c = static_cast<char>(c & ~0x20);
    if (digits_only_ && (c < '0' || c > '9')) {
      PlayMusic(m_, kErrorSound);
      return true;
    }
    Draw(std::string_view(&c, 1));
    MoveTo(edit_column_ + 1);
    if (!inserting_) {
      Cell(edit_column_ - 1) = c;
      if (text_length_ + 1 < edit_column_) text_length_ = edit_column_ - 1;
      return !(text_length_ == max_length_ && text_length_ < edit_column_);
    }
    ++text_length_;
    work_.insert(static_cast<size_t>(edit_column_ - 2), 1, c);
    work_.pop_back();
    Draw(std::string_view(work_).substr(
        static_cast<size_t>(edit_column_ - 1),
        static_cast<size_t>(text_length_ - edit_column_ + 1)));
    return text_length_ != max_length_;
  }

  // An extended key, by scan code. Returns false when the field is left.
  bool OnExtended(uint8_t scan_code, int16_t help_topic, SoundMode& sound_mode,
                  const std::function<void(int16_t)>& show_help) {
    switch (scan_code) {
      case scan::kF1:
        if (show_help) ShowHelpInPlace(help_topic, show_help);
        return true;
      case scan::kF2: {
        const int row = CursorRow(m_);
        const int column = CursorColumn(m_);
        ToggleSound(m_, sound_mode);
        SetCursor(m_, row, column);
        return true;
      }
      case scan::kShiftTab:
      case scan::kUp:
        return Leave(kFieldPrevious);
      case scan::kDown:
        return Leave(kFieldNext);
      case scan::kAltC:
        SetInserting(false);
        StartOver("");
        return true;
      case scan::kAltR:
        StartOver(original_);
        return true;
      case scan::kHome:
        MoveTo(1);
        return true;
      case scan::kLeft:
        if (edit_column_ == 1) return Leave(kFieldPrevious);
        MoveTo(edit_column_ - 1);
        return true;
      case scan::kRight:
        MoveTo(edit_column_ + 1);
        return true;
      case scan::kEnd:
        MoveTo(text_length_ + 1);
        return true;
      case scan::kInsert:
        if (inserting_) {
          SetInserting(false);
        } else if (edit_column_ <= text_length_ && text_length_ < max_length_) {
          SetInserting(true);
        }
        return true;
      case scan::kDelete:
        Delete();
        return true;
      case scan::kCtrlLeft:
        WordLeft();
        return true;
      case scan::kCtrlRight:
        WordRight();
        return true;
      case scan::kCtrlEnd:
        ClearToEnd();
        return true;
      default:
        return true;
    }
  }

  // Shows help over the field and then puts the cursor back as it was;
  // help restores the screen itself.
  void ShowHelpInPlace(int16_t help_topic,
                       const std::function<void(int16_t)>& show_help) {
    const int row = CursorRow(m_);
    const int column = CursorColumn(m_);
    const bool visible = CursorShown(m_);
    const int start = CursorStart(m_);
    const int stop = CursorStop(m_);
    show_help(help_topic);
    SetCursor(m_, row, column);
    SetCursorShape(m_, start, stop);
    if (visible) {
      ShowCursor(m_);
    } else {
      HideCursor(m_);
    }
  }

  // Removes the character at the edit position; the rest moves left.
  void Delete() {
    if (text_length_ < edit_column_) return;
    work_.erase(static_cast<size_t>(edit_column_ - 1), 1);
    work_.push_back(kBlank);
    Draw(std::string_view(work_).substr(static_cast<size_t>(edit_column_ - 1)));
    --text_length_;
  }

  // Moves to the start of the current word, or of the one before it.
  void WordLeft() {
    if (edit_column_ == 1) return;
    int p = edit_column_ - 1;
    while (p > 1 && Cell(p) == kBlank) --p;
    while (p > 1 && Cell(p - 1) != kBlank) --p;
    MoveTo(p);
  }

  // Moves to the start of the next word, if the entered text has one.
  void WordRight() {
    int p = edit_column_;
    while (p <= text_length_ && Cell(p) != kBlank) ++p;
    while (p <= text_length_ && Cell(p) == kBlank) ++p;
    if (p <= text_length_) MoveTo(p);
  }

  // Blanks the entered text from the edit position on.
  void ClearToEnd() {
    if (text_length_ < edit_column_) return;
    const auto from = static_cast<size_t>(edit_column_ - 1);
    const auto count = static_cast<size_t>(text_length_ - edit_column_ + 1);
    work_.replace(from, count, count, kBlank);
    Draw(std::string_view(work_).substr(from, count));
    text_length_ = edit_column_ - 1;
  }

  // Ends the call with `code`; returns false so the loop stops.
  bool Leave(FieldExit code) {
    exit_code_ = code;
    return false;
  }

  // Switches insert mode and gives the cursor the mode's shape.
  void SetInserting(bool on) {
    inserting_ = on;
    const CursorShape shape =
        on ? (monochrome_ ? kInsertMonochrome : kInsertColour)
           : (monochrome_ ? kOverwriteMonochrome : kOverwriteColour);
    SetCursorShape(m_, shape.start, shape.stop);
  }

  // Moves the edit position and the cursor to position `p`.
  void MoveTo(int p) {
    edit_column_ = p;
    SetCursor(m_, 0, first_column_ + p - 1);
  }

  // Writes `cells` at the cursor in the field's colour, cut at the row's
  // end so that a field too wide for its row never spills onto the next.
  void Draw(std::string_view cells) {
    const int room = kScreenColumns - CursorColumn(m_) + 1;
    PrintAtCursor(m_, cells.substr(0, static_cast<size_t>(std::max(room, 0))),
                  attribute_);
  }

  char& Cell(int p) { return work_[static_cast<size_t>(p - 1)]; }

  Machine& m_;
  const std::string original_;
  const int max_length_;
  const bool digits_only_;
  const bool upper_case_;
  const int attribute_;
  const int first_column_;
  std::string work_;
  int edit_column_ = 1;
  int text_length_ = 0;
  bool inserting_ = false;
  bool monochrome_ = false;
  int16_t exit_code_ = kFieldNext;
};

}  // namespace

void TextIn(Machine& m, std::string& text, int16_t max_length,
            int16_t digits_only, int16_t upper_case, int16_t& exit_code,
            int attribute, int16_t help_topic, SoundMode& sound_mode,
            const std::function<void(int16_t topic)>& show_help) {
  LineField field(m, text, max_length, digits_only != 0, upper_case != 0,
                  attribute);
  exit_code = kFieldNext;
  if (!field.Run(help_topic, sound_mode, show_help)) return;
  text = field.Text();
  exit_code = field.ExitCode();
}

}  // namespace zq
