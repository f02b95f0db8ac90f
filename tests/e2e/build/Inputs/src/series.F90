module series
  use consts
  implicit none
contains
  function partial_sum(n) result(s)
    integer, intent(in) :: n
    real(dp) :: s
    integer :: k
#include "terms.inc"
    s = 0
    do k = 1, n
      s = s + TERM(k)
    end do
  end function partial_sum
end module series
