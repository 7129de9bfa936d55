#!/usr/bin/env bash
# Fails when a folder includes what its README forbids: the battle model a view, devtools,
# result or feature header; the results a battle view or devtools header; the shell any other subsystem outside launch/GameScenes.cpp;
# the shell's framework/ or data/ another shell folder than each other and platform/ (and
# platform/, sound/, widgets/, server/ what their READMEs leave out); the engine anything
# of the game. Usage: check-includes.sh [ROOT] | --self-test
set -uo pipefail

SUBSYSTEMS='battle|battle_view|result|feature|devtools'

# rule DIR PATTERN [EXCEPTION...]: every quoted include under DIR matching PATTERN
# (an extended regex on the included path) is a fault, except in the files listed
# (relative to ROOT).
check() {
  local root=$1 failed=0
  rule() {
    local dir=$1 pattern=$2
    shift 2
    [ -d "$root/$dir" ] || return 0
    local hits
    hits=$(grep -rnE --include='*.h' --include='*.cpp' --include='*.hpp' --include='*.inl' \
             "^[[:space:]]*#[[:space:]]*include[[:space:]]*\"($pattern)/" "$root/$dir")
    local line file
    while IFS= read -r line; do
      [ -n "$line" ] || continue
      file=${line%%:*}
      file=${file#"$root"/}
      local excepted=0 e
      for e in "$@"; do [ "$file" = "$e" ] && excepted=1; done
      [ $excepted -eq 1 ] && continue
      echo "include rule broken ($dir may not include $pattern): ${line#"$root"/}"
      failed=1
    done <<< "$hits"
  }
  rule Classes/battle 'battle_view|devtools|result|feature'
  rule Classes/app "$SUBSYSTEMS" Classes/app/launch/GameScenes.cpp
  rule Classes/result 'battle_view|devtools'
  rule Classes/app/framework 'app/(launch|server|web|sound|widgets|screens)'
  rule Classes/app/data 'app/(launch|server|web|sound|widgets|screens)'
  rule Classes/app/platform 'app/(launch|framework|server|web|sound|widgets|screens)'
  rule Classes/app/sound 'app/(launch|framework|server|web|platform|widgets|screens)'
  rule Classes/app/widgets 'app/(launch|framework|data|server|web|platform|sound|screens)'
  rule Classes/app/server 'app/(launch|web|widgets)'
  rule Classes/app/server 'app/screens' Classes/app/server/ServerAlerts.cpp
  rule engine "app|$SUBSYSTEMS"
  return $failed
}

# Each rule must catch one planted include and leave the allowed ones alone.
self_test() {
  tmp=$(mktemp -d) || exit 1
  trap 'rm -rf "$tmp"' EXIT
  plant() { mkdir -p "$tmp/$(dirname "$1")"; printf '#include "%s"\n' "$2" >> "$tmp/$1"; }
  plant Classes/battle/A.cpp battle/B.h
  plant Classes/battle/A.cpp app/data/C.h
  plant Classes/result/A.cpp battle/B.h
  plant Classes/app/framework/A.cpp app/data/B.h
  plant Classes/app/framework/A.cpp app/platform/B.h
  plant Classes/app/data/A.cpp app/framework/B.h
  plant Classes/app/screens/A.cpp app/web/B.h
  plant Classes/app/launch/GameScenes.cpp battle_view/B.h
  plant Classes/app/server/ServerAlerts.cpp app/screens/B.h
  plant Classes/app/server/A.cpp app/sound/B.h
  plant engine/src/core/A.cpp engine/core/B.h
  if ! check "$tmp" > /dev/null; then echo "self-test: an allowed include was reported"; check "$tmp"; return 1; fi
  local bad
  for bad in "Classes/battle/X.cpp battle_view/A.h" "Classes/battle/X.h devtools/A.h" \
             "Classes/battle/X.cpp result/A.h" "Classes/battle/X.cpp feature/A.h" \
             "Classes/app/framework/X.cpp app/screens/A.h" "Classes/app/data/X.cpp app/web/A.h" \
             "Classes/app/data/X.cpp app/server/A.h" "Classes/app/launch/AppDelegate.cpp battle/A.h" \
             "Classes/app/web/X.cpp result/A.h" "Classes/app/platform/X.cpp app/server/A.h" \
             "Classes/app/sound/X.cpp app/framework/A.h" "Classes/app/widgets/X.cpp app/data/A.h" \
             "Classes/app/server/X.cpp app/screens/A.h" "Classes/app/server/X.cpp app/web/A.h" \
             "engine/src/core/X.cpp app/data/A.h" "Classes/result/X.cpp battle_view/A.h"; do
    local file=${bad%% *} include=${bad#* }
    plant "$file" "$include"
    if check "$tmp" > /dev/null; then echo "self-test: not caught: $file includes $include"; return 1; fi
    rm "$tmp/$file"
  done
  echo "self-test passed"
}

if [ "${1:-}" = "--self-test" ]; then
  self_test
  exit
fi
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
check "$root"
