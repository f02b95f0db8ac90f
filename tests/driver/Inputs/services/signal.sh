# Sends a signal to a driver while its child tool runs:
#   sh signal.sh SIGNAL DIR COMMAND...
# COMMAND runs in the background; once its tool has written its process id
# to DIR/pid, SIGNAL goes to COMMAND. Then prints the exit status, whether
# the tool still runs or finished, and what is left in TMPDIR.
sig=$1
dir=$2
shift 2
mkdir -p "$dir"
rm -f "$dir/pid" "$dir/done"
"$@" &
driver=$!
i=0
while [ ! -s "$dir/pid" ] && [ $i -lt 200 ]; do sleep 0.05; i=$((i + 1)); done
kill -"$sig" $driver
wait $driver
echo "status=$?"
child=$(cat "$dir/pid")
if kill -0 "$child" 2>/dev/null; then
  echo "tool running"
  kill -KILL "$child"
else
  echo "tool gone"
fi
[ -e "$dir/done" ] && echo "tool finished"
echo "left in TMPDIR: [$(ls -A "$TMPDIR")]"
