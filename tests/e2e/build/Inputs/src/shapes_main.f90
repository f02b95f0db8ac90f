program shapes_main
  use shapes
  use release
  implicit none
  real :: a
  a = square_area(1.5)
  a = a + square_area(0.5)
  print '(a,f10.6)', 'squares', a
  print '(a,i2,a,i2)', 'calls', calls, ' edition', edition
end program shapes_main
