subroutine step_c(x)
  real, intent(inout) :: x(:)
  integer :: i
  do i = 1, size(x)
    x(i) = x(i) * 3.0 + real(i)
  end do
end subroutine step_c
