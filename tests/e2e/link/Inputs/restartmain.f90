program restartmain
  implicit none
  character(40) :: line
  integer :: unit
  open(newunit=unit, file='restart.txt', status='replace')
  write(unit, '(a)') 'first'
  call restart_log(unit)
  write(unit, '(a)') 'second'
  close(unit)
  open(newunit=unit, file='restart.txt', status='old')
  read(unit, '(a)') line
  close(unit)
  print '(2a)', 'log starts with: ', trim(line)
end program restartmain
