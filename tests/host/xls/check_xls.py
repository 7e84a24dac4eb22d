"""Checks an .xls table export against the table it was made from.

usage: check_xls.py WORKBOOK.xls EXPECTED.json

EXPECTED.json: {"name": str, "columns": [str], "rows": [[cell]], "min_stats": {stat: n}}
where a cell is null, {"text": str} or {"number": float or "inf"/"-inf"/"nan"}; a workbook of
several sheets is {"sheets": [{"name", "columns", "rows"}, ...], "min_stats": ...}, one defined
name per sheet over its table.

Three gates, any failure exits 1 with the reasons:
1. xlrd reads the file with formatting and logging on, and logs no warning;
2. the content (sheet name, header, every cell's type and value, the defined name and its
   range) matches the table in its stored form: the empty text and NULL give no cell, a
   number is stored as "%.4f" prints it, a non-finite number gives no cell;
3. a structural lint of the Workbook stream (record lengths, substreams, sheet offset,
   SST with its CONTINUE split rules, EXTSST, DIMENSIONS, ROW extents, XF indexes).
"""
import io
import json
import math
import struct
import sys

import xlrd
from xlrd import compdoc

MAX_RECORD_DATA = 8224
BOF, EOF, BOUNDSHEET, XF = 0x0809, 0x000A, 0x0085, 0x00E0
SST, CONTINUE, EXTSST = 0x00FC, 0x003C, 0x00FF
DIMENSIONS, ROW, LABELSST, NUMBER = 0x0200, 0x0208, 0x00FD, 0x0203
CELL_RECORDS = {LABELSST, NUMBER, 0x0201, 0x027E, 0x00BD, 0x00BE, 0x0006, 0x0204, 0x0205}


class Failures(list):
    def check(self, condition, message):
        if not condition:
            self.append(message)
        return condition


def stored_form(cell):
    """The value the workbook should hold for an expected cell: None for no cell."""
    if cell is None:
        return None
    if "text" in cell:
        return ("text", cell["text"]) if cell["text"] != "" else None
    value = float(cell["number"])
    if not math.isfinite(value):
        return None
    return ("number", float("%.4f" % value) + 0.0)


def check_with_xlrd(path, expected, failures):
    log = io.StringIO()
    try:
        book = xlrd.open_workbook(path, logfile=log, verbosity=1, formatting_info=True)
    except Exception as error:  # any reader failure is a finding, not a crash of the checker
        failures.append("xlrd cannot open the file: %r" % error)
        return
    for line in log.getvalue().splitlines():
        if any(mark in line.upper() for mark in ("WARNING", "ERROR", "***")):
            failures.append("xlrd log: " + line)

    tables = expected.get("sheets", [expected])
    if not failures.check(book.sheet_names() == [t["name"] for t in tables],
                          "sheet names %r" % book.sheet_names()):
        return
    for index, table in enumerate(tables):
        check_sheet(book, book.sheet_by_index(index), table, failures)
    names = book.name_obj_list
    if failures.check(len(names) == len(tables), "defined names %r" % [n.name for n in names]):
        for name, table in zip(names, tables):
            check_name(name, table, failures)


def check_sheet(book, sheet, expected, failures):
    rows = [[{"text": name} for name in expected["columns"]]] + expected["rows"]
    ncols = len(expected["columns"])
    mismatches = []
    for r, row in enumerate(rows):
        for c in range(ncols):
            want = stored_form(row[c] if c < len(row) else None)
            present = r < sheet.nrows and c < sheet.row_len(r)
            cell = sheet.cell(r, c) if present else None
            if want is None:
                if cell is not None and cell.ctype != xlrd.XL_CELL_EMPTY:
                    mismatches.append((r, c, "empty", cell))
            elif want[0] == "text":
                if cell is None or cell.ctype != xlrd.XL_CELL_TEXT or cell.value != want[1]:
                    mismatches.append((r, c, want, cell))
                elif not book.xf_list[cell.xf_index].lotus_123_prefix:
                    mismatches.append((r, c, "text without quote prefix", cell))
            else:
                if (cell is None or cell.ctype != xlrd.XL_CELL_NUMBER or cell.value != want[1]
                        or math.copysign(1, cell.value) != math.copysign(1, want[1])):
                    mismatches.append((r, c, want, cell))
    where = expected["name"]
    failures.check(not mismatches, "%s: %d cells differ, first ones: %r" % (where, len(mismatches), mismatches[:5]))
    failures.check(sheet.ncols <= ncols, "%s: sheet has %d columns" % (where, sheet.ncols))
    failures.check(sheet.nrows <= len(rows), "%s: sheet has %d rows" % (where, sheet.nrows))


