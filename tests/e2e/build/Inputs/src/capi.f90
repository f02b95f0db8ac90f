module capi
  use, intrinsic :: iso_c_binding, only: c_double
  use geometry
  implicit none
contains
  ! Called from C; its output needs the Fortran run time in the C link.
  subroutine print_area(r) bind(c, name='print_area')
    real(c_double), value, intent(in) :: r
    print '(a,f10.6)', 'area ', circle_area(r)
  end subroutine print_area
end module capi
