#include "web/web_platform.h"

#include <emscripten/emscripten.h>
#include <sys/file.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "pc/cp437.h"
#include "pc/local_time.h"
#include "web/page_calls.h"
#include "web/pc_font_table.h"

namespace zq {

namespace {

constexpr double kMicrosPerMilli = 1000.0;

// The Unicode character of every code page 437 code, for the page's text.
std::array<uint32_t, 256> Cp437Table() {
  std::array<uint32_t, 256> table{};
  for (int code = 0; code < 256; ++code)
    table[code] = Cp437ToUnicode(static_cast<uint8_t>(code));
  return table;
}

}  // namespace

WebPlatform::WebPlatform() {
  static const std::array<uint32_t, 256> unicode = Cp437Table();
  zq_page_attach(this, &kPcFontGlyphs[0][0], unicode.data());
}

WebPlatform::~WebPlatform() { zq_page_attach(nullptr, nullptr, nullptr); }

uint32_t WebPlatform::SecondsSinceMidnight() {
  return LocalSecondsSinceMidnight();
}

int WebPlatform::RunProgram(const std::string& program,
                            const std::vector<std::string>& args) {
  if (const std::optional<int> status = RunInPlace(runner_, program, args)) {
    drawn_valid_ = false;
    return *status;
  }
  return -1;
}

bool WebPlatform::KeyEvent(std::string_view code, std::string_view key,
                           const KeyModifiers& modifiers, bool caps_lock) {
  SetCapsLock(caps_lock);
  const std::optional<KeyStroke> stroke = WebKeyStroke(code, key, modifiers);
  if (!stroke) return false;
  PushKey(*stroke);
  ++keys_arrived_;
  return true;
}

void WebPlatform::TextEvent(std::string_view utf8) {
  while (!utf8.empty()) {
    const std::optional<char32_t> code_point = TakeUtf8(utf8);
    if (!code_point) continue;
    if (*code_point == '\n') {
      PushKey(stroke::kEnter);
    } else if (const auto code = UnicodeToCp437(*code_point)) {
      PushKey(KeyStroke{*code, 0});
    } else {
      continue;
    }
    ++keys_arrived_;
  }
}

void WebPlatform::Shutdown(std::string_view) {
  SetSpeaker(false, SpeakerDivisor());
  Refresh();
  if (zq_page_files_changed()) zq_page_save_files();
}

int64_t WebPlatform::ClockMicros() {
  return static_cast<int64_t>(zq_page_clock_ms() * kMicrosPerMilli);
}

void WebPlatform::SpeakerChanged(bool on, uint16_t divisor) {
  const int64_t stamp = stamps_.Stamp(ClockMicros());
  zq_page_speaker(on, divisor, static_cast<double>(stamp) / kMicrosPerMilli);
}

void WebPlatform::Refresh() {
  const int cursor[4] = {CursorVisible() ? 1 : 0, CursorRow(), CursorColumn(),
                         CursorIsUnderline() ? 1 : 0};
  if (drawn_valid_ && Page() == drawn_page_ &&
      std::equal(cursor, cursor + 4, drawn_cursor_)) {
    return;
  }
  zq_page_show(reinterpret_cast<const uint8_t*>(Page().data()), cursor[0],
               cursor[1], cursor[2], cursor[3]);
  drawn_page_ = Page();
  std::copy(cursor, cursor + 4, drawn_cursor_);
  drawn_valid_ = true;
}

void WebPlatform::Poll() { Refresh(); }

void WebPlatform::Block(WaitKind kind, int64_t deadline_micros) {
  const uint64_t keys_before = keys_arrived_;
  NoteWait(kind);
  for (;;) {
    if (keys_arrived_ != keys_before &&
        (kind == WaitKind::kKey || kind == WaitKind::kKeyOrTick)) {
      stamps_.WaitCutShort();
      return;
    }
    const int64_t now = ClockMicros();
    if (kind != WaitKind::kKey && now >= deadline_micros) {
      // A speaker change right after this counts from the deadline.
      stamps_.WaitEnded(deadline_micros);
      return;
    }
    Refresh();
    // What the game saved is kept in the browser before it sleeps.
    if (zq_page_files_changed()) {
      zq_page_save_files();
      continue;
    }
    const double timeout_ms =
        kind == WaitKind::kKey
            ? -1.0
            : std::ceil(static_cast<double>(deadline_micros - now) /
                        kMicrosPerMilli);
    zq_page_wait(
        timeout_ms,
        kind == WaitKind::kKey || kind == WaitKind::kKeyOrTick ? 1 : 0);
  }
}

}  // namespace zq

// The data files' lock: a page of the game takes the lock that all pages
// of the game share, and lays in what another page saved, before it reads
// a file to update it; the lock is given back once the file is kept in the
// browser (before the program next sleeps). The program is linked with
// --wrap=flock, so these take the place of the C library's flock, which
// does nothing in a browser.
extern "C" int __wrap_flock(int, int operation) {
  if ((operation & LOCK_EX) != 0) zq_page_lock_files();
  return 0;
}
