! The number of threads of a parallel region, for a shared library.
subroutine count_threads(n)
  implicit none
  integer, intent(out) :: n
  n = 0
  !$omp parallel reduction(+:n)
  n = n + 1
  !$omp end parallel
end subroutine count_threads
