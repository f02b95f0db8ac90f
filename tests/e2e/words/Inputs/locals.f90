! Each call of a keeps n in a large and a small local array, then calls
! itself again through b before it prints them: where the locals live
! decides whether a deeper call overwrites its caller's values.
subroutine a(n)
  integer, intent(in) :: n
  integer :: big(20000), small(10)
  big = n
  small = n
  if (n > 0) call b(n - 1)
  print '(3i2)', n, big(1), small(1)
end subroutine

subroutine b(n)
  integer, intent(in) :: n
  call a(n)
end subroutine

program locals
  call a(2)
end program
