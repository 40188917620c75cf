#!/usr/bin/env bash
# Measures the league's files for 1,000 players: the size of a member's score file and of the
# hub's table, and the time of each league program run. Not a test: prints the figures.
# Usage: tools/measure_league.sh [players]   (after a build; default 1000)
set -euo pipefail
players=${1:-1000}
tavleag="$(cd "$(dirname "$0")/.." && pwd)/build/play/TAVLEAG"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir -p hub/outb hub/inb member/outb member/inb
(umask 077; "$tavleag" -K > hub/TAVLEAG.KEY; "$tavleag" -K > member/TAVLEAG.KEY)
hubkey=$(sed -n 's/^PUBLIC_KEY=//p' hub/TAVLEAG.KEY)
memberkey=$(sed -n 's/^PUBLIC_KEY=//p' member/TAVLEAG.KEY)
# A champions list as the door writes it, with names of some 20 characters ("Hub Caller 123",
# "Member Caller 1000") and five-digit points.
for bbs in hub member; do
  name=${bbs^}
  for i in $(seq 1 "$players"); do
    printf '%6.2f%15d%15d%25s\r\n' 50 $((60000 - i)) $((i % 400)) "$name Caller $i"
  done > $bbs/TAVDOR.RNX
done
common="LEAGUE=Measuring League\nHUB=1:1/1\nOUTBOUND=outb\nINBOUND=inb\n"
printf "${common}ADDRESS=1:1/1\nBBS=The Hub Of The Measuring League\nROLE=HUB\nMEMBER=1:1/2 %s\n" \
  "$memberkey" > hub/TAVLEAG.CFG
printf "${common}ADDRESS=1:1/2\nBBS=A Member Of The Measuring League\nROLE=MEMBER\nHUB_KEY=%s\n" \
  "$hubkey" > member/TAVLEAG.CFG
run() { local start end; start=$(date +%s%N); (cd "$1" && "$tavleag"); end=$(date +%s%N);
        echo "$(( (end - start) / 1000000 )) ms"; }
echo "member run: $(run member)"
cp member/outb/*.tvs hub/inb/
echo "hub run:    $(run hub)"
echo "score file for $players players: $(stat -c %s member/outb/*.tvs) bytes"
echo "league table for $((2 * players)) players of 2 BBSes: $(stat -c %s hub/TAVLEAG.TBL) bytes"
echo "players in the table: $(grep -c '^P ' hub/TAVLEAG.TBL)"
