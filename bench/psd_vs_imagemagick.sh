#!/bin/sh
# Our PSD writer and reader beside ImageMagick's on the same 20-layer 4096²
# page (see the top of psd_bench.cpp): their rows interleaved, five
# rounds, medians. usage: bench/psd_vs_imagemagick.sh [BUILD_FOLDER]
set -e
build=${1:-build}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$build/bench/make_page_document" "$dir/page.zri"
PSD_BENCH_PAGE="$dir/page.zri" "$build/bench/bench_psd_bench" --benchmark_filter='Page|Magick' \
  --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
