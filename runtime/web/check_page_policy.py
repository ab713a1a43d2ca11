#!/usr/bin/env python3
"""Checks that a built page keeps its own content security policy: every
script the browser would run and every style block is allowed by a hash in
the policy, the policy fetches nothing, and no markup needs what the policy
forbids (a style attribute or an event handler attribute, which only
'unsafe-inline' would allow). Run on every build of the page.

  check_page_policy.py PAGE
"""

import base64
import hashlib
import html
import re
import sys

# The types under which a script element is run; any other keeps data.
SCRIPT_TYPES = {"", "text/javascript", "module", "application/javascript"}


def source_hash(text):
    digest = hashlib.sha256(text.encode("utf-8")).digest()
    return "'sha256-" + base64.b64encode(digest).decode("ascii") + "'"


def directives(page):
    found = re.findall(r'<meta http-equiv="Content-Security-Policy" content="([^"]*)">', page)
    if len(found) != 1:
        raise ValueError(f"the page has {len(found)} policies in a meta, not one")
    policy = {}
    for directive in html.unescape(found[0]).split(";"):
        name, *values = directive.split()
        policy[name] = values
    return policy


def problems(page):
    try:
        policy = directives(page)
    except ValueError as error:
        return [str(error)]
    found = []
    if policy.get("default-src") != ["'none'"]:
        found.append("default-src is not 'none'")
    scripts = re.findall(r"<script([^>]*)>(.*?)</script>", page, re.S)
    for attributes, text in scripts:
        kind = re.search(r'\btype="([^"]*)"', attributes)
        if "src=" in attributes:
            found.append("a script is loaded from elsewhere")
        elif (kind.group(1) if kind else "") in SCRIPT_TYPES and \
                source_hash(text) not in policy.get("script-src", []):
            found.append(f"a script of {len(text)} characters is not allowed by its hash")
    for text in re.findall(r"<style>(.*?)</style>", page, re.S):
        if source_hash(text) not in policy.get("style-src", []):
            found.append(f"a style block of {len(text)} characters is not allowed by its hash")
    markup = re.sub(r"<(script|style)[^>]*>.*?</\1>", "", page, flags=re.S)
    if re.search(r"<[^>]*\s(style|on[a-z]+)=", markup):
        found.append("the markup has a style or event handler attribute")
    return found


def main(argv):
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    with open(argv[1], encoding="utf-8") as f:
        found = problems(f.read())
    for problem in found:
        print(f"{argv[1]}: {problem}", file=sys.stderr)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
