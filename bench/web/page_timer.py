#!/usr/bin/env python3
"""Measures the page in a browser engine and prints key=value lines.

  page_timer.py start-up ENGINE PAGE FLOOR RUNS
      ENGINE is chromium, firefox or webkit, driven by the tests' own
      driver layer (tests/program/browsers.py). Loads the page and its floor
      in turn, RUNS times each (after one untimed load of each), each load
      a fresh navigation. Every figure is read in the loaded document's own
      clock, whose zero is the start of its navigation
      (performance.timeOrigin), so the driver's own latency is not in them:
        ready_ms    the form is ready for input: the page's
                    documentElement.dataset.state became "ready"; the
                    floor's load event fired;
        painted_ms  the first frame after that has been drawn: a
                    requestAnimationFrame callback, then a task queued from
                    it, which runs once that frame's painting is done;
        fcp_ms      the first contentful paint, as the browser reports it
                    (-1 where it does not);
        dom_ms      the document parsed, its inline script run
                    (DOMContentLoaded's start, navigation timing);
        wasm_start_ms, wasm_end_ms
                    the WebAssembly handed to the browser to compile, and
                    its instance made (-1 on the floor, which has none).
      and, for the page, the steps between: script_ms (navigation to the
      module handed over: the document parsed up to its script, the script
      run, the module's bytes decoded), compile_ms (compiled and
      instantiated), main_ms (instantiated to ready: the program's start
      in C++, the form built, its first wait for a click); and for both,
      frame_ms (ready to the first frame drawn).
      The measuring script runs in each document before the document's
      own: classic WebDriver (WebKit) has no way to run one there, so each
      file is measured as a copy with the same script written into its
      head right after its charset, before the page's security policy; the
      copies differ from the files in that script alone. One line per load,
      and one line saying whether each of the 13 controls stands in the
      floor where it stands on the page.

  page_timer.py click ENGINE PAGE ROUNDS
      ROUNDS times, in a fresh load: 1001 men of height 180 added through
      the form (the inputs' values set and "добавить" and each
      confirmation's OK clicked by a script in the page, which runs the
      form's own handlers), then a trusted click on "Найти" from the driver:
        click_to_box_ms    from the click event's timeStamp (the moment
                           the browser made the mouse release) until the
                           first report box is shown in the DOM;
        click_to_frame_ms  ... until the first frame after that is drawn;
        fill_s             how long the 1001 additions took.
      The first box must read as the search's first report.

  page_timer.py size PAGE
      The file's size and what takes it: the WebAssembly as base64 in its
      data block, its sections (code, data, the rest), the script, and the
      markup and style.

Exits non-zero only when it could not measure.
"""

import base64
import gzip
import json
import pathlib
import re
import sys
import tempfile
import time
import zlib

# The tests' own driver layer for the three engines.
sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tests" / "program"))
import browsers  # noqa: E402
from x_session import Failure, wait_for  # noqa: E402

CONTROLS = [
    "Label1", "Text1", "Label4", "Text2", "Label3", "Combo1", "Label2", "Text3",
    "Command1", "Frame1", "Label5", "Label6", "Command2",
]
FULL_TABLE = 1001
ADDED_AT_ONCE = 50
# Where the measuring script goes in each file: right after the charset,
# before anything else of the file's own.
CHARSET = '<meta charset="utf-8">\n'

