! What the language options change: a backslash in a string, the sign of a
! negative zero, and an allocatable array assigned an array of another
! size.
program language
  real :: zero
  integer, allocatable :: a(:)
  character(3) :: text = '0.0'
  read (text, *) zero
  print '(a)', 'tab[\t]'
  print '(a,f5.1)', 'sign', sign(1.0, -zero)
  allocate (a(5))
  a = [1, 2, 3]
  print '(a,i2)', 'size', size(a)
end program
