C     Fixed form only: a comment letter in column 1, a continuation mark
C     in column 6.
      SUBROUTINE FIXED_SUB(X)
      REAL X
      X = X *
     &    2.0
      END
