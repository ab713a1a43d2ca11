"""Another program's window on the X desktop that offers a text to drag: a
small Tk window with the drag-and-drop protocol's source side (tkdnd). The
test drags from it with the real pointer (xdotool), as a user drags text
out of another program onto the form.

    python3 drag_source.py TEXT    (the text escaped as a Python string: \\r\\n)

It prints its window's id once it is shown, "started" once a drag has
begun, "status 1" (or 0) each time the window under the pointer answers
whether it takes the drop there, and ends once the drag ends."""

import queue
import subprocess
import sys
import threading

from x_session import Failure, wait_for

TITLE = "another program"
GRAB = (30, 20)  # the point of its window the drag starts from
# Pointer steps from the source to the drop point: the drag begins once the
# pointer has moved a few pixels with the button down, and the target hears
# of the drag at each step over it. The source sends a window the pointer's
# place only once the window has answered the last one, so the pointer
# moves again at the drop point until an answer to a place sent there says
# the window takes the drop.
STEPS = 8
START_STEP = 4  # pixels
NUDGES = 20  # moves at one place before the other program is taken to be deaf


class DragSource:
    """The other program, started for one drag of the text."""

    def __init__(self, text, display, environment):
        self.display = display
        self.environment = dict(environment, DISPLAY=display)
        self.process = subprocess.Popen(
            [sys.executable, __file__, text.encode("unicode_escape").decode()],
            stdout=subprocess.PIPE, text=True, env=self.environment)
        self.lines = queue.Queue()
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()
        self.window = self._next_line("the other program's window")

    def _read(self):
        for line in self.process.stdout:
            self.lines.put(line.strip())

    def _next_line(self, what):
        def line():
            try:
                return self.lines.get_nowait()
            except queue.Empty:
                return None
        return wait_for(what, line)

    def _move_until(self, x, y, what, heard):
        """Moves the pointer to (x, y) and on by a pixel each time, until the
        other program tells what `heard` takes."""
        for nudge in range(NUDGES):
            while not self.lines.empty():
                self.lines.get_nowait()
            self._xdotool("mousemove", "--sync", str(x + nudge % 2), str(y))
            try:
                if heard(self._next_line(what)):
                    return
            except Failure:
                if self.process.poll() is not None:
                    raise
        raise Failure(f"the other program never told of {what}")

    def _xdotool(self, *arguments):
        subprocess.run(["xdotool", *arguments], check=True, env=self.environment)

    def drag_to(self, x, y):
        """Drags from the source's window to (x, y) and lets go there; returns
        once the source has seen the drag end."""
        place = subprocess.run(["xdotool", "getwindowgeometry", "--shell", self.window],
                               check=True, capture_output=True, text=True,
                               env=self.environment).stdout
        found = dict(line.split("=", 1) for line in place.split())
        start_x, start_y = int(found["X"]) + GRAB[0], int(found["Y"]) + GRAB[1]
        self._xdotool("mousemove", "--sync", str(start_x), str(start_y), "mousedown", "1")
        self._move_until(start_x + START_STEP, start_y, "the drag's start",
                         lambda line: line == "started")
        for step in range(1, STEPS):
            self._xdotool("mousemove", "--sync", str(start_x + (x - start_x) * step // STEPS),
                          str(start_y + (y - start_y) * step // STEPS))
        # Twice an answer: the first may be to a place sent before the pointer came.
        for _ in range(2):
            self._move_until(x, y, "the drop point taking the drop",
                             lambda line: line == "status 1")
        self._xdotool("mouseup", "1")
        wait_for("the other program to see the drag end", lambda: self.process.poll() is not None)
        if self.process.returncode != 0:
            raise Failure(f"the other program ended with {self.process.returncode}")

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait()
        self.process.stdout.close()


def main(text):
    import tkinter

    root = tkinter.Tk()
    root.title(TITLE)
    root.geometry("+20+20")
    root.tk.call("package", "require", "tkdnd")
    source = tkinter.Label(root, text="drag me", width=16, height=3)
    source.pack()
    root.tk.call("set", "::offered", text)
    root.tk.call("tkdnd::drag_source", "register", source, "DND_Text")
    root.tk.eval(f"bind {source} <<DragInitCmd>> "
                 "{puts started; flush stdout; list copy DND_Text $::offered}")
    # tkdnd keeps the window's answer in this variable of its own.
    answer = "::tkdnd::xdnd::_dodragdrop_drop_target_accepts_drop"
    root.tk.eval(f"trace add variable {answer} write "
                 f"{{apply {{args {{puts \"status ${answer}\"; flush stdout}}}}}}")
    root.tk.eval(f"bind {source} <<DragEndCmd>> {{destroy .}}")

    root.wait_visibility(root)
    print(root.winfo_id(), flush=True)
    root.mainloop()


if __name__ == "__main__":
    main(sys.argv[1].encode().decode("unicode_escape"))
