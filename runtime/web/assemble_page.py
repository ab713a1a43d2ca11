#!/usr/bin/env python3
"""Makes the page, same-height.html, from its shell and the program that
emscripten built: the WebAssembly packed with raw deflate, as base64 in a
data block, the script inline, and the content security policy that allows exactly that script
and that style by their hashes.

  assemble_page.py SHELL SCRIPT WASM OUT

The shell holds three marks: {{{ POLICY }}} in its policy's meta, {{{ PROGRAM }}}
in the data block and {{{ SCRIPT }}} in the script element. Everything is
written in a fixed order from the inputs alone, so two builds of the same
sources give the same bytes.
"""

import base64
import hashlib
import re
import sys
import zlib


def source_hash(text):
    """The policy's name for an inline script or style: its text's SHA-256."""
    digest = hashlib.sha256(text.encode("utf-8")).digest()
    return "'sha256-" + base64.b64encode(digest).decode("ascii") + "'"


def policy(script, styles):
    """Nothing may be fetched or submitted; the one script runs and compiles
    the WebAssembly; the page's own style block applies, and so do the places
    the script gives its elements through their style objects, which no
    policy governs. The page's icon is the empty data: URL, which keeps
    browsers from asking a host for one."""
    return "; ".join([
        "default-src 'none'",
        "img-src data:",
        "script-src " + source_hash(script) + " 'wasm-unsafe-eval'",
        "style-src " + " ".join(source_hash(style) for style in styles),
        "base-uri 'none'",
        "form-action 'none'",
    ])


def packed(wasm):
    """The WebAssembly as raw deflate, as the browser's DecompressionStream
    ("deflate-raw") unpacks it; zlib gives the same bytes for the same input."""
    packer = zlib.compressobj(9, zlib.DEFLATED, -15, 9)
    return packer.compress(wasm) + packer.flush()


def fill(shell, mark, text):
    if shell.count(mark) != 1:
        raise ValueError(f"the shell must hold {mark} once")
    return shell.replace(mark, text)


def assemble(shell, script, wasm):
    if "</script" in script.lower():
        raise ValueError("the script would end its element early")
    styles = re.findall(r"<style>(.*?)</style>", shell, re.S)
    page = fill(shell, "{{{ PROGRAM }}}", base64.b64encode(packed(wasm)).decode("ascii"))
    page = fill(page, "{{{ SCRIPT }}}", script)
    return fill(page, "{{{ POLICY }}}", policy(script, styles))


def main(argv):
    if len(argv) != 5:
        print(__doc__, file=sys.stderr)
        return 2
    shell_path, script_path, wasm_path, out_path = argv[1:]
    with open(shell_path, encoding="utf-8") as f:
        shell = f.read()
    with open(script_path, encoding="utf-8") as f:
        script = f.read().strip("\n")
    with open(wasm_path, "rb") as f:
        wasm = f.read()
    try:
        page = assemble(shell, script, wasm)
    except ValueError as error:
        print(f"assemble_page.py: {error}", file=sys.stderr)
        return 1
    with open(out_path, "w", encoding="utf-8", newline="\n") as f:
        f.write(page)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
