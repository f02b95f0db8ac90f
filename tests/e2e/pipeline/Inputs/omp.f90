program omp
  use omp_lib
  implicit none
  integer :: total
  total = 0
  !$omp parallel reduction(+:total)
  total = total + 1
  !$omp end parallel
  print '(a,i0)', 'threads ', total
end program omp
