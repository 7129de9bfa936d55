#!/usr/bin/env bash
# Builds and runs every test: normal (build/), release configuration (build-release/), ASan+UBSan (build-asan/).
set -euo pipefail
cd "$(dirname "$0")"
./tools/setup-deps.sh
jobs=$(nproc)
status=0
# With ccache the release build reuses from build/ every object that VQ_DEV_TOOLS does not change.
launcher=()
if command -v ccache >/dev/null 2>&1; then
  export CCACHE_NOHASHDIR=true
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
# A test that fails is run again, up to three times in all: a few scene tests depend on whether the
# HTTP worker answers inside the sending frame, which a loaded machine can change. ctest still prints
# every failed try, so a flaky test stays visible; a broken one fails all three.
run_suite() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "${launcher[@]}" "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  if ! ctest --test-dir "$dir" -j "$jobs" --output-on-failure --timeout 300 --repeat until-pass:3; then
    status=1
  fi
}
echo "== normal build =="
run_suite build -DCMAKE_BUILD_TYPE=RelWithDebInfo
echo "== release build (no developer tools) =="
run_suite build-release -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVQ_DEV_TOOLS=OFF
echo "== sanitizer build =="
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
run_suite build-asan -DCMAKE_BUILD_TYPE=Debug -DVQ_SANITIZE=ON
echo "== fuzz targets (brief) =="
if command -v clang++ >/dev/null 2>&1; then
  unset ASAN_OPTIONS
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVQ_FUZZ=ON >/dev/null
  cmake --build build-fuzz -j "$jobs" --target fuzz_base64 fuzz_uri fuzz_battle_intake fuzz_unzip fuzz_direction_file fuzz_json
  for f in base64 uri battle_intake unzip direction_file json; do
    mkdir -p build-fuzz/corpus-$f
    if ! build-fuzz/tools/fuzz/fuzz_$f -max_total_time=10 -print_final_stats=0 build-fuzz/corpus-$f >build-fuzz/fuzz_$f.log 2>&1; then
      echo "fuzz_$f failed:"; tail -30 build-fuzz/fuzz_$f.log; status=1
    else
      echo "fuzz_$f: $(grep -c . build-fuzz/fuzz_$f.log) log lines, no crash"
    fi
  done
else
  echo "clang++ not found; fuzz targets skipped"
fi
exit $status
