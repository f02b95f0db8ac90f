program threads
  use omp_lib
  implicit none
  integer :: n
  n = 0
  !$omp parallel reduction(+:n)
  n = n + 1
  !$omp end parallel
  print '(a,i0)', 'threads: ', n
end program threads