# Runs in every document before its own scripts. window.__ready settles
# with the times of one load; the mode says what "ready" means.
START_UP_PROBE = r"""
(() => {
  const mode = %s;
  const now = () => performance.now();
  const afterNextFrame = () =>
    new Promise((done) => requestAnimationFrame(() => setTimeout(() => done(now()), 0)));
  const formReady = () => document.documentElement &&
    document.documentElement.dataset.state === 'ready';
  // When the page hands its WebAssembly to the browser and when its
  // instance is made, whether it compiles it at once or in the background.
  const wasm = { start: -1, end: -1 };
  const started = () => { if (wasm.start < 0) wasm.start = now(); };
  const ended = () => { if (wasm.end < 0) wasm.end = now(); };
  const { instantiate, Module, Instance } = WebAssembly;
  WebAssembly.instantiate = function (...args) {
    started();
    const instance = instantiate.apply(this, args);
    instance.then(ended, () => {});
    return instance;
  };
  WebAssembly.Module = function (bytes) { started(); return new Module(bytes); };
  WebAssembly.Instance = function (module, imports) {
    const instance = new Instance(module, imports);
    ended();
    return instance;
  };
  const ready = new Promise((done) => {
    if (mode === 'floor') {
      addEventListener('load', () => done(now()));
      return;
    }
    const observer = new MutationObserver(() => {
      if (formReady()) { observer.disconnect(); done(now()); }
    });
    observer.observe(document, { subtree: true, attributes: true, attributeFilter: ['data-state'] });
  });
  const places = () => {
    const form = document.getElementById('Form2').getBoundingClientRect();
    const place = {};
    for (const id of %s) {
      const e = document.getElementById(id);
      if (!e) { place[id] = null; continue; }
      const r = e.getBoundingClientRect();
      place[id] = [r.left - form.left, r.top - form.top, r.width, r.height];
    }
    const font = getComputedStyle(document.getElementById('Label1'));
    place.font = font.fontSize + ' ' + font.fontFamily;
    place.form = [form.width, form.height];
    place.focused = document.activeElement ? document.activeElement.id : '';
    return place;
  };
  // The browser reports the first contentful paint once that frame is
  // shown, which may be after the first frame's task has run.
  const firstContentfulPaint = () => new Promise((done) => {
    const supported = PerformanceObserver.supportedEntryTypes || [];
    if (!supported.includes('paint')) { done(-1); return; }
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) {
        if (entry.name === 'first-contentful-paint') done(entry.startTime);
      }
    }).observe({ type: 'paint', buffered: true });
    setTimeout(() => done(-1), 2000);
  });
  window.__ready = ready.then(async (readyMs) => {
    const paintedMs = await afterNextFrame();
    const navigation = performance.getEntriesByType('navigation')[0];
    return { ready_ms: readyMs, painted_ms: paintedMs, fcp_ms: await firstContentfulPaint(),
             dom_ms: navigation.domContentLoadedEventStart,
             wasm_start_ms: wasm.start, wasm_end_ms: wasm.end,
             visible: document.visibilityState, places: places() };
  });
})();
"""

# Waits on the page's form, in the page: until(condition) settles once the
# condition holds, looked at again whenever an attribute or a node changes.
PAGE_HELPERS = r"""
(() => {
  const box = () => document.getElementById('box');
  const boxShown = () => !!box() && !box().hidden;
  const until = (condition) => new Promise((done) => {
    if (condition()) { done(); return; }
    const observer = new MutationObserver(() => {
      if (condition()) { observer.disconnect(); done(); }
    });
    observer.observe(document, { subtree: true, attributes: true, childList: true });
  });
  const idle = () => document.documentElement.dataset.state === 'ready' && !boxShown();
  const centre = (id) => {
    const r = document.getElementById(id).getBoundingClientRect();
    return [r.left + r.width / 2, r.top + r.height / 2];
  };
  window.__form = {
    centre,
    // People added through the form: their values put into the inputs,
    // then "добавить" clicked and the confirmation's OK clicked.
    add: async (names, year, sex, height) => {
      const set = (id, value) => { document.getElementById(id).value = value; };
      for (const name of names) {
        await until(idle);
        set('Text1', name); set('Text2', year); set('Combo1', sex); set('Text3', height);
        document.getElementById('Command1').click();
        await until(boxShown);
        const text = document.getElementById('box-text').textContent;
        if (text !== 'Запись добавлена') return `adding ${name} showed: ${text}`;
        document.getElementById('box-ok').click();
      }
      await until(idle);
      return '';
    },
    idle: () => until(idle),
    // Times the next click on the button until the first box it shows.
    timeClick: (id) => {
      const button = document.getElementById(id);
      window.__click = new Promise((done) => {
        let clickedAt = null;
        button.addEventListener('click', (e) => { clickedAt = e.timeStamp; },
                                { capture: true, once: true });
        until(() => clickedAt !== null && boxShown()).then(() => {
          const shownAt = performance.now();
          requestAnimationFrame(() => setTimeout(() => done({
            clicked: clickedAt, shown: shownAt, drawn: performance.now(),
            text: document.getElementById('box-text').textContent }), 0));
        });
      });
      return true;
    },
  };
  return true;
})()
"""


