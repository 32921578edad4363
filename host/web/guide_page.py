#!/usr/bin/env python3
"""The guide (docs/guide.md) as a web page beside the editor's: guide.html, its pictures in
guide/ as the Markdown has them. Takes the Markdown the guide is written in: headings,
paragraphs, lists, pipe tables, pictures on lines of their own, `code`, **bold** and
[links](target). Headings get GitHub's anchors, so that the guide's own links work on
both. Standard library only.

    python3 guide_page.py docs/guide.md OUT.html
"""
import html
import os
import re
import sys


def anchor(title):
    text = re.sub(r"[^\w\- ]", "", title.lower())
    return text.replace(" ", "-")


def attribute(escaped):
    """Text escaped without its quotes, made fit for a quoted attribute."""
    return escaped.replace('"', "&quot;")


def inline(text):
    """One line's spans: code first (nothing inside it is markup), then the rest escaped."""
    out = []
    for i, part in enumerate(re.split(r"(`[^`]*`)", text)):
        if i % 2:
            out.append("<code>" + html.escape(part[1:-1]) + "</code>")
            continue
        part = html.escape(part, quote=False)
        part = re.sub(r"\*\*(.+?)\*\*", r"<strong>\1</strong>", part)
        part = re.sub(r"!\[([^\]]*)\]\(([^)\s]+)\)",
                      lambda m: '<img src="%s" alt="%s">' % (attribute(m.group(2)), attribute(m.group(1))), part)
        part = re.sub(r"\[([^\]]+)\]\(([^)\s]+)\)",
                      lambda m: '<a href="%s">%s</a>' % (attribute(m.group(2)), m.group(1)), part)
        out.append(part)
    return "".join(out)


def cells(line):
    return [c.strip() for c in line.strip().strip("|").split("|")]


def convert(markdown):
    lines = markdown.splitlines()
    body = []
    title = "Guide"
    i = 0
    while i < len(lines):
        line = lines[i]
        if not line.strip():
            i += 1
            continue
        heading = re.match(r"(#{1,6}) (.*)", line)
        if heading:
            level, text = len(heading.group(1)), heading.group(2).strip()
            if level == 1:
                title = text
            body.append('<h%d id="%s">%s</h%d>' % (level, anchor(text), inline(text), level))
            i += 1
            continue
        picture = re.fullmatch(r"!\[([^\]]*)\]\(([^)\s]+)\)", line.strip())
        if picture:
            alt, src = picture.groups()
            body.append('<figure><img src="%s" alt="%s"><figcaption>%s</figcaption></figure>'
                        % (html.escape(src), html.escape(alt), inline(alt)))
            i += 1
            continue
        if line.startswith("|") and i + 1 < len(lines) and re.fullmatch(r"\|[-| :]+\|", lines[i + 1].strip()):
            rows = ["<table>", "<thead><tr>" + "".join("<th>%s</th>" % inline(c) for c in cells(line)) + "</tr></thead>",
                    "<tbody>"]
            i += 2
            while i < len(lines) and lines[i].startswith("|"):
                rows.append("<tr>" + "".join("<td>%s</td>" % inline(c) for c in cells(lines[i])) + "</tr>")
                i += 1
            body.append("\n".join(rows + ["</tbody>", "</table>"]))
            continue
        item = re.match(r"(- |\d+\. )", line)
        if item:
            tag = "ul" if item.group(1) == "- " else "ol"
            items = []
            while i < len(lines) and re.match(r"(- |\d+\. )", lines[i]):
                text = re.sub(r"^(- |\d+\. )", "", lines[i])
                i += 1
                # Continuation lines are indented.
                while i < len(lines) and lines[i].startswith("  ") and lines[i].strip():
                    text += " " + lines[i].strip()
                    i += 1
                items.append("<li>%s</li>" % inline(text))
            body.append("<%s>\n%s\n</%s>" % (tag, "\n".join(items), tag))
            continue
        if line.startswith("    "):
            block = []
            while i < len(lines) and (lines[i].startswith("    ") or not lines[i].strip()):
                block.append(lines[i][4:])
                i += 1
            body.append("<pre>%s</pre>" % html.escape("\n".join(block).rstrip("\n")))
            continue
        paragraph = []
        while (i < len(lines) and lines[i].strip() and not re.match(r"(#{1,6} |- |\d+\. |\||!\[)", lines[i])):
            paragraph.append(lines[i].strip())
            i += 1
        if not paragraph:  # a line that looked like a block and was none
            paragraph.append(lines[i].strip())
            i += 1
        body.append("<p>%s</p>" % inline(" ".join(paragraph)))
    return """<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>%s</title>
<style>
body { font-family: sans-serif; max-width: 52em; margin: 1em auto; padding: 0 1em; line-height: 1.4; }
img { max-width: 100%%; image-rendering: pixelated; border: 1px solid #888; }
figure { margin: 1em 0; }
figcaption { font-size: 0.9em; color: #444; }
table { border-collapse: collapse; margin: 1em 0; }
th, td { border: 1px solid #aaa; padding: 0.2em 0.5em; text-align: left; vertical-align: top; }
code { background: #eee; }
</style>
</head>
<body>
%s
</body>
</html>
""" % (html.escape(title), "\n".join(body))


def main(argv):
    if len(argv) != 3:
        sys.stderr.write("usage: guide_page.py GUIDE.md OUT.html\n")
        return 2
    try:
        with open(argv[1], encoding="utf-8") as f:
            page = convert(f.read())
        with open(argv[2] + ".part", "w", encoding="utf-8") as f:
            f.write(page)
        os.replace(argv[2] + ".part", argv[2])
    except OSError as e:
        sys.stderr.write("guide_page.py: %s\n" % e)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
