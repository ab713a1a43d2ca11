"""A websocket client of the standard library alone, enough for a browser's
remote protocol on the loopback: text messages, masked as a client must mask
them, fragments joined, pings answered. No extension, no TLS."""

import base64
import hashlib
import os
import socket
import struct
from urllib.parse import urlsplit

from x_session import Failure

GUID = b"258EAFA5-E914-47DA-95CA-C5AB0DC85B11"
TEXT, BINARY, CLOSE, PING, PONG, CONTINUATION = 0x1, 0x2, 0x8, 0x9, 0xA, 0x0


class Closed(Failure):
    """The other end has closed the connection."""


class WebSocket:
    def __init__(self, url, timeout):
        parts = urlsplit(url)
        self._socket = socket.create_connection((parts.hostname, parts.port), timeout=timeout)
        self._socket.settimeout(None)  # a reader thread waits on it for as long as it lives
        self._buffer = b""
        key = base64.b64encode(os.urandom(16))
        path = parts.path or "/"
        self._socket.sendall(
            f"GET {path} HTTP/1.1\r\nHost: {parts.netloc}\r\nUpgrade: websocket\r\n"
            f"Connection: Upgrade\r\nSec-WebSocket-Key: {key.decode()}\r\n"
            f"Sec-WebSocket-Version: 13\r\n\r\n".encode())
        head = self._read_until(b"\r\n\r\n").decode(errors="replace")
        status = head.split("\r\n", 1)[0]
        if " 101 " not in status + " ":
            raise Failure(f"the websocket at {url} refused the upgrade: {status}")
        accept = base64.b64encode(hashlib.sha1(key + GUID).digest()).decode()
        answered = [line.split(":", 1)[1].strip() for line in head.split("\r\n")[1:]
                    if line.lower().startswith("sec-websocket-accept:")]
        if answered != [accept]:
            raise Failure(f"the websocket at {url} answered with a wrong accept key")

    def _read_exactly(self, count):
        while len(self._buffer) < count:
            chunk = self._socket.recv(1 << 16)
            if not chunk:
                raise Closed("the websocket closed")
            self._buffer += chunk
        data, self._buffer = self._buffer[:count], self._buffer[count:]
        return data

    def _read_until(self, end):
        while end not in self._buffer:
            chunk = self._socket.recv(1 << 16)
            if not chunk:
                raise Closed("the websocket closed during its handshake")
            self._buffer += chunk
        head, _, self._buffer = self._buffer.partition(end)
        return head

    def _send_frame(self, opcode, payload):
        mask = os.urandom(4)
        length = len(payload)
        if length < 126:
            header = struct.pack("!BB", 0x80 | opcode, 0x80 | length)
        elif length < 1 << 16:
            header = struct.pack("!BBH", 0x80 | opcode, 0x80 | 126, length)
        else:
            header = struct.pack("!BBQ", 0x80 | opcode, 0x80 | 127, length)
        self._socket.sendall(header + mask + _masked(payload, mask))

    def send(self, text):
        self._send_frame(TEXT, text.encode())

    def receive(self):
        """The next whole text message; raises Closed when the connection ends."""
        message = b""
        while True:
            first, second = self._read_exactly(2)
            opcode, final = first & 0x0F, first & 0x80
            length = second & 0x7F
            if length == 126:
                length = struct.unpack("!H", self._read_exactly(2))[0]
            elif length == 127:
                length = struct.unpack("!Q", self._read_exactly(8))[0]
            mask = self._read_exactly(4) if second & 0x80 else None
            payload = self._read_exactly(length)
            if mask:
                payload = _masked(payload, mask)
            if opcode == CLOSE:
                raise Closed("the websocket closed")
            if opcode == PING:
                self._send_frame(PONG, payload)
                continue
            if opcode in (TEXT, BINARY, CONTINUATION):
                message += payload
                if final:
                    return message.decode()

    def close(self):
        try:
            self._send_frame(CLOSE, b"")
        except OSError:
            pass
        try:
            self._socket.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass
        self._socket.close()


def _masked(data, mask):
    """The data XORed with the four bytes of the mask, repeated."""
    if not data:
        return data
    key = (mask * (len(data) // 4 + 1))[:len(data)]
    return (int.from_bytes(data, "big") ^ int.from_bytes(key, "big")).to_bytes(len(data), "big")
