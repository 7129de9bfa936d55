#!/usr/bin/env bash
# Plays a road of the game headless: starts the local game server on a free loopback port
# with a fresh state directory, runs the host on the road's file against it, prints the road
# as it plays and then what the server received, stops the server and exits with the host's
# status (0 as scripted, 1 not, 2 could not start).
#
#   tools/road.sh BUILD_DIR [--road NAME] [host options...]
#
# A road is tools/host/roads/NAME.txt, with the server's scripted answers from
# tools/devserver/scripts/NAME.json when there is one:
#   main         attention -> title (account token seeded) -> version check -> web hub home
#                page -> "native" result command -> result scene -> the page the reply
#                names -> web hub (the default)
#   fresh        (no account) registration, the version list, three archives (one refused
#                once for a hostile entry, one cut once), the version report, the web hub
#   maintenance  (account "quiet") the version check answers 999998 twice: the maintenance
#                screen's update button asks again until the web hub opens
#   update       the version check answers 999996: the title's store alert
#   badreply     the version check answers a body that is not Base64, then 0: the contact
#                alert is answered, the start pressed again, the main road follows
#   http500      the version check answers HTTP 500, then 0: the retry alert is answered
#   handover     the title menu's hand-over through its pages to "handover2/end"
#   relogin      the hand-over, then a home page whose relogin command reloads it by GET
#   features     (account "features") the opening, a three-unit gacha draw, a story talk,
#                two event recaps, an equipment crafting and refining, the beginner
#                missions, a unit fusion and evolution, each feature screen's page leading
#                to the next, then the native menu and its seven screens, back to the
#                home page
#   features-retry  the features road with the first draw's connection dropped: the retry
#                alert is answered and the draw sent again
#   commandtest  (account "devtools", development builds) the command test (31) from the
#                title with "def_battle_skip" on: the test command master fetched, the
#                test battle ended at once, the web hub
#   bosscases    (account "devtools", development builds) the boss case list (33) from the
#                title, its last row "Back to Title", the start to the web hub
#   devmenu      (account "devtools", development builds) the title's developer menu: the
#                debug switches ("def_battle_skip" on), back, the menu again, the command
#                test from the developer menu scene (27), ended at once, the web hub
#   devreset     (account "devtools", development builds) "Data Ver Reset" in the developer
#                menu scene, then the menu's "WEB View": the version check, the web hub
#   alldatareset (account "devtools", development builds) "All Data Reset": the cookies
#                deleted, back to a new title
#   viewer       (account "devtools", development builds) the character viewer (32): its
#                master fetched, the next id, back to the title, the start to the web hub
#   results      (account "veteran") a rich quest result ending on a sent friend request,
#                a versus result, a deep-dungeon result, back to the home page (--friend send)
#   battle       (account "fighter") the game's main road: the home page's battle link,
#                "battle/start" and "battle/onset", the battle scene played by the battle
#                autoplay to its clear, the result posted to "battleend/start", the quest
#                result and the home page again (--expect-battle clear, --max-frames 12000);
#                ./run.sh plays it by default
#   defeat       (account "fallen") a battle lost: the continue is given up, result 9 is
#                posted, the quest result and the home page (--expect-battle gameover)
#   giveup       (account "fighter") after the second action the battle is paused and given
#                up through the pause menu (--give-up-after 2): result 9 with no party HP
#   continue     (account "fallen") the lost battle's continue is bought ("vvv/con",
#                --continue heal), the party revives and loses again with no second offer
#   tuto         (account "novice") the tutorial battle: the home page's link, "battle/tutobattle",
#                scene 8 played step by step by the tutorial player (--tuto play, --battle-seed 1;
#                --tuto skip presses the skip-all button instead), the result posted to
#                "tuto/index/2", whose page ends the road
#
# Host options go on to the host (--fast runs without waiting between frames). ROAD_KEEP=1
# keeps the run's directory (server state, request log, the host's data directory).
set -euo pipefail

