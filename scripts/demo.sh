#!/usr/bin/env bash
# The main job on the bundled demo field; the methods run on a scratch copy so demo/field stays as committed.
set -euo pipefail
CURVESTD=$1
ROOT=$(cd "$(dirname "$0")/.." && pwd)
"$CURVESTD" info "$ROOT/demo/field"

# Histogram and mean-variance standardization of GR over the marker shale, key well W1.
SCRATCH=$(mktemp -d "${TMPDIR:-/tmp}/curvestd-demo.XXXXXX")
cp -r "$ROOT/demo/field" "$SCRATCH/field"
METHOD_OPTIONS=(--curve GR --grade 1 --thick 标准层 18 --key W1)
echo
echo "== curvestd histogram (直方图法) =="
"$CURVESTD" histogram "$SCRATCH/field" "${METHOD_OPTIONS[@]}" --result GR_直方图 --chart "$SCRATCH/histogram.png"
echo
echo "== curvestd meanvar (均值方差法) =="
"$CURVESTD" meanvar "$SCRATCH/field" "${METHOD_OPTIONS[@]}" --result GR_均值方差 --chart "$SCRATCH/meanvar.png"
echo
echo "Results in $SCRATCH:"
echo "  field/logs/*.las  curves GR_直方图 and GR_均值方差 in every well"
echo "  histogram.png, meanvar.png  the charts"