def name_of(index):
    """A name of 30 characters, different for every index."""
    return f"Иванов-Петров Александр {index:06d}"


def load(page, url, timeout=60):
    """Navigates the page to url and returns once that document's scripts can
    be spoken to."""
    page.navigate(url)
    wait_for(f"{url} to load", lambda: browsers.while_loading(page, "location.href") == url,
             timeout=timeout)



def measured_copy(source, mode, folder):
    """A copy of the file with the measuring script first in its head."""
    text = source.read_text(encoding="utf-8")
    if text.count(CHARSET) != 1:
        raise ValueError(f"{source} has no single {CHARSET.strip()} to put the measuring after")
    probe = START_UP_PROBE % (json.dumps(mode), json.dumps(CONTROLS))
    copy = pathlib.Path(folder, f"{mode}-{source.name}")
    copy.write_text(text.replace(CHARSET, CHARSET + "<script>" + probe + "</script>\n"),
                    encoding="utf-8")
    return copy.as_uri()


# WebKitWebDriver now and then stops answering a session (no answer to a
# script within the driver's time); a load that meets that is measured
# again in a browser started anew, at most this many times in a run.
RESTARTS = 3


def start_up(engine, page_file, floor_file, runs):
    browser = browsers.open_browser(engine)
    folder = tempfile.TemporaryDirectory(prefix="page-timer-")
    restarts = 0
    try:
        urls = {"page": measured_copy(page_file, "page", folder.name),
                "floor": measured_copy(floor_file, "floor", folder.name)}
        places = {}

        def measure(name):
            nonlocal browser, restarts
            while True:
                try:
                    return measure_once(name)
                except Failure as error:
                    if restarts == RESTARTS:
                        raise
                    restarts += 1
                    print(f"the {name}'s load is measured again in a new browser: {error}",
                          file=sys.stderr)
                    browser.close()
                    browser = browsers.open_browser(engine)

        def measure_once(name):
            page = browser.open_page()
            try:
                load(page, urls[name])
                times = page.evaluate("window.__ready")
                if not times:
                    raise Failure(f"the {name}'s times were not taken")
            finally:
                page.close()
            places[name] = times.pop("places")
            if name == "page":
                # Where the page's time goes, step by step.
                times["script_ms"] = times["wasm_start_ms"]
                times["compile_ms"] = times["wasm_end_ms"] - times["wasm_start_ms"]
                times["main_ms"] = times["ready_ms"] - times["wasm_end_ms"]
            times["frame_ms"] = times["painted_ms"] - times["ready_ms"]
            return times

        for name in urls:
            measure(name)
        for run in range(runs):
            # Each goes first every other time.
            order = ["page", "floor"] if run % 2 == 0 else ["floor", "page"]
            for name in order:
                times = measure(name)
                figures = " ".join(
                    f"{key}={value:.2f}" for key, value in times.items() if key != "visible")
                print(f"contestant={name} {figures} visibility={times['visible']}", flush=True)
        differing = [
            key for key in places["page"]
            if not close_enough(places["page"][key], places["floor"].get(key))
        ]
        print("places=" + ("same" if not differing else "differ:" + ",".join(differing)))
        if differing:
            for key in differing:
                print(f"  {key}: page {places['page'][key]} floor {places['floor'].get(key)}",
                      file=sys.stderr)
    finally:
        browser.close()
        folder.cleanup()


def close_enough(a, b):
    if isinstance(a, list) and isinstance(b, list):
        return len(a) == len(b) and all(abs(x - y) < 0.5 for x, y in zip(a, b))
    return a == b


def click(engine, page_file, rounds):
    browser = browsers.open_browser(engine)
    restarts = 0
    try:
        done = 0
        while done < rounds:
            page = browser.open_page()
            try:
                load(page, page_file.as_uri())
                click_round(page)
                done += 1
            except Failure as error:
                if restarts == RESTARTS:
                    raise
                restarts += 1
                print(f"the round is run again in a new browser: {error}", file=sys.stderr)
                browser.close()
                browser = browsers.open_browser(engine)
                continue
            finally:
                page.close()
    finally:
        browser.close()


