program main
  use shapes
  implicit none
  print '(a,f6.1)', 'area ', area(3.0, 4.0)
  call fixed_hello()
end program main
