C     One external routine given buffers of three types, as legacy code
C     and the old message-passing interfaces do.
      PROGRAM CALLER
      INTEGER IBUF(2)
      REAL RBUF(2)
      DOUBLE PRECISION DBUF(2)
      IBUF(1) = 7
      IBUF(2) = 9
      RBUF(1) = 1.5
      RBUF(2) = 2.5
      DBUF(1) = 0.25D0
      DBUF(2) = 0.75D0
      CALL SHOW(IBUF, 4, 1)
      CALL SHOW(RBUF, 4, 2)
      CALL SHOW(DBUF, 8, 3)
      END
