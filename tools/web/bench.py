#!/usr/bin/env python3
"""How heavy and how quick the page is, against the Linux build on the same machine, in one run:
the sizes of the zip and of what a browser downloads (as it is and gzipped, as a web server sends
it), the time from opening the page to the main window drawn in headless Chromium, and the search
from a2 in the page and in the Linux program, with their ratio. Medians of several runs.
    bench.py PAGE.zip LINUX_PROGRAM [RUNS]"""

import gzip
import os
import statistics
import subprocess
import sys
import tempfile
import time
import zipfile

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "..", "tests", "web"))
import devtools  # noqa: E402
import page_test  # noqa: E402

MB = 1e6


def sizes(zip_path, page):
    print(f"zip: {os.path.getsize(zip_path) / MB:.2f} MB")
    total = {"raw": 0, "gzip -6": 0, "gzip -9": 0}
    # What the browser fetches to start the program.
    for name in ("index.html", "qtloader.js", "knight5.js", "knight5.wasm"):
        with open(os.path.join(page, name), "rb") as f:
            data = f.read()
        got = {"raw": len(data), "gzip -6": len(gzip.compress(data, 6)),
               "gzip -9": len(gzip.compress(data, 9))}
        print(f"  {name:13} " + "  ".join(f"{k} {v / MB:6.2f} MB" for k, v in got.items()))
        for k, v in got.items():
            total[k] += v
    print("download:     " + "  ".join(f"{k} {v / MB:6.2f} MB" for k, v in total.items()))


def page_runs(page, runs):
    server = page_test.serve(page)
    url = f"http://127.0.0.1:{server.server_address[1]}/index.html"
    loads, searches, refusals = [], [], []
    chromium = devtools.Chromium()
    try:
        tab = chromium.page
        tab.call("Page.enable")
        for _ in range(runs):
            # Nothing cached: every opening downloads and compiles the program anew.
            tab.call("Network.clearBrowserCache")
            tab.call("Page.navigate", url="about:blank")
            start = time.monotonic()
            tab.call("Page.navigate", url=url)
            tab.wait_until("globalThis.knight5Active === 'Тарвина'", timeout=60)
            # Drawn at the next frame after the window took the keyboard.
            tab.evaluate("new Promise(r => requestAnimationFrame(() => r(true)))")
            loads.append(time.monotonic() - start)
        tab.evaluate("document.querySelector('#qtcanvas').focus()")
        tab.key("a", "KeyA", "a", 65)
        for _ in range(runs):
            tab.key("2", "Digit2", "2", 50)
            # The search runs in Enter's handler, which holds the protocol's answer until done;
            # a key the box refuses costs the same way through the protocol, and nothing else.
            start = time.monotonic()
            tab.key("x", "KeyX", "x", 88)
            refusals.append(time.monotonic() - start)
            start = time.monotonic()
            tab.key("Enter", "Enter", "\r", 13, timeout=300)
            searches.append(time.monotonic() - start)
            if not tab.wait_until("globalThis.knight5Results?.box === 'a2'"
                                  " && globalThis.knight5Results.results !== ''", timeout=60):
                raise RuntimeError("the page did not show the run from a2")
            tab.key("Backspace", "Backspace", "", 8)
    finally:
        chromium.close()
        server.shutdown()
    return loads, [s - r for s, r in zip(searches, refusals)]


def linux_runs(program, runs):
    searches = []
    with tempfile.TemporaryDirectory() as folder:
        for _ in range(runs):
            # The program's start, timed alone, is taken off.
            start = time.monotonic()
            subprocess.run([program, "--version"], cwd=folder, check=True, capture_output=True)
            started = time.monotonic() - start
            start = time.monotonic()
            subprocess.run([program, "--square", "a2"], cwd=folder, check=True,
                           capture_output=True)
            searches.append(time.monotonic() - start - started)
            os.remove(os.path.join(folder, "knight5a2pr.htm"))
    return searches


def main(zip_path, linux_program, runs):
    with tempfile.TemporaryDirectory(prefix="knight5-web-bench-") as work:
        with zipfile.ZipFile(zip_path) as z:
            z.extractall(work)
        (page,) = [os.path.join(work, d) for d in os.listdir(work)]
        sizes(zip_path, page)
        loads, page_search = page_runs(page, runs)
        linux_search = linux_runs(linux_program, runs)
    median = statistics.median
    print(f"page opened to window drawn: median {median(loads):.2f} s of {runs}")
    print(f"search from a2: page {median(page_search) * 1000:.0f} ms, Linux "
          f"{median(linux_search) * 1000:.0f} ms, ratio "
          f"{median(page_search) / median(linux_search):.2f} (medians of {runs})")


if __name__ == "__main__":
    main(os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]),
         int(sys.argv[3]) if len(sys.argv) > 3 else 5)
