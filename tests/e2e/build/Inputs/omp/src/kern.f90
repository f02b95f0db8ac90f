module kern
  implicit none
contains
  real function scaled_sum(n, f)
    integer, intent(in) :: n
    real, intent(in) :: f
    integer :: i
    scaled_sum = 0
    do i = 1, n
      scaled_sum = scaled_sum + f * i
    end do
  end function scaled_sum
end module kern
