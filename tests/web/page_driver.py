"""Drives the web edition in headless Chromium (through chromedriver and the
DevTools protocol): serves build/web on 127.0.0.1, opens pages, types keys
as the keyboard would, reads the board through window.zembaqix."""

import base64
import functools
import http.server
import os
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"

# Key names the game uses: KeyboardEvent.code, .key, and the Windows
# virtual key code Chromium wants with them.
KEYS = {
    "Enter": ("Enter", "Enter", 13),
    "Esc": ("Escape", "Escape", 27),
    "Space": ("Space", " ", 32),
    "Tab": ("Tab", "Tab", 9),
    "Backspace": ("Backspace", "Backspace", 8),
    "F1": ("F1", "F1", 112),
    "F2": ("F2", "F2", 113),
    "F3": ("F3", "F3", 114),
    "F5": ("F5", "F5", 116),
}


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def end_headers(self):
        self.send_header("Cache-Control", "no-store")
        super().end_headers()


class Server:
    """A static file server for `root` on 127.0.0.1 in a thread."""

    def __init__(self, root):
        handler = functools.partial(QuietHandler, directory=root)
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.port = self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever,
                                       daemon=True)
        self.thread.start()

    def url(self, path=""):
        return "http://127.0.0.1:%d/%s" % (self.port, path)

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


def chromium(profile_dir, width=1024, height=800, extra=()):
    """A headless Chromium with its own profile folder."""
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    for flag in ("--headless=new", "--no-sandbox", "--disable-gpu",
                 "--disable-dev-shm-usage", "--mute-audio",
                 "--autoplay-policy=no-user-gesture-required",
                 "--user-data-dir=" + profile_dir,
                 "--window-size=%d,%d" % (width, height)) + tuple(extra):
        options.add_argument(flag)
    return webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)


class Page:
    """One tab of the game."""

    def __init__(self, driver, handle=None):
        self.driver = driver
        self.handle = handle or driver.current_window_handle

    def focus(self):
        if self.driver.current_window_handle != self.handle:
            self.driver.switch_to.window(self.handle)

    def js(self, script, *args):
        self.focus()
        return self.driver.execute_script(script, *args)

    def started(self):
        return self.js("return !!(window.zembaqix && "
                       "window.zembaqix.screen()[0].trim() !== '' || "
                       "window.zembaqix && window.zembaqix.waiting())")

    def screen(self):
        return self.js("return window.zembaqix.screen()")

    def text(self):
        return "\n".join(self.screen())

    def waiting(self):
        return self.js("return window.zembaqix.waiting()")

    def over(self):
        return self.js("return window.zembaqix.over()")

    def wait_until(self, test, timeout=20.0, what="a condition"):
        deadline = time.monotonic() + timeout
        while True:
            if test():
                return
            if time.monotonic() > deadline:
                raise AssertionError("timed out waiting for %s; screen:\n%s" %
                                     (what, self.text()))
            time.sleep(0.05)

    def wait_for_text(self, text, timeout=20.0):
        self.wait_until(lambda: text in self.text(), timeout, repr(text))

    def wait_for_key_wait(self, timeout=20.0):
        self.wait_until(self.waiting, timeout, "a wait for a key")

    def key(self, name, shift=False, alt=False):
        """Types a key: a name of KEYS or one character."""
        self.focus()
        if name in KEYS:
            code, key, vk = KEYS[name]
        elif len(name) == 1 and name.isalpha():
            code, key, vk = "Key" + name.upper(), name, ord(name.upper())
        elif len(name) == 1 and name.isdigit():
            code, key, vk = "Digit" + name, name, ord(name)
        else:
            raise ValueError("no key " + name)
        modifiers = (1 if alt else 0) | (8 if shift else 0)
        event = {"type": "keyDown", "code": code, "key": key,
                 "windowsVirtualKeyCode": vk, "modifiers": modifiers}
        if len(key) == 1 and not alt:
            event["text"] = key
        self.driver.execute_cdp_cmd("Input.dispatchKeyEvent", event)
        self.driver.execute_cdp_cmd(
            "Input.dispatchKeyEvent",
            {"type": "keyUp", "code": code, "key": key,
             "windowsVirtualKeyCode": vk, "modifiers": modifiers})

    def type_when_waiting(self, keys, timeout=20.0):
        """Types each key once the game waits for one."""
        for name in keys:
            self.wait_for_key_wait(timeout)
            waits = self.js("return window.zembaqix.keyWaits()")
            self.key(name)
            self.wait_until(
                lambda: not self.waiting() or
                self.js("return window.zembaqix.keyWaits()") > waits,
                timeout, "the key to be taken")

    def screenshot(self, path):
        self.focus()
        shot = self.driver.execute_cdp_cmd("Page.captureScreenshot",
                                           {"format": "png"})
        with open(path, "wb") as out:
            out.write(base64.b64decode(shot["data"]))
