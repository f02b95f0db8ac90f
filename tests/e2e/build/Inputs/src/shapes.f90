module shapes
  implicit none
  ! Data of a shared library: only position-independent code reaches it.
  integer :: calls = 0
  interface
    module function square_area(side) result(a)
      real, intent(in) :: side
      real :: a
    end function square_area
  end interface
end module shapes
