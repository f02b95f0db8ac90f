program main
  real :: x(8) = 1.0
  call part1(x)
  call part2(x)
  call part3(x)
  print '(a, f10.4)', 'sum', sum(x)
end program main
