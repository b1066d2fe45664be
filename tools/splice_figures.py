"""Puts a fresh report into a document in place of the last one: what lies
between the two marker lines `<!-- figures: NAME -->` and `<!-- end of figures: NAME -->`.

    /usr/bin/python3 tools/splice_figures.py DOCUMENT NAME REPORT
"""
import sys


def splice(document, name, report):
    start, end = "<!-- figures: %s -->\n" % name, "<!-- end of figures: %s -->\n" % name
    with open(document, encoding="utf-8") as text:
        content = text.read()
    if content.count(start) != 1 or content.count(end) != 1 or content.index(start) > content.index(end):
        raise SystemExit("tessel: %s has no one place marked for the figures of %s" % (document, name))
    with open(report, encoding="utf-8") as fresh:
        figures = fresh.read()
    before, rest = content.split(start)
    _, after = rest.split(end)
    with open(document, "w", encoding="utf-8") as text:
        text.write(before + start + figures.rstrip("\n") + "\n" + end + after)


if __name__ == "__main__":
    splice(*sys.argv[1:4])
