program ommain
  implicit none
  integer :: n
  call count_threads(n)
  print '(a,i0)', 'library threads: ', n
end program ommain
