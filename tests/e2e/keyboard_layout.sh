# On a German (QWERTZ) keyboard layout a letter key is the letter it types, on either
# back end: the key labelled Y moves the player up-left (where a US keyboard has its
# Z), the key labelled Z does nothing, and the Vi keys that both layouts share move as
# ever. The replay log holds the commands the keys made, in their order.
source "$E2E_LIB"

# The layout is the X server's, shared with whatever runs next on this display: put
# back what was there, however the test ends, after the game is ended as every script
# ends it.
query=$(setxkbmap -query)
field() { awk -v f="$1:" '$1 == f { print $2 }' <<<"$query"; }
restore=(setxkbmap -rules "$(field rules)" -model "$(field model)" -layout "$(field layout)")
[ -n "$(field variant)" ] && restore+=(-variant "$(field variant)")
[ -n "$(field options)" ] && restore+=(-option "" -option "$(field options)")
trap 'end_game; "${restore[@]}"' EXIT
setxkbmap de
[ "$(setxkbmap -query | awk '$1 == "layout:" { print $2 }')" = de ] || fail "the layout did not change to de"

start_game --replay-file replay.log --invincible

# wait_commands N: until the replay log holds the seed and N commands.
wait_commands() {
  for _ in $(seq 100); do
    [ "$(wc -l <replay.log)" -ge $(($1 + 1)) ] && return 0
    sleep 0.1
  done
  fail "after the keys, the replay log holds $(($(wc -l <replay.log) - 1)) commands, not $1: $(tail -n +2 replay.log | tr '\n' ' ')"
}

# y, then the Vi key l, then z (no command), then y again. Taken place for place, a
# US reading of the keys would give E and NW.
keys y
wait_commands 1
keys l
wait_commands 2
keys z y
wait_commands 3
close_window
wait_exit
[ "$EXIT_STATUS" = 0 ] || fail "exit status $EXIT_STATUS"
expected=$(printf '"NW"\n"E"\n"NW"')
commands=$(tail -n +2 replay.log)
[ "$commands" = "$expected" ] || fail "the replay log holds $(tr '\n' ' ' <<<"$commands"), not $(tr '\n' ' ' <<<"$expected")"
