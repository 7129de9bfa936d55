#!/usr/bin/env bash
# Plays a road of the game headless: starts the local game server on a free loopback port
# with a fresh state directory, runs the host on autoplay against it, prints the road as it
# plays and then what the server received, stops the server and exits with the host's status.
#
#   tools/road.sh BUILD_DIR [--road main|update] [host options...]
#
#   main         attention -> title (account token seeded) -> version check -> web hub home
#                page -> "native" result command -> result scene -> the page the reply
#                names -> web hub (the default)
#   update       the version check answers 999996: the title shows the store alert
#
# Host options go on to the host (--fast runs without waiting between frames). ROAD_KEEP=1
# keeps the run's directory (server state, request log, the host's data directory).
set -euo pipefail

BUILD=${1:?usage: tools/road.sh BUILD_DIR [--road main|update] [host options...]}
shift
ROOT=$(cd "$(dirname "$0")/.." && pwd)
case "$BUILD" in /*) ;; *) BUILD="$ROOT/$BUILD" ;; esac
SERVER="$BUILD/tools/devserver/devserver"
HOST="$BUILD/tools/host/host"

ROAD=main
if [ "${1:-}" = "--road" ]; then
  ROAD=${2:?--road needs main or update}
  shift 2
fi

SCRIPT_ARGS=()
case "$ROAD" in
  main)
    EXPECT=(--expect-scenes 1,2,3,18,3 --expect-requests ver/cf,result/quest/1 --expect-end-page mypage/index)
    ;;
  update)
    SCRIPT_ARGS=(--script "$ROOT/tools/devserver/scripts/update.json")
    EXPECT=(--expect-scenes 1,2 --expect-requests ver/cf --expect-end-alert store)
    ;;
  *)
    echo "road.sh: unknown road $ROAD (main or update)" >&2
    exit 2
    ;;
esac

for program in "$SERVER" "$HOST"; do
  if [ ! -x "$program" ]; then
    echo "road.sh: $program is missing; build first (cmake --build $BUILD)" >&2
    exit 2
  fi
done

WORK=$(mktemp -d "${TMPDIR:-/tmp}/road.XXXXXX")
SERVER_PID=
cleanup() {
  if [ -n "$SERVER_PID" ] && kill -0 "$SERVER_PID" 2>/dev/null; then
    kill "$SERVER_PID" 2>/dev/null || true
    wait "$SERVER_PID" 2>/dev/null || true
  fi
  if [ "${ROAD_KEEP:-0}" = 1 ]; then
    echo "road.sh: kept $WORK" >&2
  else
    rm -rf "$WORK"
  fi
}
trap cleanup EXIT

mkdir -p "$WORK/state" "$WORK/data"
"$SERVER" --state "$WORK/state" --log "$WORK/requests.log" "${SCRIPT_ARGS[@]}" >"$WORK/server.out" 2>&1 &
SERVER_PID=$!
for _ in $(seq 1 200); do
  if grep -q '^listening ' "$WORK/server.out" 2>/dev/null; then break; fi
  if ! kill -0 "$SERVER_PID" 2>/dev/null; then break; fi
  sleep 0.05
done
if ! grep -q '^listening ' "$WORK/server.out" 2>/dev/null; then
  echo "road.sh: the local game server did not start:" >&2
  cat "$WORK/server.out" >&2
  exit 2
fi
ADDRESS=$(sed -n 's/^listening //p' "$WORK/server.out" | head -1)
(umask 077 && "$SERVER" --print-token road >"$WORK/token")

echo "== road $ROAD: local game server on $ADDRESS"
set +e
"$HOST" --server "http://$ADDRESS/" --data "$WORK/data" --autoplay --token-file "$WORK/token" "${EXPECT[@]}" "$@"
STATUS=$?
set -e
echo "== the server received"
cat "$WORK/requests.log"
exit $STATUS
