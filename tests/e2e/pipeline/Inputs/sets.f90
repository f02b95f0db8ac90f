program sets
  implicit none
  integer :: i
  real :: z, x, s
  z = 0.0
  x = z / z
  s = 0
  do i = 1, 10
    s = s + i
  end do
  print '(a,i0,a,i0)', 'kinds ', kind(i), ' ', kind(s)
  print '(a,f6.1)', 'sum ', s
  print '(a,l1)', 'nan ', x /= x
end program sets
