program broken
  implicit none
  integer :: i
  i = undefined_thing +
end program broken
