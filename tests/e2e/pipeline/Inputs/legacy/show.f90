! Reads the bytes of whatever buffer it is given by the kind it is told.
subroutine show(buffer, width, kind)
  use iso_c_binding, only: c_int32_t, c_float, c_double
  integer, intent(in) :: width, kind
  integer(1), intent(in) :: buffer(2 * width)
  integer(c_int32_t) :: ints(2)
  real(c_float) :: reals(2)
  real(c_double) :: doubles(2)
  select case (kind)
  case (1)
    ints = transfer(buffer, ints)
    print '(a, 2i3)', 'integers', ints
  case (2)
    reals = transfer(buffer, reals)
    print '(a, 2f5.2)', 'reals', reals
  case (3)
    doubles = transfer(buffer, doubles)
    print '(a, 2f5.2)', 'doubles', doubles
  end select
end subroutine show
