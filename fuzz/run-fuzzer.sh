#!/usr/bin/env bash
# fuzz/run-fuzzer.sh las|csv BUILD_DIR [SECONDS [LIBFUZZER OPTIONS...]] — runs one parser fuzzer, seeded from
# tests/data, one job at a time. The corpus grows in BUILD_DIR/fuzz-corpus/<parser>;
# inputs that break a property land in BUILD_DIR/fuzz-artifacts/<parser>/, to be named
# after their fault and moved to tests/data/fuzz-found/ once fixed.
set -euo pipefail
parser=$1
build=$(cd "$2" && pwd)
seconds=${3:-600}
shift $(($# < 3 ? $# : 3))
root=$(cd "$(dirname "$0")/.." && pwd)
case $parser in
  las) pattern='*.las' ;;
  csv) pattern='*.csv' ;;
  *) echo "usage: $0 las|csv BUILD_DIR [SECONDS]" >&2; exit 2 ;;
esac
corpus=$build/fuzz-corpus/$parser
seeds=$build/fuzz-seeds/$parser
artifacts=$build/fuzz-artifacts/$parser
logs=$build/fuzz-logs/$parser
mkdir -p "$corpus" "$seeds" "$artifacts" "$logs"
# Seeds named by their content, so that files of the same name in other folders all count.
while IFS= read -r -d '' file; do
  cp "$file" "$seeds/$(sha1sum < "$file" | cut -c1-16)"
done < <(find "$root/tests/data" -type f \( -iname "$pattern" -o -path '*/fuzz-found/*' \) -size -1024k -print0)
cd "$logs" # where the job writes its fuzz-0.log
exec "$build/bin/fuzz_${parser}_parser" -max_total_time="$seconds" -rss_limit_mb=2048 -max_len=65536 \
  "${@:--jobs=1}" -workers=1 -dict="$root/fuzz/$parser.dict" -artifact_prefix="$artifacts/" "$corpus" "$seeds"
