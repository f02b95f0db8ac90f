subroutine free_sub(x)   ! code in column 1 is free form only
  real, intent(inout) :: x
  x = x * &
      2.0
end subroutine free_sub
