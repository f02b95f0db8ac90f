      program l
      real :: x
      x = 1.0
      print *, "long line", x                                                         + 1.0
      end
