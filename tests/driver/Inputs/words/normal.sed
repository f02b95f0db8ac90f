# Replaces what belongs to the machine or the moment in an argument file of
# the compiler proper: the build date, the GCC and system header
# directories, the linker's version and the run's temporary names.
s/^\(-D__MORVA_COMPILER_BUILD_DATE=\)[0-9]*$/\1DATE/
/^-I\/usr\//d
s/^\(-mGLOB_linker_version=\).*/\1LDVERSION/
s/=[^=]*\/tulvo[A-Za-z0-9]\{6\}/=TMP\/tulvoXXXXXX/g
