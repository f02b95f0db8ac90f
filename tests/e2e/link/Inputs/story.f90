! Runs a unit through every statement of the unit library.
subroutine unit_story(name, bytes, text)
  implicit none
  character(*), intent(in) :: name
  integer, intent(out) :: bytes
  character(*), intent(out) :: text
  integer :: unit
  call unit_open(name, unit)
  call unit_write(unit, 'kept by the library')
  call unit_rewind(unit)
  call unit_read(unit, text)
  call unit_size(unit, bytes)
  call unit_close(unit)
end subroutine unit_story
