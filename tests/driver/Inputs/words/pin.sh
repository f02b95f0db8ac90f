# Pins a whole argument file of the compiler proper. Usage:
#   pin.sh TULVO STAGE EXPECTED OPTION...
# compiles a.f90 with "-c -dryrun -K" and the options (the echo-only level
# writes brenn.arg and runs nothing), replaces the machine's facts by
# normal.sed and the staged tree by STAGE, and compares the whole file with
# EXPECTED. With PIN_WRITE=1 it writes EXPECTED instead.
tulvo=$1 stage=$2 expected=$3
shift 3
rm -f brenn.arg
"$tulvo" -dryrun -K -c a.f90 "$@" > /dev/null 2>&1 || { echo "tulvo failed: $*"; exit 1; }
if [ "$PIN_WRITE" = 1 ]; then
  sed -f "$(dirname "$0")/normal.sed" -e "s|$stage|STAGE|g" brenn.arg > "$expected"
else
  sed -f "$(dirname "$0")/normal.sed" -e "s|$stage|STAGE|g" brenn.arg | diff -u "$expected" -
fi
