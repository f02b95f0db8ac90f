#!/bin/sh
# A recording stand-in put first on PATH: it notes the question it was
# asked, waits FAKE_DELAY_<program> seconds, then answers through the
# scripted stand-in of the same name in FAKE_BIN.
name=${0##*/}
echo "$name $*" >> "$FAKE_LOG"
eval "delay=\${FAKE_DELAY_$(echo "$name" | tr -c 'a-z\n' '_')}"
[ -n "$delay" ] && sleep "$delay"
exec "$FAKE_BIN/$name" "$@"
