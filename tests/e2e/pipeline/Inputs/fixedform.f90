      program fx
      print *, "fixed in f90"
      end
