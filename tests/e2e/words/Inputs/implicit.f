      program main

      i = 0
      print *, i
      end
