# The project built by make, from a build directory: make -f num.mk
# VPATH=<this directory>. Modules are made where the compiles run.
FC ?= tulvo
FFLAGS ?= -O2
CPPFLAGS ?=
LIBOBJS = consts.o geometry.o series.o

prog: main.o libnum.a
	$(FC) $(FFLAGS) -o $@ main.o libnum.a

libnum.a: $(LIBOBJS)
	ar rcs $@ $(LIBOBJS)

consts.o: src/consts.f90
	$(FC) $(FFLAGS) -c $<
geometry.o: src/geometry.f90 consts.o
	$(FC) $(FFLAGS) -c $<
series.o: src/series.F90 inc/terms.inc consts.o
	$(FC) $(FFLAGS) $(CPPFLAGS) -c $<
main.o: src/main.f90 geometry.o series.o
	$(FC) $(FFLAGS) -c $<
broken.o: broken.f90
	$(FC) $(FFLAGS) -c $<