def check_name(name, expected, failures):
    rows = len(expected["rows"]) + 1
    ncols = len(expected["columns"])
    failures.check(name.name == expected["name"], "defined name %r" % name.name)
    failures.check(name.scope == -1, "defined name scope %r, not the workbook" % name.scope)
    try:
        area = name.area2d(clipped=False)
        failures.check(area[0].name == expected["name"] and area[1:] == (0, rows, 0, ncols),
                       "defined name covers %r" % (area[1:],))
    except xlrd.XLRDError as error:
        failures.append("defined name is not one area: %s" % error)


def records(stream, failures):
    pos = 0
    while pos < len(stream):
        if not failures.check(pos + 4 <= len(stream), "record header cut at %d" % pos):
            return
        rid, length = struct.unpack_from("<HH", stream, pos)
        failures.check(length <= MAX_RECORD_DATA, "record 0x%04X at %d has %d bytes" % (rid, pos, length))
        if not failures.check(pos + 4 + length <= len(stream), "record 0x%04X at %d overruns" % (rid, pos)):
            return
        yield pos, rid, stream[pos + 4:pos + 4 + length]
        pos += 4 + length


class SstWalk:
    """Reads the SST parts as a strict reader would and counts how the strings were split."""

    def __init__(self, parts, failures):
        self.parts, self.failures = parts, failures
        self.strings, self.starts = [], []
        self.spanning = self.moved_headers = 0
        self.walk()

    def walk(self):
        fail = self.failures.check
        total, unique = struct.unpack_from("<II", self.parts[0][1], 0)
        self.total, self.unique = total, unique
        part, pos = 0, 8
        for index in range(unique):
            data = self.parts[part][1]
            if pos == len(data) and part + 1 < len(self.parts):
                part, pos, data = part + 1, 0, self.parts[part + 1][1]
                self.moved_headers += 1
            if not fail(pos + 3 <= len(data), "string %d: header split over records" % index):
                return
            self.starts.append((part, pos))
            cch, flags = struct.unpack_from("<HB", data, pos)
            fail(flags in (0, 1), "string %d: flags 0x%02X" % (index, flags))
            pos += 3
            width = 2 if flags & 1 else 1
            if cch and not fail(pos + width <= len(data), "string %d: header without its first character" % index):
                return
            units, pieces = 0, 0
            while True:
                take = min((len(data) - pos) // width, cch - units)
                raw = data[pos:pos + take * width]
                pos += take * width
                units += take
                if width == 2:
                    fail(len(raw) % 2 == 0, "string %d: odd UTF-16 piece" % index)
                    if units < cch and take and 0xD800 <= struct.unpack_from("<H", raw, len(raw) - 2)[0] <= 0xDBFF:
                        self.failures.append("string %d: surrogate pair split over records" % index)
                self.pieces_append(index, raw, width, pieces)
                pieces += 1
                if units == cch:
                    break
                if not fail(part + 1 < len(self.parts), "string %d: characters missing at the end" % index):
                    return
                fail(pos == len(data), "string %d: unread bytes before the CONTINUE" % index)
                part, pos, data = part + 1, 0, self.parts[part + 1][1]
                fail(len(data) > 0 and data[0] in (0, 1), "string %d: CONTINUE lacks the fHighByte byte" % index)
                width = 2 if data[0] & 1 else 1
                pos = 1
            if pieces > 1:
                self.spanning += 1
        fail(part == len(self.parts) - 1 and pos == len(self.parts[part][1]),
             "bytes after the last string of the SST")

    def pieces_append(self, index, raw, width, piece):
        # surrogatepass: a pair split over records is reported above, not a crash here
        text = raw.decode("utf-16-le" if width == 2 else "latin-1", errors="surrogatepass")
        if piece == 0:
            self.strings.append(text)
        else:
            self.strings[index] += text


def lint(path, failures):
    with open(path, "rb") as handle:
        log = io.StringIO()
        doc = compdoc.CompDoc(handle.read(), logfile=log)
    failures.check("WARNING" not in log.getvalue().upper(), "compound file: " + log.getvalue())
    entries = [d.name for d in doc.dirlist if d.etype == 2]
    failures.check(entries == ["Workbook"], "streams %r" % entries)
    stream = doc.get_named_stream("Workbook")
    stats = {}
    if not failures.check(stream is not None, "no Workbook stream"):
        return stats
    all_records = list(records(stream, failures))

    substreams, current = [], None
    for pos, rid, data in all_records:
        if rid == BOF:
            failures.check(current is None, "BOF at %d inside a substream" % pos)
            current = {"pos": pos, "type": struct.unpack_from("<H", data, 2)[0], "records": []}
        elif current is None:
            failures.append("record 0x%04X at %d outside a substream" % (rid, pos))
        elif rid == EOF:
            substreams.append(current)
            current = None
        else:
            current["records"].append((pos, rid, data))
    failures.check(current is None, "substream without EOF")
    types = [s["type"] for s in substreams]
    if not failures.check(len(types) >= 2 and types[0] == 0x0005 and all(t == 0x0010 for t in types[1:]),
                          "substreams %r" % types):
        return stats
    globals_ = substreams[0]["records"]
    sheets = [s["records"] for s in substreams[1:]]

    offsets = [struct.unpack_from("<I", d, 0)[0] for _, rid, d in globals_ if rid == BOUNDSHEET]
    starts = [s["pos"] for s in substreams[1:]]
    failures.check(offsets == starts, "BOUNDSHEET offsets %r, sheet BOFs at %r" % (offsets, starts))
    xf_count = sum(1 for _, rid, _ in globals_ if rid == XF)
    failures.check(xf_count >= 16, "%d XF records" % xf_count)

    sst_parts = []
    for i, (pos, rid, data) in enumerate(globals_):
        if rid == SST:
            sst_parts.append((pos, data))
            for pos2, rid2, data2 in globals_[i + 1:]:
                if rid2 != CONTINUE:
                    break
                sst_parts.append((pos2, data2))
    if not failures.check(sst_parts, "no SST"):
        return stats
    walk = SstWalk(sst_parts, failures)
    failures.check(len(set(walk.strings)) == len(walk.strings), "the SST holds a string twice")
    stats.update(sst_records=len(sst_parts), spanning=walk.spanning, moved_headers=walk.moved_headers,
                 short_records=sum(1 for _, d in sst_parts[:-1] if len(d) < MAX_RECORD_DATA))

    ext = [d for _, rid, d in globals_ if rid == EXTSST]
    if failures.check(len(ext) == 1, "%d EXTSST records" % len(ext)):
        dsst = struct.unpack_from("<H", ext[0], 0)[0]
        want = [(sst_parts[p][0] + 4 + o, 4 + o) for p, o in walk.starts[::max(dsst, 1)]]
        got = [struct.unpack_from("<IH", ext[0], 2 + 8 * i) for i in range((len(ext[0]) - 2) // 8)]
        failures.check(got == want, "EXTSST buckets %r, strings start at %r" % (got[:3], want[:3]))

    labels = 0
    for sheet in sheets:
        cells, row_extents = [], {}
        for pos, rid, data in sheet:
            if rid in CELL_RECORDS:
                r, c, xf = struct.unpack_from("<HHH", data, 0)
                cells.append((r, c))
                failures.check(xf < xf_count, "cell %d,%d uses XF %d" % (r, c, xf))
                if rid == LABELSST:
                    isst = struct.unpack_from("<I", data, 6)[0]
                    failures.check(isst < walk.unique, "cell %d,%d uses string %d" % (r, c, isst))
            elif rid == ROW:
                r, first, last = struct.unpack_from("<HHH", data, 0)
                row_extents[r] = (first, last)
        dims = [struct.unpack_from("<IIHH", d, 0) for _, rid, d in sheet if rid == DIMENSIONS]
        if cells and failures.check(len(dims) == 1, "%d DIMENSIONS records" % len(dims)):
            rows_ = [r for r, _ in cells]
            cols = [c for _, c in cells]
            extent = (min(rows_), max(rows_) + 1, min(cols), max(cols) + 1)
            failures.check(dims[0] == extent, "DIMENSIONS %r, cells cover %r" % (dims[0], extent))
        by_row = {}
        for r, c in cells:
            by_row.setdefault(r, []).append(c)
        want_extents = {r: (min(cs), max(cs) + 1) for r, cs in by_row.items()}
        failures.check(row_extents == want_extents, "ROW records differ from the cells")
        labels += sum(1 for _, rid, _ in sheet if rid == LABELSST)
    failures.check(walk.total == labels, "SST counts %d uses, the sheets have %d LABELSST" % (walk.total, labels))
    return stats


def main():
    path, expected_path = sys.argv[1], sys.argv[2]
    with open(expected_path, encoding="utf-8") as handle:
        expected = json.load(handle)
    failures = Failures()
    check_with_xlrd(path, expected, failures)
    stats = lint(path, failures)
    for stat, minimum in expected.get("min_stats", {}).items():
        failures.check(stats.get(stat, 0) >= minimum,
                       "%s is %d, the table was made to reach %d" % (stat, stats.get(stat, 0), minimum))
    print("stats: %r" % stats)
    for failure in failures:
        print("FAIL: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
