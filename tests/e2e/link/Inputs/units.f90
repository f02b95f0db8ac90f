! One unit statement in each routine, for a program that never names the
! unit itself.
subroutine unit_open(name, unit)
  implicit none
  character(*), intent(in) :: name
  integer, intent(out) :: unit
  open(newunit=unit, file=name, status='replace', action='readwrite')
end subroutine unit_open

subroutine unit_write(unit, text)
  implicit none
  integer, intent(in) :: unit
  character(*), intent(in) :: text
  write(unit, '(a)') text
end subroutine unit_write

subroutine unit_size(unit, bytes)
  implicit none
  integer, intent(in) :: unit
  integer, intent(out) :: bytes
  inquire(unit=unit, size=bytes)
end subroutine unit_size

subroutine unit_rewind(unit)
  implicit none
  integer, intent(in) :: unit
  rewind(unit)
end subroutine unit_rewind

subroutine unit_read(unit, text)
  implicit none
  integer, intent(in) :: unit
  character(*), intent(out) :: text
  read(unit, '(a)') text
end subroutine unit_read

subroutine unit_close(unit)
  implicit none
  integer, intent(in) :: unit
  close(unit)
end subroutine unit_close
