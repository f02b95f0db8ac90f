program omp_main
  use omp_lib
  use kern, only: scaled_sum
  implicit none
  integer :: n
  n = 0
  !$omp parallel reduction(+:n)
  n = n + 1
  !$omp end parallel
  print '(a,i0,a,i0)', 'threads ', n, ' max ', omp_get_max_threads()
  print '(a,f8.1)', 'sum ', scaled_sum(100, 2.0)
end program omp_main
