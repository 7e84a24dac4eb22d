#!/usr/bin/env bash
# The main job on the bundled demo field; the methods run on a scratch copy so demo/field stays as committed.
set -euo pipefail
CURVESTD=$1
ROOT=$(cd "$(dirname "$0")/.." && pwd)
"$CURVESTD" info "$ROOT/demo/field"
