"""Pictures of the page in headless Chromium, as scripts/screenshot-web.sh
asks: the phone's for the README, and the other readers' to look at."""

import base64
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "tests" / "program"))

from devtools import Browser  # noqa: E402
from x_session import wait_for  # noqa: E402

PHONE = {"width": 375, "height": 740, "deviceScaleFactor": 2, "mobile": True}
DESKTOP = {"width": 420, "height": 340, "deviceScaleFactor": 1, "mobile": False}
# A person being typed in, the sex being picked from the list.
FILL = """(() => {
  const person = {Text1: "Петров Пётр", Text2: "1985", Text3: "180"};
  for (const [name, text] of Object.entries(person)) document.getElementById(name).value = text;
  document.getElementById("Combo1").focus();
  return true;
})()"""
# (file, screen, touched, emulated media, default text size, list open)
READERS = (
    ("desktop.png", DESKTOP, False, [], 16),
    ("phone-375.png", PHONE, True, [], 16),
    ("dark.png", DESKTOP, False, [{"name": "prefers-color-scheme", "value": "dark"}], 16),
    ("dark-phone.png", PHONE, True, [{"name": "prefers-color-scheme", "value": "dark"}], 16),
    ("forced-colours.png", DESKTOP, False, [{"name": "forced-colors", "value": "active"}], 16),
    ("text-24.png", {**DESKTOP, "width": 600, "height": 480}, False, [], 24),
)


def picture(browser, page, screen, touched, media, text_size, open_list, path):
    tab = browser.open_tab()
    try:
        tab.send("Emulation.setFocusEmulationEnabled", {"enabled": True})
        tab.send("Emulation.setDeviceMetricsOverride", screen)
        if touched:
            tab.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        tab.send("Emulation.setEmulatedMedia", {"features": media})
        tab.send("Page.setFontSizes", {"fontSizes": {"standard": text_size}})
        tab.send("Page.navigate", {"url": pathlib.Path(page).resolve().as_uri()})
        wait_for("the page's form", lambda: tab.evaluate(
            "document.readyState === 'complete' && "
            "document.documentElement.dataset.state === 'ready'"))
        tab.evaluate(FILL)
        if open_list:  # the list opened by the arrow, Male highlighted by the key
            tab.send("Input.dispatchKeyEvent", {"type": "rawKeyDown", "key": "F4", "code": "F4",
                                                "windowsVirtualKeyCode": 115})
            tab.send("Input.dispatchKeyEvent", {"type": "keyUp", "key": "F4", "code": "F4",
                                                "windowsVirtualKeyCode": 115})
            tab.send("Input.dispatchKeyEvent", {"type": "rawKeyDown", "key": "ArrowDown",
                                                "code": "ArrowDown", "windowsVirtualKeyCode": 40})
            wait_for("the list open", lambda: tab.evaluate(
                "!document.getElementById('Combo1-list').hidden"))
        tab.evaluate("new Promise(done => requestAnimationFrame(() => requestAnimationFrame(done)))")
        # The phone's picture ends under the form's last control, not at the screen's foot.
        height = tab.evaluate("Math.ceil(document.getElementById('Frame1').getBoundingClientRect()"
                              ".bottom + 16)") if touched else screen["height"]
        shot = tab.send("Page.captureScreenshot", {"format": "png", "clip": {
            "x": 0, "y": 0, "width": screen["width"], "height": height, "scale": 1}})
        pathlib.Path(path).write_bytes(base64.b64decode(shot["data"]))
        print(f"{path}: {screen['width']}x{height} CSS pixels")
    finally:
        tab.close()


def main(page, phone_picture, folder=None):
    with Browser() as browser:
        picture(browser, page, PHONE, True, [], 16, False, phone_picture)
        if folder:
            pathlib.Path(folder).mkdir(parents=True, exist_ok=True)
            for name, screen, touched, media, text_size in READERS:
                picture(browser, page, screen, touched, media, text_size, True,
                        pathlib.Path(folder, name))


if __name__ == "__main__":
    main(*sys.argv[1:])
