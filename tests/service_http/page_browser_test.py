#!/usr/bin/env python3
"""The sign service's page in a real browser: headless Chromium driven
through chromedriver's WebDriver protocol (HTTP and JSON, urllib only),
against the page's test server over a fake service.

A page of a service with a token asks for it, says when it is wrong, and
with the right one shows the signs. The cards show each sign's state (an upload with its progress, a failed
upload with its reason, a notice), the previews load, a notice sent through
the form and a value changed in place reach the service, and the page has no
horizontal scroll on a phone. Screenshots are left in LUM_PAGE_SCREENSHOTS
(default /tmp): page-phone.png (390x844) and page-desktop.png (1280x800).

Exits 77 (skipped) when chromium or chromedriver is missing. Everything
talks to 127.0.0.1 only: the browser's other traffic goes to a closed local
proxy and no name is looked up.

Usage: page_browser_test.py PAGE_TEST_SERVER
"""

import base64
import json
import os
import queue
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time
import urllib.error
import urllib.request

CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"
ELEMENT = "element-6066-11e4-a52e-4f735466cecf"
LIMIT = 60  # seconds; only a broken page waits this long


class Failure(Exception):
    pass


def free_port():
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def wait_until(what, check):
    deadline = time.monotonic() + LIMIT
    while True:
        value = check()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure("waited in vain for " + what)
        time.sleep(0.05)


class Driver:
    def __init__(self, port):
        self.base = "http://127.0.0.1:%d" % port
        self.session = None

    def call(self, method, path, body=None):
        data = None if body is None else json.dumps(body).encode()
        request = urllib.request.Request(self.base + path, data=data, method=method,
                                         headers={"Content-Type": "application/json"})
        try:
            with urllib.request.urlopen(request, timeout=LIMIT) as response:
                return json.loads(response.read())["value"]
        except urllib.error.HTTPError as e:
            raise Failure("%s %s: %s" % (method, path, e.read().decode(errors="replace")))

    def s(self, method, path, body=None):
        return self.call(method, "/session/%s%s" % (self.session, path), body)

    def start(self, user_data):
        args = ["--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                "--no-first-run", "--no-default-browser-check", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--disable-default-apps",
                "--disable-extensions", "--disable-domain-reliability", "--lang=ru",
                "--proxy-server=http://127.0.0.1:9",
                "--host-resolver-rules=MAP * ~NOTFOUND , EXCLUDE 127.0.0.1",
                "--user-data-dir=" + user_data, "--window-size=1280,800"]
        value = self.call("POST", "/session", {"capabilities": {"alwaysMatch": {
            "browserName": "chrome",
            "goog:chromeOptions": {"binary": CHROMIUM, "args": args}}}})
        self.session = value["sessionId"]

    def js(self, script, *args):
        return self.s("POST", "/execute/sync", {"script": script, "args": list(args)})

    def element(self, css):
        return self.s("POST", "/element", {"using": "css selector", "value": css})[ELEMENT]

    def type(self, css, text):
        self.s("POST", "/element/%s/value" % self.element(css), {"text": text})

    def click(self, css):
        self.s("POST", "/element/%s/click" % self.element(css), {})

    def viewport(self, width, height):
        """Sizes the window so that the page's viewport is width x height."""
        self.s("POST", "/window/rect", {"width": width, "height": height})
        inner = self.js("return [window.innerWidth, window.innerHeight];")
        self.s("POST", "/window/rect", {"width": 2 * width - inner[0],
                                        "height": 2 * height - inner[1]})
        wait_until("a viewport of %dx%d" % (width, height),
                   lambda: self.js("return [innerWidth, innerHeight];") == [width, height])

    def screenshot(self, path):
        self.js("document.activeElement.blur(); window.scrollTo(0, 0);")
        with open(path, "wb") as f:
            f.write(base64.b64decode(self.s("GET", "/screenshot")))


