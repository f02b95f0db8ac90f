! Stores one element past the end of a dummy's bounds: the actual argument
! has room for it, so only a bounds check can tell.
subroutine store(a)
  integer :: a(:)
  a(8) = 1
end subroutine

program bounds
  interface
    subroutine store(a)
      integer :: a(:)
    end subroutine
  end interface
  integer :: room(10)
  room = 0
  call store(room(1:7))
  print '(a,i2)', 'stored', room(8)
end program
