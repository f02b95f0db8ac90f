! Locals that nothing initialises, counted up on each call.
subroutine tally
  integer :: n
  real :: r
  complex :: c
  logical :: l
  n = n + 1
  r = r + 1
  c = c + (1, 1)
  print '(i2,f5.1,2f5.1,l2)', n, r, c, l
end subroutine

program count
  call tally
  call tally
end program
