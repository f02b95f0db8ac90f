! Calls into the math library in single and double precision, so that its
! functions must come from the library form the link chose.
program maths
  real :: x
  real(8) :: y
  read (*, *) x
  y = x
  write (*, '(a, f6.3, f6.3, f6.3)') 'maths', sin(x), cos(y), atan2(x, 2.0)
end program
