"""The page on a phone, as the table sees it: the browser build's view
(web_view.py) in a tab that Chromium emulates as a phone's screen, touched.
A click of the table is a tap of a finger (touch events, from which the
browser makes its clicks), a turn of the wheel a swipe over the control, and
keys come from the phone's keyboard or one attached to it. The form is one
column there, so a control is tapped where the page shows it, not at its
place in the form description."""

from web_input import WebInput
from web_view import WebView
from x_session import Failure, wait_for

# A phone held upright: 375 CSS pixels wide, drawn at two device pixels each.
PHONE_SCREEN = {"width": 375, "height": 740, "deviceScaleFactor": 2, "mobile": True}
# A swipe's length in CSS pixels: a short flick of a finger.
SWIPE = 60
WHEEL_UP = "4"
# The browser makes a tap's click from its touches once they are over, after
# the touches themselves were answered: the page notes the click, so that a
# key pressed next goes where the tap put the focus.
NOTE_THE_CLICK = """window.tapClicked = new Promise(done =>
  addEventListener("click", () => done(true), {capture: true, once: true})); true"""
CLICKED = "Promise.race([window.tapClicked, new Promise(done => setTimeout(done, 50, false))])"


class TouchInput(WebInput):
    """One finger on the screen; the keys as WebInput sends them."""

    def _touch(self, kind, points):
        self.tab.send("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})

    def click(self, x, y, button="1"):
        """A tap: a finger has no buttons, so whatever button the table names
        is the one touch. Returns once the page has had its click."""
        self.tab.evaluate(NOTE_THE_CLICK)
        self._touch("touchStart", [{"x": x, "y": y}])
        self._touch("touchEnd", [])
        wait_for("the tap's click", lambda: self.tab.evaluate(CLICKED))

    def wheel(self, x, y, button, turns):
        """A swipe over (x, y) for each turn: the finger moves down for a turn
        up, as it drags the page towards its top, and up for a turn down."""
        step = SWIPE // 2 if button == WHEEL_UP else -SWIPE // 2
        for _ in range(turns):
            self._touch("touchStart", [{"x": x, "y": y}])
            self._touch("touchMove", [{"x": x, "y": y + step}])
            self._touch("touchMove", [{"x": x, "y": y + 2 * step}])
            self._touch("touchEnd", [])


class WebPhoneView(WebView):
    build = "web-phone"
    # Where the table has no row of its own for the phone, the page's holds.
    also_known_as = ("web",)
    # CSS pixels: Chromium takes a second tap within about 20 of the last
    # one, soon after it, for the second half of a double tap, which selects
    # and leaves the keys that follow undone.
    double_click_distance = 30

    def prepare(self, page):
        self.tab.send("Emulation.setDeviceMetricsOverride", PHONE_SCREEN)
        self.tab.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        self.x = TouchInput(self.tab)

    def control_place(self, control):
        self.refresh()
        place = self.places([control])[control]
        if place is None:
            raise Failure(f"the page has no element {control}")
        return place
