! A row of an array is not contiguous: passing it to an explicit-shape
! dummy makes an array temporary.
program temps
  real :: m(4, 4)
  m = 1
  call total(m(1, :))
contains
  subroutine total(row)
    real :: row(4)
    print '(a,f4.1)', 'total ', sum(row)
  end subroutine
end program