def card_text(driver, sign):
    return driver.js("const c = document.querySelector('.card[data-sign=\"' + arguments[0] + "
                     "'\"]'); return c ? c.innerText : '';", sign)


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    missing = [p for p in (CHROMIUM, CHROMEDRIVER) if not os.access(p, os.X_OK)]
    if missing:
        print("skipped: the browser test needs %s (Debian packages chromium and "
              "chromium-driver)" % " and ".join(missing))
        return 77
    shots = os.environ.get("LUM_PAGE_SCREENSHOTS", tempfile.gettempdir())

    def serve(*args):
        process = subprocess.Popen([sys.argv[1], *args], stdin=subprocess.PIPE,
                                   stdout=subprocess.PIPE, text=True)
        said = queue.Queue()
        threading.Thread(target=lambda: [said.put(l.rstrip("\n")) for l in process.stdout],
                         daemon=True).start()
        first = said.get(timeout=LIMIT)
        if not first.startswith("port "):
            raise Failure("the page's server said " + first)
        return process, said, "http://127.0.0.1:%s/" % first.split()[1]

    server, lines, url = serve()
    guarded, _, guarded_url = serve("--token", "s3cret-token")

    def expect_line(wanted):
        deadline = time.monotonic() + LIMIT
        seen = []
        while time.monotonic() < deadline:
            try:
                line = lines.get(timeout=0.5)
            except queue.Empty:
                continue
            if line == wanted:
                return
            seen.append(line)
        raise Failure("the service never heard %r; it heard %r" % (wanted, seen))

    driver_port = free_port()
    user_data = tempfile.mkdtemp(prefix="lum-page-test-")
    chromedriver = subprocess.Popen([CHROMEDRIVER, "--port=%d" % driver_port],
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    driver = Driver(driver_port)
    try:
        def ready():
            try:
                return driver.call("GET", "/status")["ready"]
            except (OSError, Failure):
                return False
        wait_until("chromedriver", ready)
        driver.start(user_data)

        # The token: asked for, a wrong one said so, the right one kept.
        driver.s("POST", "/url", {"url": guarded_url})
        wait_until("the token's form", lambda: driver.js(
            "return !document.getElementById('login').hidden;"))
        driver.type("#token", "wrong\ue007")
        wait_until("the wrong token told", lambda: driver.js(
            "return document.getElementById('login-status').textContent;") == "Неверный ключ.")
        driver.click("#token")
        driver.type("#token", "\ue009a\ue000\ue017s3cret-token\ue007")
        wait_until("the signs behind the token", lambda: driver.js(
            "return document.querySelectorAll('.card').length;") == 3)
        wait_until("the previews behind the token", lambda: driver.js(
            "return [...document.querySelectorAll('.preview')]"
            ".every(i => i.complete && i.naturalWidth > 0);"))
        driver.s("POST", "/refresh", {})
        wait_until("the token kept for the tab", lambda: driver.js(
            "return document.querySelectorAll('.card').length;") == 3)

        driver.s("POST", "/url", {"url": url})

        wait_until("three cards", lambda: driver.js(
            "return document.querySelectorAll('.card').length;") == 3)
        hall = wait_until("the upload's progress",
                          lambda: "300 из 1200" in card_text(driver, "hall") and
                          card_text(driver, "hall"))
        if "morning.abc (строка 12)" not in hall:
            raise Failure("the hall's card says " + hall)
        progress = driver.js("const p = document.querySelector('.card[data-sign=\"hall\"] "
                             "progress'); return [p.hidden, p.value, p.max];")
        if progress != [False, 300, 1200]:
            raise Failure("the hall's progress bar is %r" % progress)
        window = card_text(driver, "window")
        if "ошибка" not in window or "the sign does not answer" not in window:
            raise Failure("the window's card says " + window)
        kassa = card_text(driver, "kassa")
        if "Объявление: «Касса 3 свободна»" not in kassa or "04.01.2027 08:06" not in kassa:
            raise Failure("the kassa's card says " + kassa)
        wait_until("the previews", lambda: driver.js(
            "return [...document.querySelectorAll('.preview')]"
            ".every(i => i.complete && i.naturalWidth > 0);"))
        effects = driver.js("const s = document.getElementById('notice-effect');"
                            "return [s.options.length, s.value, s.options[s.selectedIndex].text];")
        if effects != [20, "1", "Справа"]:
            raise Failure("the effects offered are %r" % effects)

        # A notice through the form.
        driver.js("document.getElementById('notice-sign').value = 'window';")
        driver.type("#notice-text", "Касса 5 закрыта")
        driver.click("#notice-minutes")
        driver.type("#notice-minutes", "\ue009a\ue000\ue0172")
        driver.click("#notice-send")
        try:
            expect_line("notice window 1 120 Касса 5 закрыта")
        except Failure as e:
            raise Failure("%s; the form says %r" % (e, driver.js(
                "return document.getElementById('notice-status').textContent;")))
        wait_until("the notice's confirmation", lambda: "отправлено" in driver.js(
            "return document.getElementById('notice-status').textContent;"))

        # A value changed in place: sent when the field is left.
        field = "input[data-field=\"usd\"]"
        wait_until("the value of usd", lambda: driver.js(
            "return document.querySelector(arguments[0]).value;", field) == "92,50")
        driver.click(field)
        driver.type(field, "\ue009a\ue000\ue01793,00\ue004")
        expect_line("value usd 93,00")
        wait_until("the value's confirmation", lambda: driver.js(
            "return document.querySelector(arguments[0]).parentNode.innerText;",
            field).find("Сохранено") >= 0)

        driver.viewport(360, 740)
        overflow = driver.js("return document.documentElement.scrollWidth - innerWidth;")
        if overflow > 0:
            raise Failure("the page scrolls sideways by %d px at 360 px" % overflow)

        driver.viewport(390, 844)
        driver.screenshot(os.path.join(shots, "page-phone.png"))
        driver.viewport(1280, 800)
        driver.screenshot(os.path.join(shots, "page-desktop.png"))
        print("page test passed; screenshots in %s/page-phone.png and page-desktop.png" % shots)
        return 0
    except Failure as e:
        print("page test failed: %s" % e)
        return 1
    finally:
        if driver.session:
            try:
                driver.s("DELETE", "")
            except (OSError, Failure):
                pass
        chromedriver.terminate()
        chromedriver.wait()
        for process in (server, guarded):
            process.stdin.close()
            process.wait()
        shutil.rmtree(user_data, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