BUILD=${1:?usage: tools/road.sh BUILD_DIR [--road NAME] [host options...]}
shift
ROOT=$(cd "$(dirname "$0")/.." && pwd)
case "$BUILD" in /*) ;; *) BUILD="$ROOT/$BUILD" ;; esac
SERVER="$BUILD/tools/devserver/devserver"
HOST="$BUILD/tools/host/host"

ROADS="$ROOT/tools/host/roads"
ROAD=main
if [ "${1:-}" = "--road" ]; then
  ROAD=${2:?--road needs a road name}
  shift 2
fi

known_roads() { (cd "$ROADS" && ls -- *.txt | sed 's/\.txt$//' | paste -sd ' ' -); }
case "$ROAD" in
  *[!a-z0-9-]* | "") ROAD_FILE= ;;
  *) ROAD_FILE="$ROADS/$ROAD.txt" ;;
esac
if [ -z "$ROAD_FILE" ] || [ ! -f "$ROAD_FILE" ]; then
  echo "road.sh: unknown road $ROAD (one of: $(known_roads))" >&2
  exit 2
fi
SCRIPT_ARGS=()
if [ -f "$ROOT/tools/devserver/scripts/$ROAD.json" ]; then
  SCRIPT_ARGS=(--script "$ROOT/tools/devserver/scripts/$ROAD.json")
fi
# Each road plays the world account of its own; the token of that account is seeded.
case "$ROAD" in
  features | features-retry) ACCOUNT=features ;;
  maintenance) ACCOUNT=quiet ;;
  fresh) ACCOUNT= ;;
  results) ACCOUNT=veteran ;;
  commandtest | bosscases) ACCOUNT=devtools ;;
  devmenu | devreset | alldatareset | viewer) ACCOUNT=devtools ;;
  battle | giveup) ACCOUNT=fighter ;;
  defeat | continue) ACCOUNT=fallen ;;
  tuto) ACCOUNT=novice ;;
  *) ACCOUNT=road ;;
esac
# The main road's file is the host's autoplay, so what it should do is said here.
EXPECT=()
if [ "$ROAD" = main ]; then
  EXPECT=(--expect-scenes 1,2,3,18,3 --expect-requests ver/cf,result/quest/1 --expect-end-page mypage/index)
elif [ "$ROAD" = results ]; then
  EXPECT=(--friend send)
elif [ "$ROAD" = tuto ]; then
  # Sixty-two steps over three waves; options given after these (--tuto skip) win.
  EXPECT=(--tuto play --battle-seed 1 --max-frames 30000)
elif [ "$ROAD" = commandtest ]; then
  EXPECT=(--setting def_battle_skip=true)
elif [ "$ROAD" = battle ]; then
  # A whole battle: minutes of game time.
  EXPECT=(--expect-battle clear --max-frames 12000)
elif [ "$ROAD" = defeat ]; then
  EXPECT=(--expect-battle gameover --max-frames 12000)
elif [ "$ROAD" = giveup ]; then
  EXPECT=(--give-up-after 2 --expect-battle gameover --max-frames 12000)
elif [ "$ROAD" = continue ]; then
  EXPECT=(--continue heal --expect-battle gameover --max-frames 12000)
fi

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
"$SERVER" --state "$WORK/state" --log "$WORK/requests.log" ${SCRIPT_ARGS[@]+"${SCRIPT_ARGS[@]}"} >"$WORK/server.out" 2>&1 &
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
TOKEN_ARGS=()
if [ -n "$ACCOUNT" ]; then
  (umask 077 && "$SERVER" --print-token "$ACCOUNT" >"$WORK/token")
  TOKEN_ARGS=(--token-file "$WORK/token")
fi

echo "== road $ROAD: local game server on $ADDRESS"
set +e
"$HOST" --server "http://$ADDRESS/" --data "$WORK/data" --road-file "$ROAD_FILE" ${TOKEN_ARGS[@]+"${TOKEN_ARGS[@]}"} \
  ${EXPECT[@]+"${EXPECT[@]}"} "$@"
STATUS=$?
set -e
echo "== the server received"
cat "$WORK/requests.log"
exit $STATUS
