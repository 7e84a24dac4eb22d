#!/usr/bin/python3
"""The histogram standardization of a project folder, written the plain way: a small LAS
reader in Python, numpy for the numbers. It computes what `curvestd histogram PROJECT
--curve C --key K --grade G --layer L --yes` computes with the dialog's defaults (bounds
from the data, 10 intervals, the other wells corrected) and writes the same corrected
curve into every treated well's LAS file, each file replaced atomically.

usage: histogram_peer.py PROJECT CURVE KEY GRADE LAYER [RESULT]
Prints one line per well: name and correction (empty when none).
"""
import csv
import os
import sys

import numpy as np

MISSING_THRESHOLD = 1.7014117331926443e38
BINS = 10


# ---- the numbers as the dialog shows them and reads them back -------------------------

def round_decimals(x, d):
    p = 10.0 ** d
    e = int(x)  # toward zero
    h = 0.5 if x > 0 else -0.5
    k = int((x - e) * p + h)
    return e + k / p


def shown_value(x, d=6):
    """The number a cell showing x with d decimals reads back as."""
    x2 = x * x
    q = x2 * x2 * x2 if d == 6 else x ** d
    if abs(q) > 1073741823:
        return x
    r = round_decimals(x, d)
    return 0.0 if abs(r) < 10.0 ** -d else r


# ---- a plain LAS reader ------------------------------------------------------------------

class Las:
    def __init__(self, path):
        with open(path, 'r', encoding='utf-8', newline='') as f:
            text = f.read()
        self.path = path
        at = text.find('\n~A')
        self.header = text[:at + 1]
        data_start = text.index('\n', at + 1) + 1
        self.title = text[at + 1:data_start]
        self.curves = []
        self.null = None
        section = ''
        for line in self.header.splitlines():
            stripped = line.strip()
            if not stripped or stripped.startswith('#'):
                continue
            if stripped.startswith('~'):
                section = stripped[1:2].upper()
                continue
            head, _, _ = line.partition(':')
            mnemonic = head.split('.', 1)[0].strip()
            if section == 'C':
                self.curves.append(mnemonic)
            elif section == 'W' and mnemonic.upper() == 'NULL':
                self.null_text = head.split('.', 1)[1].split()[0]
                self.null = float(self.null_text)
        self.lines = text[data_start:].splitlines()
        table = np.array(' '.join(self.lines).split(), dtype=np.float64)
        table = table.reshape(-1, len(self.curves))
        self.depths = table[:, 0]
        self.columns = {}
        for c, name in enumerate(self.curves[1:], start=1):
            values = table[:, c].copy()
            if self.null is not None:
                values[values == self.null] = np.nan
            values[np.abs(values) > MISSING_THRESHOLD] = np.nan
            self.columns[name] = values

    def write_with(self, name, values):
        """The file again with one more curve (or that curve replaced), atomically."""
        if name in self.columns:
            raise SystemExit(self.path + ': replacing a curve is not done by this peer')
        null = self.null_text if self.null is not None else '-999.25'
        texts = [null if np.isnan(v) else repr(float(v)) for v in values]
        header = self._header_with(name)
        body = '\n'.join(line + ' ' + t for line, t in zip(self.lines, texts))
        temporary = os.path.join(os.path.dirname(self.path), '.' + os.path.basename(self.path) + '.peer')
        with open(temporary, 'w', encoding='utf-8', newline='') as f:
            f.write(header + self.title + body + '\n')
            f.flush()
            os.fsync(f.fileno())
        os.replace(temporary, self.path)

    def _header_with(self, name):
        lines = self.header.splitlines(keepends=True)
        last_curve = max(i for i, line in enumerate(lines) if line.strip() and not line.strip().startswith(('~', '#'))
                         and self._section_of(lines, i) == 'C')
        lines.insert(last_curve + 1, ' %s.   : \n' % name)
        return ''.join(lines)

    @staticmethod
    def _section_of(lines, i):
        for j in range(i, -1, -1):
            s = lines[j].strip()
            if s.startswith('~'):
                return s[1:2].upper()
        return ''


# ---- the project folder --------------------------------------------------------------------

def read_table(path):
    with open(path, encoding='utf-8-sig', newline='') as f:
        return list(csv.DictReader(f))


def open_project(folder, grade, layer):
    wells = [row['well'].strip() for row in read_table(os.path.join(folder, 'wells.csv'))]
    windows = {}
    for row in read_table(os.path.join(folder, 'tops.csv')):
        if row['grade'].strip() == grade and row['stratum'].strip() == layer and row['well'] not in windows:
            try:
                top, thickness = float(row['top']), float(row['thickness'])
                windows[row['well']] = (shown_value(top), shown_value(top + thickness))
            except ValueError:  # a pick without top or thickness: no window, no samples
                windows[row['well']] = (np.nan, np.nan)
    logs = {}
    for name in sorted(os.listdir(os.path.join(folder, 'logs'))):
        if name.lower().endswith('.las') and not name.startswith('.'):
            las = Las(os.path.join(folder, 'logs', name))
            logs[os.path.splitext(name)[0]] = las
    return wells, windows, logs


def window_values(las, curve, window):
    top, bottom = window
    values = las.columns[curve]
    mask = (las.depths >= top) & (las.depths <= bottom) & ~np.isnan(values)
    return values[mask]


def peak(samples, low, high):
    step = (high - low) / BINS
    counts = np.zeros(BINS, dtype=np.int64)
    for values in samples:
        inside = values[(values >= low) & (values <= high)]
        index = ((inside - low) / step).astype(np.int64)
        index = index[(index >= 0) & (index < BINS)]
        counts += np.bincount(index, minlength=BINS)
    if counts.sum() == 0:
        return None
    k = int(np.argmax(counts))
    return low + step / 2 + k * step


def main(argv):
    folder, curve, key, grade, layer = argv[1:6]
    result = argv[6] if len(argv) > 6 else curve + '_标准化'
    wells, windows, logs = open_project(folder, grade, layer)
    used = [w for w in wells if w in logs and w in windows and curve in logs[w].columns]
    samples = {w: window_values(logs[w], curve, windows[w]) for w in used}
    present = [s for s in samples.values() if s.size]
    low = shown_value(min(float(s.min()) for s in present))
    high = shown_value(max(float(s.max()) for s in present))
    key_peak = peak([samples[key]], low, high)
    for well in used:
        own = peak([samples[well]], low, high)
        correction = None if own is None or key_peak is None else shown_value(key_peak - own)
        print(well, '' if correction is None else repr(correction))
        las = logs[well]
        source = las.columns[curve]
        las.write_with(result, source + (0.0 if correction is None else correction))
    with open(os.path.join(folder, 'curve_types.csv'), 'w', encoding='utf-8') as f:
        f.write('name,f1,f2,f3,flag\n' + ''.join('%s,,,,1\n' % c for c in list(logs[used[0]].columns) + [result]))


if __name__ == '__main__':
    main(sys.argv)
