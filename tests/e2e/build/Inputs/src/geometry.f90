module geometry
  use consts
  implicit none
contains
  pure function circle_area(r) result(a)
    real(dp), intent(in) :: r
    real(dp) :: a
    a = pi * r * r
  end function circle_area
end module geometry
