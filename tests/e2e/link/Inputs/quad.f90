program quad
  use iso_fortran_env, only: real128
  implicit none
  real(real128) :: x
  read *, x
  print '(a,f0.30)', 'quad root ', sqrt(x)
end program quad
