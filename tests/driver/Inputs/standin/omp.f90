program omp
  use omp_lib
  implicit none
  integer :: n
  n = 0
!$omp parallel reduction(+:n)
  n = n + 1
!$omp end parallel
  if (n == omp_get_max_threads()) print *, "threads ok"
end program omp
