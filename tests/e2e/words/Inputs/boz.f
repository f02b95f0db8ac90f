      program boz
      integer*8 i246m1
      data i246m1/X'00003FFFFFFFFFFF'/
      print *, i246m1
      end
