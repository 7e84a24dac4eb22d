"""Checks a QC report: strict HTML5, self-contained, every embedded picture decodes.

usage: check_report.py REPORT.html [--pdf=REPORT.pdf] LABEL...

Every LABEL (a setting's name) must appear in a table heading of the report. With --pdf, the
report as printed: every table heading's text must be in the PDF's text (pdftotext) as
often as the report's text holds it, so that no column is cut off at the page's edge.
Prints what is wrong and exits 1; exits 0 when all holds.
"""
import base64
import re
import struct
import subprocess
import sys
import zlib

import html5lib

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def png_problem(data):
    """None when data is a whole PNG whose image data inflates to its declared size."""
    if not data.startswith(PNG_SIGNATURE):
        return "no PNG signature"
    pos, idat, width, height, depth, colour = 8, b"", 0, 0, 0, 0
    while pos < len(data):
        if pos + 8 > len(data):
            return "chunk header cut"
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        crc = data[pos + 8 + length:pos + 12 + length]
        if len(body) != length or len(crc) != 4:
            return "chunk %r cut" % kind
        if zlib.crc32(kind + body) != struct.unpack(">I", crc)[0]:
            return "chunk %r has a bad CRC" % kind
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
        pos += 12 + length
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}.get(colour)
    if not (width and height and channels):
        return "no usable IHDR"
    expected = height * (1 + (width * channels * depth + 7) // 8)
    raw = zlib.decompress(idat)
    return None if len(raw) == expected else "image data holds %d bytes for %d" % (len(raw), expected)


def squeezed(text):
    return re.sub(r"\s+", "", text)


def print_problems(document, pdf):
    """What of the report's table headings the printed PDF lacks."""
    printed = squeezed(subprocess.run(["pdftotext", "-enc", "UTF-8", pdf, "-"], check=True,
                                      capture_output=True).stdout.decode("utf-8"))
    body = document.find("body")
    shown = squeezed("".join(body.itertext())) if body is not None else ""
    problems = []
    for heading in sorted({squeezed("".join(th.itertext())) for th in document.iter("th")} - {""}):
        wanted, found = shown.count(heading), printed.count(heading)
        if found < wanted:
            problems.append("printed: heading %s shows %d of %d times" % (heading, found, wanted))
    return problems


def main():
    path = sys.argv[1]
    pdfs = [a[len("--pdf="):] for a in sys.argv[2:] if a.startswith("--pdf=")]
    labels = [a for a in sys.argv[2:] if not a.startswith("--pdf=")]
    problems = []
    with open(path, "rb") as f:
        raw = f.read()
    parser = html5lib.HTMLParser(strict=True, namespaceHTMLElements=False)
    try:
        document = parser.parse(raw)
    except Exception as error:  # a parse error is the finding
        print("not strict HTML5: %s" % error)
        return 1
    pictures = 0
    for element in document.iter():
        for attribute in ("src", "href"):
            value = element.get(attribute)
            if value is None:
                continue
            if not value.startswith("data:"):
                problems.append("%s refers outside the file: %s" % (element.tag, value[:80]))
                continue
            header, _, payload = value.partition(",")
            if header != "data:image/png;base64":
                problems.append("embedded %s" % header)
                continue
            problem = png_problem(base64.b64decode(payload, validate=True))
            pictures += 1
            if problem:
                problems.append("picture %d: %s" % (pictures, problem))
        if element.tag in ("script", "link", "iframe", "object"):
            problems.append("a %s element" % element.tag)
    if pictures == 0:
        problems.append("no picture")
    headings = {"".join(th.itertext()).strip() for th in document.iter("th")}
    for label in labels:
        if label not in headings:
            problems.append("setting %s is not named" % label)
    for pdf in pdfs:
        problems.extend(print_problems(document, pdf))
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
