#!/usr/bin/env python3
"""The page as a user meets it, in headless Chromium: unpacked from its zip and served over HTTP on
127.0.0.1, it loads and draws the main window; a1 and Enter typed into the start-square box run
the search, whose results list is the Linux build's, and the report is offered as a download
whose bytes are the Linux build's report; a character the box refuses changes nothing; the
all-moves export of b3 is offered as a download with the Linux build's bytes; F3 opens the step
window, which shows step 1; each picture window's Ctrl+S offers its picture as a download; the
zoom outlives a reload in the browser's storage; the go-to dialog takes the replay to its step.
    page_test.py PAGE.zip LINUX_PROGRAM"""

import base64
import fnmatch
import functools
import http.server
import os
import subprocess
import sys
import tempfile
import threading
import time
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import devtools  # noqa: E402

failures = []


def check(what, ok, detail=""):
    print(("PASS: " if ok else "FAIL: ") + what + ("" if ok or not detail else f" ({detail})"))
    if not ok:
        failures.append(what)
    return ok


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript"}

    def log_message(self, *_):
        pass


def serve(folder):
    handler = functools.partial(QuietHandler, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def linux_files(program, square, folder, *options):
    """What the Linux program writes and prints for a run from `square`."""
    os.makedirs(folder)
    out = subprocess.run([program, "--square", square, *options], cwd=folder, check=True,
                         capture_output=True).stdout
    return out.decode(), folder


def downloaded(folder, name, timeout):
    """The bytes of the download `name` (a pattern of fnmatch) once Chromium has finished it, or
    None."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        files = os.listdir(folder)
        found = fnmatch.filter(files, name)
        if found and not any(f.endswith(".crdownload") for f in files):
            with open(os.path.join(folder, found[0]), "rb") as f:
                return f.read()
        time.sleep(0.1)
    return None


def drawn_colours(shot):
    width, height, rows = shot
    return len({rows[y][x] for y in range(0, height, 4) for x in range(0, width, 4)})


def main(zip_path, linux_program):
    work = tempfile.TemporaryDirectory(prefix="knight5-web-test-")
    with zipfile.ZipFile(zip_path) as z:
        z.extractall(work.name)
    (page,) = [os.path.join(work.name, d) for d in os.listdir(work.name)]
    downloads = os.path.join(work.name, "downloads")
    os.makedirs(downloads)
    expected_results, expected = linux_files(linux_program, "a1", os.path.join(work.name, "linux"))

    server = serve(page)
    chromium = devtools.Chromium()
    try:
        tab = chromium.page
        chromium.browser.call("Browser.setDownloadBehavior", behavior="allow",
                              downloadPath=downloads)
        tab.call("Page.enable")
        tab.call("Runtime.enable")
        url = f"http://127.0.0.1:{server.server_address[1]}/index.html"
        tab.call("Page.navigate", url=url)
        # The program has started once its window holds the keyboard's focus: Qt's canvas is
        # on the page and shown.
        started = tab.wait_until(
            "(() => { const c = document.querySelector('#qtcanvas');"
            " return !!c && c.offsetWidth > 0 && c.offsetHeight > 0; })()", timeout=60)
        if not check("the page loads and shows the program's canvas", started):
            return
        # Painted: more than a background and a frame.
        painted = False
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline and not painted:
            painted = drawn_colours(tab.screenshot()) > 8
        check("the main window is drawn", painted)

        tab.evaluate("document.querySelector('#qtcanvas').focus()")
        tab.key("a", "KeyA", "a", 65)
        tab.key("1", "Digit1", "1", 49)
        # Enter runs the search in the key handler: the key's call returns when it is done.
        tab.key("Enter", "Enter", "\r", 13, timeout=300)
        ran = tab.wait_until("globalThis.knight5Results?.tours === 304", timeout=60)
        results = tab.evaluate("globalThis.knight5Results") or {}
        check("a1 and Enter: the results list shows 304 tours", ran,
              f"the page says {results.get('tours')}")
        shown = results.get("results", "").split("\n")
        check("the results list is the Linux build's", shown == expected_results.rstrip("\n").split("\n"),
              f"{len(shown)} lines against {expected_results.count(chr(10))}")

        # KNIGHT_WEB_SHOT=FILE.png keeps a picture of the page after the run.
        if os.environ.get("KNIGHT_WEB_SHOT"):
            shot = base64.b64decode(tab.call("Page.captureScreenshot", format="png")["data"])
            with open(os.environ["KNIGHT_WEB_SHOT"], "wb") as f:
                f.write(shot)

        with open(os.path.join(expected, "knight5a1pr.htm"), "rb") as f:
            report = f.read()
        got = downloaded(downloads, "knight5a1pr.htm", timeout=60)
        check("the report is offered as the download knight5a1pr.htm", got is not None,
              "nothing came: " + ", ".join(os.listdir(downloads)))
        if got is not None:
            check("the report's bytes are the Linux build's", got == report,
                  f"{len(got)} bytes against {len(report)}")

        # A refused character: the box and the results stay as they were. Had it been taken,
        # the Backspace after it would leave "a1".
        tab.key("x", "KeyX", "x", 88)
        after = tab.evaluate("globalThis.knight5Results")
        check("a refused character changes neither the box nor the results",
              after.get("box") == "a1" and after.get("tours") == 304
              and after.get("results") == results.get("results"), f"the box holds {after.get('box')!r}")
        tab.key("Backspace", "Backspace", "", 8)
        check("after it Backspace takes the 1 away",
              tab.wait_until("globalThis.knight5Results?.box === 'a'", timeout=10),
              f"the box holds {tab.evaluate('globalThis.knight5Results.box')!r}")

        # b3 has no tour; its all-moves file is exported with the button the run shows.
        tab.key("Backspace", "Backspace", "", 8)
        tab.key("b", "KeyB", "b", 66)
        tab.key("3", "Digit3", "3", 51)
        tab.key("Enter", "Enter", "\r", 13, timeout=300)
        check("b3 and Enter run the search, which finds no tour",
              tab.wait_until("globalThis.knight5Results?.box === 'b3'"
                             " && globalThis.knight5Results.tours === 0", timeout=60))
        _, all_moves = linux_files(linux_program, "b3", os.path.join(work.name, "linux-b3"),
                                   "--export")
        with open(os.path.join(all_moves, "knight5b3pr_all"), "rb") as f:
            expected_all = f.read()
        # Button1 of the form, at the window's top left corner of the page: 512, 8, 288 x 29.
        for kind in ("mouseMoved", "mousePressed", "mouseReleased"):
            tab.call("Input.dispatchMouseEvent", timeout=300, type=kind, x=656, y=22,
                     button="left", clickCount=1)
        got = downloaded(downloads, "knight5b3pr_all", timeout=120)
        check("the all-moves file of b3 is offered as the download knight5b3pr_all",
              got is not None, "nothing came: " + ", ".join(os.listdir(downloads)))
        if got is not None:
            check("the all-moves file's bytes are the Linux build's", got == expected_all,
                  f"{len(got)} bytes against {len(expected_all)}")

        # F3 opens the step window, which follows the replay to its first step. Last: the
        # window takes the keyboard.
        tab.key("F3", "F3", "", 114)
        opened = tab.wait_until("globalThis.knight5StepWindow?.step === 1", timeout=30)
        step = tab.evaluate("globalThis.knight5StepWindow") or {}
        check("F3 opens the step window, at step 1",
              opened and step.get("title", "").startswith("Шаг поиска") and step.get("step") == 1,
              f"the page says {step}")

        # Each picture window's Ctrl+S asks only the form, PNG first, and the picture of the run
        # shown, b3's, comes as a download under the desktop's name. F2 and F4 reach the windows
        # from the step window.
        def active(title, timeout=30):
            return tab.wait_until(f"globalThis.knight5Active?.startsWith({title!r})", timeout)

        def is_picture(got):
            picture = devtools.decode_png(got) if got.startswith(b"\x89PNG") else None
            return picture is not None and picture[0] > 100 and drawn_colours(picture) > 2

        # The form is chosen with Tab from PNG, the first: SVG next, then PDF where offered. The
        # step window's replay runs on: its pictures are named after the step it has reached.
        for opener, window, box, tabs, name, looks_right in (
                (None, "Шаг поиска", "Сохранить рисунок", 0, "knight5b3step*.png", is_picture),
                (None, "Шаг поиска", "Сохранить рисунок", 2, "knight5b3step*.pdf",
                 lambda got: got.startswith(b"%PDF-")),
                (("F2", "F2", 113), "Обзор поиска", "Сохранить как", 0, "knight5b3overview.png",
                 is_picture),
                (None, "Обзор поиска", "Сохранить как", 1, "knight5b3overview.svg",
                 lambda got: b"<svg" in got[:400]),
                (("F4", "F4", 115), "Дерево поиска", "Сохранить как", 0, "knight5b3tree.png",
                 is_picture)):
            if opener:
                tab.key(opener[0], opener[1], "", opener[2])
            if not check(f"{window} has the keyboard", active(window),
                         f"{tab.evaluate('globalThis.knight5Active')!r} has it"):
                continue
            # A window saves only what it has drawn, at the frame after it opened.
            deadline = time.monotonic() + 30
            while True:
                tab.key("s", "KeyS", "", 83, modifiers=tab.CTRL)
                asked = active(box, timeout=1)
                if asked or time.monotonic() > deadline:
                    break
            check(f"Ctrl+S in {window} asks the form", asked,
                  f"{tab.evaluate('globalThis.knight5Active')!r} has the keyboard")
            for _ in range(tabs):
                tab.key("Tab", "Tab", "", 9)
            tab.key("Enter", "Enter", "\r", 13, timeout=120)
            got = downloaded(downloads, name, timeout=60)
            check(f"Ctrl+S offers {name}", got is not None and looks_right(got),
                  "nothing came: " + ", ".join(os.listdir(downloads)) if got is None else
                  f"{len(got)} bytes: {got[:16]!r}")

        # Settings live in the browser's storage: a zoom chosen before a reload is the zoom
        # after it.
        tab.key("F3", "F3", "", 114)
        active("Шаг поиска")
        tab.key("=", "Equal", "", 187, modifiers=tab.CTRL)
        stored = tab.wait_until("Object.keys(localStorage).some(k => k.includes('Zoom'))"
                                " && Object.entries(localStorage).some(([k, v]) =>"
                                " k.includes('Zoom') && v.includes('110'))", timeout=10)
        check("the zoom is kept in the browser's storage", stored,
              str(tab.evaluate("JSON.stringify(localStorage)")))
        tab.call("Page.reload")
        check("after a reload the program starts again", active("Тарвина"))
        tab.evaluate("document.querySelector('#qtcanvas').focus()")
        for key in (("a", "KeyA", "a", 65), ("1", "Digit1", "1", 49)):
            tab.key(*key)
        tab.key("Enter", "Enter", "\r", 13, timeout=300)
        tab.wait_until("globalThis.knight5Results?.tours === 304", timeout=60)
        tab.key("F3", "F3", "", 114)
        tab.wait_until("globalThis.knight5StepWindow?.step === 1", timeout=30)
        step = tab.evaluate("globalThis.knight5StepWindow") or {}
        check("the step window opens at the zoom chosen before the reload",
              step.get("zoom") == 110, f"the page says {step}")

        # The go-to dialog does not wait in a loop of its own, which a page cannot run: its
        # answer still takes the replay to the step.
        tab.key("g", "KeyG", "", 71, modifiers=tab.CTRL)
        if check("Ctrl+G asks for the step", active("Перейти к ходу"),
                 f"{tab.evaluate('globalThis.knight5Active')!r} has the keyboard"):
            for _ in range(3):
                tab.key("Backspace", "Backspace", "", 8)
            for key in (("5", "Digit5", "5", 53), ("7", "Digit7", "7", 55)):
                tab.key(*key)
            tab.key("Enter", "Enter", "\r", 13)
            check("its answer 57 shows step 57",
                  tab.wait_until("globalThis.knight5StepWindow?.step === 57", timeout=30),
                  f"the page says {tab.evaluate('globalThis.knight5StepWindow')}")
            check("the step window has the keyboard again", active("Шаг поиска"))

        # The program's screen is the whole page, and follows it when the page changes size.
        for width, height in ((1000, 700), (1280, 900)):
            tab.call("Emulation.setDeviceMetricsOverride", width=width, height=height,
                     deviceScaleFactor=1, mobile=False)
            follows = tab.wait_until(
                "(() => { const c = document.querySelector('#qtcanvas');"
                f" return c.width === {width} && c.height === {height}"
                f" && innerWidth === {width} && innerHeight === {height}; }})()", timeout=10)
            check(f"the program's screen fills a page of {width}x{height}", follows,
                  tab.evaluate("(() => { const c = document.querySelector('#qtcanvas');"
                               " return [c.width, c.height, innerWidth, innerHeight]; })()"))
    finally:
        chromium.close()
        server.shutdown()
        work.cleanup()


if __name__ == "__main__":
    main(os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]))
    sys.exit(1 if failures else 0)
