"""Writes the web page's manual: data/manual.txt with the sections that
data/manual-web.txt has in its place (the sections on starting the game,
the options and the files, which differ in a page). A section is a title
line over a line of dashes, up to the next such title.

    python3 web_manual.py MANUAL WEB_SECTIONS OUTPUT"""

import re
import sys

TITLE = re.compile(r"^([A-Z][A-Z0-9 ,'-]*)\n-+\n", re.M)


def sections(text):
    """The text before the first section, then (title, text) pairs."""
    starts = [m.start() for m in TITLE.finditer(text)]
    head = text[:starts[0]] if starts else text
    parts = []
    for start, end in zip(starts, starts[1:] + [len(text)]):
        body = text[start:end]
        parts.append((TITLE.match(body).group(1), body))
    return head, parts


def main():
    manual, web, output = sys.argv[1:4]
    head, parts = sections(open(manual, encoding="utf-8").read())
    _, web_parts = sections(open(web, encoding="utf-8").read())
    replacements = dict(web_parts)
    # The web's options section takes the place of the command line's.
    renamed = {"COMMAND-LINE OPTIONS": "OPTIONS IN THE ADDRESS"}
    text = head.replace(
        "This manual covers how to play, every key at every prompt, the "
        "command-line\noptions, the scoring, the files the game keeps, and "
        "how to make your own\nquestions and screens.",
        "This manual covers how to play in a web page, every key at every "
        "prompt,\nthe options in the page's address, the scoring, the files "
        "the game keeps,\nand how to make your own questions and screens.")
    if text == head:
        sys.exit("web_manual.py: the manual's opening paragraph changed")
    missing = set(replacements) - {renamed.get(t, t) for t, _ in parts}
    if missing:
        sys.exit("web_manual.py: no section %s in the manual" %
                 ", ".join(sorted(missing)))
    for title, body in parts:
        title = renamed.get(title, title)
        body = replacements.get(title, body)
        if not body.endswith("\n\n\n"):
            body = body.rstrip("\n") + "\n\n\n"
        text += body
    with open(output, "w", encoding="utf-8") as out:
        out.write(text.rstrip("\n") + "\n")


if __name__ == "__main__":
    main()
