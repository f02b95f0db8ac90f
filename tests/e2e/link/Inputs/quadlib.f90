! A square root taken in quad precision, called from C.
subroutine quad_root(x, r) bind(c)
  use iso_c_binding, only: c_double
  use iso_fortran_env, only: real128
  implicit none
  real(c_double), value :: x
  real(c_double), intent(out) :: r
  r = real(sqrt(real(x, real128)), c_double)
end subroutine quad_root
