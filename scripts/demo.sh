#!/usr/bin/env bash
# The main job on the bundled demo field; the methods run on a scratch copy so demo/field stays as committed.
set -euo pipefail
CURVESTD=$1
ROOT=$(cd "$(dirname "$0")/.." && pwd)
"$CURVESTD" info "$ROOT/demo/field"

# The four standardizations of GR over the marker shale: histogram, mean-variance and
# two-point with key well W1, the trend surface over every well.
SCRATCH=$(mktemp -d "${TMPDIR:-/tmp}/curvestd-demo.XXXXXX")
cp -r "$ROOT/demo/field" "$SCRATCH/field"
LAYER_OPTIONS=(--curve GR --grade 1 --thick 标准层 18)
echo
echo "== curvestd histogram (直方图法) =="
# Bins 2 API wide over the marker shale's values, so the peaks are placed finely.
"$CURVESTD" histogram "$SCRATCH/field" "${LAYER_OPTIONS[@]}" --key W1 --result GR_直方图 --min 90 --max 140 --bins 25 \
  --xls "$SCRATCH/histogram.xls" --chart "$SCRATCH/histogram.png"
echo
echo "== curvestd meanvar (均值方差法) =="
"$CURVESTD" meanvar "$SCRATCH/field" "${LAYER_OPTIONS[@]}" --key W1 --result GR_均值方差 \
  --xls "$SCRATCH/meanvar.xls" --chart "$SCRATCH/meanvar.png"
echo
echo "== curvestd twopoint (两点法) =="
"$CURVESTD" twopoint "$SCRATCH/field" "${LAYER_OPTIONS[@]}" --key W1 --result GR_两点法 --low 5 --high 95 \
  --xls "$SCRATCH/twopoint.xls" --chart "$SCRATCH/twopoint.png"
echo
echo "== curvestd trend (趋势面法) =="
"$CURVESTD" trend "$SCRATCH/field" "${LAYER_OPTIONS[@]}" --feature mean --degree 1 --result GR_趋势面 \
  --xls "$SCRATCH/trend.xls" --chart "$SCRATCH/trend.bmp"
echo
echo "Results in $SCRATCH:"
echo "  field/logs/*.las  curves GR_直方图, GR_均值方差, GR_两点法 and GR_趋势面 in every well"
echo "  histogram.xls, meanvar.xls, twopoint.xls, trend.xls  the well tables (Excel 97-2003)"
echo "  histogram.png, meanvar.png, twopoint.png, trend.bmp  the charts and the trend map"
