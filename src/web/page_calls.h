#ifndef ZEMBAQIX_WEB_PAGE_CALLS_H_
#define ZEMBAQIX_WEB_PAGE_CALLS_H_

#include <cstdint>

// What the web page's script (page_library.js) does for the program. The
// calls marked "awaits" suspend the program until the page's promise ends.
extern "C" {

// Tells the page which platform its key events go to, the PC font (256
// glyphs of 16 rows, leftmost pixel in bit 7) and the Unicode character of
// each code page 437 code (for the text of the board).
void zq_page_attach(void* platform, const uint8_t* font,
                    const uint32_t* cp437_unicode);
// The page's clock in milliseconds, standing still while it is hidden.
double zq_page_clock_ms();
// Awaits a key, the page being shown again, or `timeout_ms` (negative: no
// timeout); `for_key`: the game waits for a key (alone, or with the next
// tick while it polls the keyboard), as the tests' hook tells.
void zq_page_wait(double timeout_ms, int for_key);
// Draws the cells of `page` (80 x 25 pairs of character and attribute)
// that differ from what the canvas shows, and the cursor.
void zq_page_show(const uint8_t* page, int cursor_visible, int cursor_row,
                  int cursor_column, int cursor_underline);
// The speaker is on (at 1193182 / divisor Hz) or off from `stamp_ms` of
// the page's clock.
void zq_page_speaker(int on, int divisor, double stamp_ms);
// Whether a data file changed since it was last kept in the browser.
int zq_page_files_changed();
// Awaits keeping the changed data files in the browser's storage, and
// gives back the lock on them.
void zq_page_save_files();
// Awaits the data files kept in the browser, laid into the play folder.
void zq_page_load_files();
// Awaits the lock on the data files that every page of the game shares,
// then lays into the play folder what another page saved meanwhile.
void zq_page_lock_files();
// The folder to play in, and the words of the command line (one per
// line), from the page's address; both malloc'd.
char* zq_page_play_directory();
char* zq_page_command_line();
// Awaits the player's asking for another game after the program ended;
// `report` (UTF-8 lines) is shown in the page meanwhile.
void zq_page_game_over(const char* report);

}  // extern "C"

#endif  // ZEMBAQIX_WEB_PAGE_CALLS_H_
