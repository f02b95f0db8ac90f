C     A character constant continued from a short line: the line counts
C     as filled with blanks to column 72, unless "-nopad-source".
      program padded
      print '(a)', 'ab
     &cd'
      end
