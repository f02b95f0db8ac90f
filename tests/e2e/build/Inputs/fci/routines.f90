! Routines C calls by their Fortran names: an external one with an
! underscore in its name and a module procedure.
subroutine add_two(n, k)
  implicit none
  integer, intent(in) :: n
  integer, intent(out) :: k
  k = n + 2
end subroutine add_two

module stats
  implicit none
contains
  function mean_of(n, x) result(m)
    integer, intent(in) :: n
    double precision, intent(in) :: x(n)
    double precision :: m
    m = sum(x) / n
  end function mean_of
end module stats
