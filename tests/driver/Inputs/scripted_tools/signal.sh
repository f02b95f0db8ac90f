# Sends a signal to a driver while its child tools run:
#   sh signal.sh SIGNAL DIR COUNT COMMAND...
# COMMAND runs in the background, with the interrupt and quit signals at
# their default action as in a terminal's foreground job (a shell's
# background job ignores them, and the driver keeps that); once COUNT process ids have been written
# to files DIR/pid*, SIGNAL goes to COMMAND, and then the file DIR/go is
# made (a tool may wait for it, to be sure it still runs when the signal
# comes). Then prints the exit status, whether any of the recorded
# processes still runs, whether a tool finished, and what is left in TMPDIR.
sig=$1
dir=$2
count=$3
shift 3
rm -rf "$dir"
mkdir -p "$dir"
env --default-signal=INT,QUIT "$@" &
driver=$!
ready() { [ "$(cat "$dir"/pid* 2>/dev/null | wc -l)" -ge "$count" ]; }
# At most the tests' hang guard (in twentieths of a second).
i=0
while ! ready && [ $i -lt $((${TULVO_TEST_GUARD:-120} * 20)) ]; do sleep 0.05; i=$((i + 1)); done
kill -"$sig" $driver
echo go > "$dir/go"
wait $driver
echo "status=$?"
running=no
for pid in $(cat "$dir"/pid*); do
  if kill -0 "$pid" 2>/dev/null; then
    running=yes
    kill -KILL "$pid"
  fi
done
[ $running = yes ] && echo "tool running" || echo "tool gone"
[ -e "$dir/done" ] && echo "tool finished"
echo "left in TMPDIR: [$(ls -A "$TMPDIR")]"