def click_round(page):
    page.evaluate(PAGE_HELPERS)
    page.evaluate("window.__form.idle()")
    started = time.monotonic()
    # In parts, each well within the driver's time for one script.
    for first in range(0, FULL_TABLE, ADDED_AT_ONCE):
        names = [name_of(index) for index in range(first, min(first + ADDED_AT_ONCE, FULL_TABLE))]
        failed = page.evaluate("window.__form.add(%s, '1990', 'Male', '180')" % json.dumps(names))
        if failed:
            raise Failure(failed)
    filled = time.monotonic() - started
    find = page.evaluate("window.__form.centre('Command2')")
    page.evaluate("window.__form.timeClick('Command2')")
    page.x.click(*find)
    timed = page.evaluate("window.__click")
    expected = f"Найдена пара мужчин: {name_of(0)}   {name_of(1)}"
    if timed["text"] != expected:
        raise Failure(f"the first report box reads {timed['text']!r}")
    print(f"click_to_box_ms={timed['shown'] - timed['clicked']:.2f} "
          f"click_to_frame_ms={timed['drawn'] - timed['clicked']:.2f} fill_s={filled:.1f}",
          flush=True)


# The sections of a WebAssembly module by their ids.
SECTION_NAMES = {
    0: "custom", 1: "type", 2: "import", 3: "function", 4: "table", 5: "memory",
    6: "global", 7: "export", 8: "start", 9: "element", 10: "code", 11: "data",
    12: "data count",
}


def leb128(data, at):
    value = shift = 0
    while True:
        byte = data[at]
        at += 1
        value |= (byte & 0x7F) << shift
        shift += 7
        if byte < 0x80:
            return value, at


def wasm_sections(module):
    """Bytes per section kind, each section's id and length bytes included."""
    if module[:4] != b"\0asm":
        raise ValueError("the inlined data is not a WebAssembly module")
    sizes = {}
    at = 8
    while at < len(module):
        start = at
        kind = module[at]
        length, at = leb128(module, at + 1)
        at += length
        name = SECTION_NAMES.get(kind, f"id {kind}")
        sizes[name] = sizes.get(name, 0) + at - start
    return sizes


def size(page):
    html = page.read_bytes()
    found = re.search(rb'<script id="program" type="application/wasm">([A-Za-z0-9+/=]+)</script>',
                      html)
    if not found:
        raise ValueError("no WebAssembly data block found in the page")
    # Packed as the page's loader unpacks it (raw deflate).
    module = zlib.decompress(base64.b64decode(found.group(1)), -15)
    scripts = sum(len(s) for s in re.findall(rb"<script[^>]*>(.*?)</script>", html, re.S))
    encoded = len(found.group(1))
    sections = wasm_sections(module)
    print(f"file_bytes={len(html)}")
    print(f"file_gzip_bytes={len(gzip.compress(html, 9, mtime=0))}")
    print(f"wasm_base64_bytes={encoded}")
    print(f"wasm_bytes={len(module)}")
    print(f"wasm_code_bytes={sections.get('code', 0)}")
    print(f"wasm_data_bytes={sections.get('data', 0)}")
    rest = len(module) - 8 - sections.get("code", 0) - sections.get("data", 0)
    print(f"wasm_other_bytes={rest}")
    print("wasm_other=" + ",".join(
        f"{name}:{n}" for name, n in sorted(sections.items(), key=lambda s: -s[1])
        if name not in ("code", "data")))
    print(f"script_bytes={scripts - encoded}")
    print(f"markup_bytes={len(html) - scripts}")


def main(argv):
    command = argv[1] if len(argv) > 1 else ""
    try:
        if command == "start-up" and len(argv) == 6:
            start_up(argv[2], pathlib.Path(argv[3]).resolve(), pathlib.Path(argv[4]).resolve(),
                     int(argv[5]))
        elif command == "click" and len(argv) == 5:
            click(argv[2], pathlib.Path(argv[3]).resolve(), int(argv[4]))
        elif command == "size" and len(argv) == 3:
            size(pathlib.Path(argv[2]))
        else:
            print(__doc__, file=sys.stderr)
            return 2
    except (Failure, OSError, ValueError) as error:
        print(f"page_timer.py {command}: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
