      subroutine fixed_hello()
      print '(a)', 'fixed form says hello'
      end
