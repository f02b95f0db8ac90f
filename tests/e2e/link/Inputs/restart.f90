subroutine restart_log(unit)
  implicit none
  integer, intent(in) :: unit
  call rewind_log(unit)
end subroutine restart_log
