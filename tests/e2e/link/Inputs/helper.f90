subroutine helper()
  implicit none
  print '(a)', 'helper from the archive'
end subroutine helper
