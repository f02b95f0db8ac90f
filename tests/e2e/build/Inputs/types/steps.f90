module steps
  implicit none
contains
  integer function stepped(n)
    integer, intent(in) :: n
    integer :: i
    stepped = 0
    do i = 1, n
      stepped = stepped + i
    end do
  end function stepped
end module steps
