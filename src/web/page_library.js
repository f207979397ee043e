// The calls the program makes to the page (see page_calls.h); the page's
// own work is done by ZqPage (page.js). The calls that await suspend the
// program (ASYNCIFY) until the page's promise ends.
mergeInto(LibraryManager.library, {
  zq_page_attach: function (platform, font, unicode) {
    ZqPage.attach(platform, font, unicode);
  },
  zq_page_clock_ms: function () {
    return ZqPage.clockMs();
  },
  zq_page_wait: function (timeout_ms, for_key) {
    return Asyncify.handleSleep(function (wakeUp) {
      ZqPage.wait(timeout_ms, for_key !== 0, wakeUp);
    });
  },
  zq_page_show: function (page, visible, row, column, underline) {
    ZqPage.show(page, visible !== 0, row, column, underline !== 0);
  },
  zq_page_speaker: function (on, divisor, stamp_ms) {
    ZqPage.speaker(on !== 0, divisor, stamp_ms);
  },
  zq_page_files_changed: function () {
    return ZqPage.filesChanged() ? 1 : 0;
  },
  zq_page_save_files: function () {
    return Asyncify.handleSleep(function (wakeUp) {
      ZqPage.saveFiles().then(function () { wakeUp(0); });
    });
  },
  zq_page_load_files: function () {
    return Asyncify.handleSleep(function (wakeUp) {
      ZqPage.loadFiles().then(function () { wakeUp(0); });
    });
  },
  zq_page_lock_files: function () {
    return Asyncify.handleSleep(function (wakeUp) {
      ZqPage.lockFiles().then(function () { wakeUp(0); });
    });
  },
  zq_page_play_directory: function () {
    return ZqPage.newString(ZqPage.playDirectory());
  },
  zq_page_command_line: function () {
    return ZqPage.newString(ZqPage.commandWords().join('\n'));
  },
  zq_page_game_over: function (report) {
    var text = UTF8ToString(report);
    return Asyncify.handleSleep(function (wakeUp) {
      ZqPage.gameOver(text, function () { wakeUp(0); });
    });
  },
});
