"""The web edition in headless Chromium: a round typed key by key and its
board against the native game's, the browser keeping none of the game's
keys, high scores across a reload and from two tabs at once, the speaker's
pitch, the single file opened from disk, and a quiz loaded from a file.

    /usr/bin/python3 tests/web/web_test.py WEB_DIR BANK_TOOL WEB_REFERENCE

WEB_DIR is build/web (make web), BANK_TOOL zembaqix-bank, WEB_REFERENCE the
native board printer (tests/web/web_reference.cc)."""

import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import page_driver  # noqa: E402

WEB_DIR = BANK_TOOL = WEB_REFERENCE = None
ROOT = None      # the served folder: the page and the check's banks
SERVER = None
SCREENS = ("ZEMBAQIX.SCR", "ZEMBAQIX.OPN")
PIT_HZ = 1193182


def write_bank(folder, questions=30):
    """A bank in `folder` whose right answer is always A."""
    source = os.path.join(ROOT, "checks.txt")
    with open(source, "w") as out:
        out.write("# Category: Checks\n")
        for n in range(1, questions + 1):
            out.write("Check question number %d|of the web page?\n"
                      "A. Right\nB. Wrong one\nC. Wrong two\nD. Wrong three\n"
                      "ANSWER: A\n\n" % n)
    subprocess.run([BANK_TOOL, "build", source, "-o", folder, "--seed", "1"],
                   check=True, stdout=subprocess.DEVNULL)


def setUpModule():
    global ROOT, SERVER
    ROOT = tempfile.mkdtemp(prefix="zq-web-")
    for name in os.listdir(WEB_DIR):
        shutil.copy(os.path.join(WEB_DIR, name), ROOT)
    for bank in ("quiz", "pair"):
        write_bank(os.path.join(ROOT, bank))
    SERVER = page_driver.Server(ROOT)


def tearDownModule():
    SERVER.close()
    shutil.rmtree(ROOT, ignore_errors=True)


class Browser:
    """A headless Chromium with a profile of its own."""

    def __init__(self):
        self.profile = tempfile.mkdtemp(prefix="zq-chromium-")
        self.driver = page_driver.chromium(self.profile)

    def open(self, address):
        self.driver.get(address)
        page = page_driver.Page(self.driver)
        page.wait_until(lambda: page.js("return !!window.zembaqix"), 20,
                        "the page's script")
        return page

    def new_window(self, address):
        self.driver.switch_to.new_window("window")
        return self.open(address)

    def close(self):
        self.driver.quit()
        shutil.rmtree(self.profile, ignore_errors=True)


def setup_keys(names):
    """From the opening screen to the first turn prompt: no sound, the
    players' names."""
    keys = ["Enter", "N", str(len(names))]
    for name in names:
        keys += list(name) + ["Enter"]
    return keys


def play_turn(page, answer="A"):
    """One turn from the turn prompt: spin, stop, answer once the countdown
    runs."""
    page.type_when_waiting(["Space"])
    page.wait_for_text("Hit any key to stop spinner")
    page.key("Space")
    # The countdown's bar has begun to fill: keys now answer.
    page.wait_until(lambda: any("\u2588" in row[7:12]
                                for row in page.screen()[2:24]),
                    30, "the countdown")
    page.key(answer)


def scores_row(page):
    """The players' scores: row 21 inside the middle box."""
    return page.screen()[20][17:58]


