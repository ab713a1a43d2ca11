# A desktop session of "the person running the tests", made up and watched:
# tests must leave the display, the Wayland socket and the session bus of
# whoever starts them alone. Source it; needs Xvfb, dbus-daemon and
# dbus-monitor, and Debian's python3.
#
#   start_person_desktop FOLDER   starts the three in FOLDER and exports
#                                 DISPLAY, WAYLAND_DISPLAY, XDG_RUNTIME_DIR,
#                                 DBUS_SESSION_BUS_ADDRESS and the session's
#                                 names, as a desktop's terminal has them
#   person_desktop_untouched      says who reached any of the three; fails if any did
#   stop_person_desktop           stops them again

person_desktop_pids=()

# Starts Xvfb writing every client's connection, with its process id, to its
# log (-audit 2), and exports DISPLAY.
start_person_display() { # LOG
  local number_file
  number_file=$(mktemp)
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset -audit 2 3>"$number_file" 2>"$1" &
  person_desktop_pids+=($!)
  for _ in $(seq 200); do
    [ -s "$number_file" ] && break
    sleep 0.1
  done
  [ -s "$number_file" ] || { echo "the person's Xvfb did not start" >&2; return 1; }
  DISPLAY=":$(cat "$number_file")"
  export DISPLAY
  rm -f "$number_file"
}

# A Wayland socket that nothing serves: it writes down the process id of
# each client that connects and leaves it waiting. A test that reached the
# person's compositor would hang there, and be named.
start_person_wayland() { # SOCKET LOG
  /usr/bin/python3 - "$1" "$2" <<'EOF' &
import os, socket, struct, sys
server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
server.bind(sys.argv[1])
server.listen(16)
clients = []
with open(sys.argv[2], "a", buffering=1) as log:
    while True:
        client, _ = server.accept()
        pid, _, _ = struct.unpack("3i", client.getsockopt(
            socket.SOL_SOCKET, socket.SO_PEERCRED, struct.calcsize("3i")))
        clients.append(client)
        with open(f"/proc/{pid}/cmdline", "rb") as command:
            words = command.read().split(b"\0")
        log.write(f"pid {pid}: {b' '.join(words).decode(errors='replace')}\n")
EOF
  person_desktop_pids+=($!)
  for _ in $(seq 100); do
    [ -S "$1" ] && return 0
    sleep 0.1
  done
  echo "the person's Wayland socket did not appear" >&2
  return 1
}

# A session bus with dbus-monitor writing down every client that says hello.
start_person_bus() { # SOCKET LOG
  local address_file
  address_file=$(mktemp)
  dbus-daemon --session --nofork --address="unix:path=$1" --print-address=3 3>"$address_file" 2>/dev/null &
  person_desktop_pids+=($!)
  for _ in $(seq 100); do
    [ -s "$address_file" ] && break
    sleep 0.1
  done
  [ -s "$address_file" ] || { echo "the person's session bus did not start" >&2; return 1; }
  export DBUS_SESSION_BUS_ADDRESS
  DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$address_file")
  rm -f "$address_file"
  dbus-monitor --address "$DBUS_SESSION_BUS_ADDRESS" >"$2" 2>&1 &
  person_desktop_pids+=($!)
  # The monitor drops its own name once it watches.
  for _ in $(seq 100); do
    grep -q 'member=NameLost' "$2" && return 0
    sleep 0.1
  done
  echo "dbus-monitor did not start watching the person's bus" >&2
  return 1
}

start_person_desktop() { # FOLDER
  person_desktop_folder=$1
  rm -rf "$1"
  mkdir -p "$1/runtime"
  chmod 700 "$1/runtime"
  start_person_display "$1/display.log"
  start_person_wayland "$1/runtime/wayland-0" "$1/wayland.log"
  : >"$1/wayland.log"
  start_person_bus "$1/runtime/bus" "$1/bus.log"
  export XDG_RUNTIME_DIR=$1/runtime WAYLAND_DISPLAY=wayland-0
  # A Wayland desktop's names, with Qt programs sent to Wayland and an input
  # method (both reach the session: the compositor and the bus).
  export XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=GNOME DESKTOP_SESSION=gnome
  export QT_QPA_PLATFORM=wayland QT_IM_MODULE=ibus XMODIFIERS=@im=ibus GTK_IM_MODULE=ibus
  echo "the person's desktop: DISPLAY=$DISPLAY, WAYLAND_DISPLAY=$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY," \
    "DBUS_SESSION_BUS_ADDRESS=$DBUS_SESSION_BUS_ADDRESS"
}

person_desktop_untouched() {
  local folder=$person_desktop_folder reached=0
  if grep -q 'connected from' "$folder/display.log"; then
    echo "clients of the person's display $DISPLAY:"
    grep 'connected from' "$folder/display.log" | sed 's/^/    /'
    reached=1
  fi
  if [ -s "$folder/wayland.log" ]; then
    echo "clients of the person's Wayland socket:"
    sed 's/^/    /' "$folder/wayland.log"
    reached=1
  fi
  if grep -q 'member=Hello' "$folder/bus.log"; then
    echo "clients of the person's session bus:"
    grep -A3 'member=Hello' "$folder/bus.log" | sed 's/^/    /'
    reached=1
  fi
  [ "$reached" -eq 0 ] && echo "nothing reached the person's display, Wayland socket or session bus"
  return "$reached"
}

stop_person_desktop() {
  local pid
  for pid in "${person_desktop_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${person_desktop_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  person_desktop_pids=()
}
