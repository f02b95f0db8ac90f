subroutine rewind_log(unit)
  implicit none
  integer, intent(in) :: unit
  rewind(unit)
end subroutine rewind_log
