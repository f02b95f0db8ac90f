module shapes
  implicit none
contains
  pure function area(w, h) result(a)
    real, intent(in) :: w, h
    real :: a
    a = w * h
  end function area
end module shapes
