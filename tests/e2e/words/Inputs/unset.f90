! A local REAL that nothing sets.
subroutine show
  real :: r
  print *, 'unset', r
end subroutine

program unset
  call show
end program
