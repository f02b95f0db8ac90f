C     A line with D in column 1 is a comment, or code with "-DD".
      program dlines
D     print *, 'debug line'
      print *, 'plain line'
      end
