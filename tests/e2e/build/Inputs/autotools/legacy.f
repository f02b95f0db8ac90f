C     Fixed form, compiled as Fortran 77: the running total lives in a
C     common block.
      SUBROUTINE BUMP(N)
      INTEGER N, ITOT
      COMMON /TOTALS/ ITOT
      ITOT = ITOT + N
      END

      INTEGER FUNCTION TOTAL()
      INTEGER ITOT
      COMMON /TOTALS/ ITOT
      TOTAL = ITOT
      END
