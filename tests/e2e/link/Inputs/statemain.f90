program statemain
  implicit none
  character(20) :: first
  integer :: count, n
  integer, allocatable :: seed(:)
  real :: x, y
  call lib_arguments(count, first)
  print '(a,i0,2a)', 'arguments ', count, ', first ', trim(first)
  call random_seed(size=n)
  allocate(seed(n))
  seed = 7
  call random_seed(put=seed)
  call lib_draw(x)
  call random_seed(put=seed)
  call random_number(y)
  print '(a,l1)', 'one random stream: ', x == y
end program statemain
