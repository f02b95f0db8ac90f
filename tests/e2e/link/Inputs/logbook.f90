module logbook
  implicit none
  integer :: log_unit = -1
contains
  subroutine open_log(name)
    character(*), intent(in) :: name
    open(newunit=log_unit, file=name, status='replace', action='readwrite')
    write(log_unit, '(a)') 'opened by the library'
  end subroutine open_log
end module logbook