class WebPageTest(unittest.TestCase):

    def setUp(self):
        self.browser = Browser()

    def tearDown(self):
        self.browser.close()

    def test_round_matches_the_native_game_and_scores_survive_a_reload(self):
        page = self.browser.open(SERVER.url("index.html?bank=quiz&Q:1"))
        keys = setup_keys(["ANNA", "BOB"])
        page.type_when_waiting(keys)
        page.wait_for_key_wait()
        # The same moment of the native game, on the same bank.
        native_dir = tempfile.mkdtemp(prefix="zq-native-")
        try:
            for name in os.listdir(os.path.join(ROOT, "quiz")):
                shutil.copy(os.path.join(ROOT, "quiz", name), native_dir)
            for name in SCREENS:
                shutil.copy(os.path.join(WEB_DIR, "..", "data", name),
                            native_dir)
            native = subprocess.run([WEB_REFERENCE, "Q:1"] + keys,
                                    cwd=native_dir, check=True,
                                    capture_output=True, text=True,
                                    timeout=60).stdout.splitlines()
        finally:
            shutil.rmtree(native_dir, ignore_errors=True)
        self.assertIn("ANNA, hit any key to start spinner.", page.text())
        self.assertEqual(page.screen(), native)

        play_turn(page)
        page.wait_for_text("BOB, hit any key to start spinner", 60)
        play_turn(page)
        page.wait_for_text("And the winner is", 60)
        scores = scores_row(page).split()
        self.assertEqual(len([s for s in scores if s.isdigit()]), 2,
                         scores_row(page))
        # No second game: leave, and the page offers another.
        page.type_when_waiting(["N"], 60)
        page.wait_for_text("Exit to DOS")
        page.type_when_waiting(["Y"])
        page.wait_for_text("Hit any key to say goodbye", 60)
        page.type_when_waiting(["Enter"])
        page.wait_until(page.over, 60, "the end of the program")
        self.assertTrue(page.js(
            "return !document.getElementById('game-over').hidden"))
        self.assertNotEqual(page.text().strip(), "")

        # A new page: a game without points, left at once, shows the table
        # with the scores of the game before.
        page = self.browser.open(SERVER.url("index.html?bank=quiz&Q:1"))
        page.type_when_waiting(setup_keys(["CARL"]))
        page.type_when_waiting(["Esc"])
        page.wait_for_text("Exit to DOS", 60)
        page.type_when_waiting(["Y"])
        page.wait_for_text("ANNA", 60)
        self.assertIn("BOB", page.text())

    def test_the_browser_gets_none_of_the_games_keys(self):
        page = self.browser.open(SERVER.url("index.html?bank=quiz"))
        page.wait_for_text("Press any key to begin", 30)
        page.wait_for_key_wait()
        page.js("window.stillHere = true; window.seen = [];"
                "window.addEventListener('keydown', (e) => "
                "window.seen.push([e.code, e.defaultPrevented]), true);")
        page.type_when_waiting(["F5", "Enter", "F2", "F1"])
        page.wait_for_text("help", 30)
        self.assertTrue(page.js("return window.stillHere === true"))
        seen = page.js("return window.seen")
        self.assertEqual(seen, [["F5", True], ["Enter", True],
                                ["F2", True], ["F1", True]])

    def test_two_tabs_finishing_at_once_keep_both_scores(self):
        pages = [self.browser.open(
                     SERVER.url("index.html?bank=pair&Q:1&NOSOUND")),
                 self.browser.new_window(
                     SERVER.url("index.html?bank=pair&Q:1&NOSOUND"))]
        for page, name in zip(pages, ("ANNA", "BOB")):
            page.type_when_waiting(["Enter", "1"] + list(name) + ["Enter"])
        for page in pages:
            play_turn(page)
        for page in pages:
            page.wait_for_text("And the winner is", 60)
        # Both leave at the same moment.
        for page in pages:
            page.wait_for_key_wait(60)
        for page in pages:
            page.key("N")
        for page in pages:
            page.wait_for_text("Exit to DOS", 60)
        for page in pages:
            page.key("Y")
        # A page waits for the goodbye key only once its files are stored.
        for page in pages:
            page.wait_for_text("Hit any key to say goodbye", 60)
            page.wait_for_key_wait(60)
        table = pages[1].driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            const request = indexedDB.open('zembaqix');
            request.onsuccess = () => {
              const get = request.result.transaction('files')
                  .objectStore('files').get('/banks/pair/ZEMBAQIX.WIN');
              get.onsuccess = () => done(get.result ?
                  new TextDecoder('latin1').decode(get.result) : '');
            };""")
        self.assertIn("ANNA", table)
        self.assertIn("BOB", table)

    def test_speaker_sounds_at_its_divisors_pitch(self):
        page = self.browser.open(SERVER.url("index.html?bank=quiz&Q:1"))
        page.type_when_waiting(["Enter", "Y", "1", "A", "Enter"])
        page.type_when_waiting(["Space"])
        # The spinner clicks, the answers come with ticks: measure while a
        # note sounds.
        measured = []
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline and len(measured) < 3:
            state = page.js("""
                const s = window.zembaqix.stats();
                const last = s.speakerChanges[s.speakerChanges.length - 1];
                return [window.zembaqix.speakerOn(), last ? last.divisor : 0,
                        window.zembaqix.pitch(), s.audioState];""")
            on, divisor, pitch, audio_state = state
            self.assertNotEqual(audio_state, "none")
            if on and divisor and pitch:
                expected = PIT_HZ / divisor
                if abs(pitch - expected) < expected * 0.03:
                    measured.append((pitch, expected))
            time.sleep(0.01)
        self.assertGreaterEqual(len(measured), 3, measured)

    def test_single_file_plays_from_disk(self):
        single = os.path.join(ROOT, "alone", "zembaqix.html")
        os.makedirs(os.path.dirname(single))
        shutil.copy(os.path.join(WEB_DIR, "zembaqix.html"), single)
        page = self.browser.open("file://" + single + "?Q:1")
        page.wait_for_text("Press any key to begin", 30)
        page.type_when_waiting(["Enter"])
        page.wait_for_text("Do you want the sound on", 30)

    def test_a_loaded_quiz_is_checked_kept_and_played(self):
        page = self.browser.open(SERVER.url("index.html?Q:1&NOSOUND"))
        page.wait_for_key_wait(30)
        sources = tempfile.mkdtemp(prefix="zq-quiz-")
        self.addCleanup(shutil.rmtree, sources, True)
        report = ("return [document.getElementById('quiz-report').hidden, "
                  "document.getElementById('quiz-report').textContent]")

        # A source with an error: its message, file and line first, and no
        # game of it.
        bad = os.path.join(sources, "bad sheet.csv")
        with open(bad, "w", encoding="utf-8") as out:
            out.write("Question,A,B,C,D,Right answer\n"
                      "Which is red?,Blood,Grass,Sky,Snow,A\n"
                      "Which is green?,Blood,Grass,Sky,Snow,E\n")
        page.driver.find_element("id", "quiz-file").send_keys(bad)
        page.wait_until(lambda: not page.js(report)[0], 20, "the messages")
        text = page.js(report)[1]
        self.assertIn("bad sheet.csv: not loaded", text)
        self.assertIn("bad sheet.csv:3: ", text)
        time.sleep(1)
        self.assertNotIn("quiz=", page.js("return location.search"))
        self.assertIn("Press any key to begin", page.text())

        # A good one with a curly quote: the warning shown on the quiz's
        # own page, and its question on the board.
        good = os.path.join(sources, "sheet.csv")
        with open(good, "w", encoding="utf-8") as out:
            out.write("Question,A,B,C,D,Right answer\n")
            for n in range(1, 5):
                out.write("Who wrote \u201cFaust\u201d part %d?,Schiller,"
                          "Goethe,Heine,Kafka,B\n" % n)
        page.driver.find_element("id", "quiz-file").send_keys(good)
        page.wait_until(lambda: "quiz=sheet" in page.js(
            "return location.search"), 20, "the quiz's page")
        page = page_driver.Page(page.driver)
        page.wait_until(lambda: page.js("return !!window.zembaqix"), 20,
                        "the page's script")
        self.assertIn("Q:1", page.js("return location.search"))
        hidden, text = page.js(report)
        self.assertFalse(hidden)
        self.assertIn("sheet.csv: 4 questions", text)
        self.assertIn("sheet.csv:2: warning: curly quotes replaced by "
                      "straight ones", text)
        page.js("document.getElementById('quiz-close').click()")
        page.type_when_waiting(["Enter", "1"] + list("ANNA") + ["Enter"])
        play_turn(page, "B")
        page.wait_for_text('Who wrote "Faust" part', 30)

        # Kept by name: the address plays it again after a reload.
        page = self.browser.open(SERVER.url("index.html?quiz=sheet&Q:1"))
        page.type_when_waiting(["Enter", "N", "1"] + list("BOB") + ["Enter"])
        page.type_when_waiting(["Space"])
        page.wait_for_text("Hit any key to stop spinner")
        page.key("Space")
        page.wait_for_text('Who wrote "Faust" part', 30)


if __name__ == "__main__":
    WEB_DIR, BANK_TOOL, WEB_REFERENCE = (os.path.abspath(p)
                                         for p in sys.argv[1:4])
    del sys.argv[1:4]
    unittest.main(verbosity=2)
