! A store past an array's end that gfortran sees and warns of unasked, a
! variable never used, and one used before it is set.
subroutine warned(k)
  integer, intent(out) :: k
  integer :: idle, unset, room(10)
  room = 0
  room(11) = 1
  k = room(1) + unset
end subroutine
