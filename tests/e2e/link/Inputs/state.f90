! Run-time state besides units that the program's main sets up or the
! program changes: the command line and the random-number generator.
subroutine lib_arguments(count, first)
  implicit none
  integer, intent(out) :: count
  character(*), intent(out) :: first
  count = command_argument_count()
  call get_command_argument(1, first)
end subroutine lib_arguments

subroutine lib_draw(x)
  implicit none
  real, intent(out) :: x
  call random_number(x)
end subroutine lib_draw
