#!/usr/bin/env python3
"""The guide's web page (host/web/guide_page.py): a table of Markdown pieces and what
they become, then the guide itself: every picture it shows is on the page, every link
to a place in it lands on a heading, and the page's tags are balanced.

    python3 guide_page_test.py SOURCE_DIR
"""
import html.parser
import os
import re
import sys

failures = []


def check(what, ok):
    if not ok:
        failures.append(what)


class Tags(html.parser.HTMLParser):
    """The open tags' stack, the ids and the link targets of a page."""

    def __init__(self):
        super().__init__()
        self.stack, self.ids, self.hrefs, self.images, self.errors = [], set(), [], [], []

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        if "id" in attrs:
            self.ids.add(attrs["id"])
        if tag == "a":
            self.hrefs.append(attrs.get("href", ""))
        if tag == "img":
            self.images.append(attrs.get("src", ""))
        if tag not in ("img", "meta", "link", "br"):
            self.stack.append(tag)

    def handle_endtag(self, tag):
        if not self.stack or self.stack[-1] != tag:
            self.errors.append("</%s> closes %s" % (tag, self.stack[-1:] or "nothing"))
        else:
            self.stack.pop()


def parse(page):
    tags = Tags()
    tags.feed(page)
    return tags


def main(source):
    sys.path.insert(0, os.path.join(source, "host", "web"))
    import guide_page

    # Markdown, and a piece its page must hold.
    cases = [
        ("## Files: the selector", '<h2 id="files-the-selector">'),
        ("### Text and Ctrl-X", '<h3 id="text-and-ctrl-x">'),
        ("![A <list> & more](guide/a.png)",
         '<figure><img src="guide/a.png" alt="A &lt;list&gt; &amp; more"><figcaption>A &lt;list&gt; &amp; more</figcaption></figure>'),
        ("one `a <b>` and **bold** and [a link](#x)",
         '<p>one <code>a &lt;b&gt;</code> and <strong>bold</strong> and <a href="#x">a link</a></p>'),
        ("`**not bold**`", "<code>**not bold**</code>"),
        ("- one\n  more\n- two", "<ul>\n<li>one more</li>\n<li>two</li>\n</ul>"),
        ("1. one\n2. two", "<ol>\n<li>one</li>\n<li>two</li>\n</ol>"),
        ("| a | b |\n|---|---|\n| 1 | 2 |", "<thead><tr><th>a</th><th>b</th></tr></thead>"),
        ("    code <here>\n    more", "<pre>code &lt;here&gt;\nmore</pre>"),
        ('[x](a"b)', '<a href="a&quot;b">x</a>'),
        ("two\nlines", "<p>two lines</p>"),
    ]
    for markdown, want in cases:
        page = guide_page.convert(markdown)
        check("%r gives no %r:\n%s" % (markdown, want, page), want in page)
        check("%r: %s" % (markdown, parse(page).errors), not parse(page).errors)

    with open(os.path.join(source, "docs", "guide.md"), encoding="utf-8") as f:
        guide = f.read()
    page = guide_page.convert(guide)
    tags = parse(page)
    check("the guide's page: %s" % tags.errors, not tags.errors)
    check("the guide's page leaves %s open" % tags.stack, not tags.stack)
    shown = re.findall(r"!\[[^\]]*\]\((guide/[^)\s]+)\)", guide)
    check("the guide shows no picture", shown)
    check("the page's pictures %s, not the guide's %s" % (tags.images, shown), tags.images == shown)
    for picture in shown:
        check("%s is not in docs/" % picture, os.path.isfile(os.path.join(source, "docs", picture)))
    for href in tags.hrefs:
        if href.startswith("#"):
            check("the link %s lands on no heading" % href, href[1:] in tags.ids)

    for failure in failures:
        sys.stderr.write(failure + "\n")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
