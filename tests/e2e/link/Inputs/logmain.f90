program logmain
  use logbook
  implicit none
  character(40) :: line
  integer :: status
  call open_log('log.txt')
  write(log_unit, '(a)') 'written by the program'
  rewind(log_unit)
  do
    read(log_unit, '(a)', iostat=status) line
    if (status /= 0) exit
    print '(a)', trim(line)
  end do
  close(log_unit)
end program logmain
